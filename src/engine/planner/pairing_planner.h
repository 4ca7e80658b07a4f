#pragma once
// Planning pairings for a target and proving a possible het, on the family
// chances: the same joint chances per gene as the pair odds, and the odds'
// clutch reckoning (AtLeastOneInClutch) for every "at least one".
//
// A target is trait words: a visual word names genes the baby must show, a
// "het X" word a gene it must carry (het or visual). Genes are unlinked, so
// the chance that a baby meets the target is the product over the target's
// genes of the chance per gene, from the parents' joint law P(f, m) of
// genotypes and the gene's model (TGeneModel, of any number of genotypes,
// read once per target gene in planner_laws.h): sum P(f, m) T(f, m, h) over
// the baby's genotypes h that the target gene names, those of the look it
// must show, or those holding the allele it must carry, shown or hidden. For
// a simple recessive gene, with f and m copies, that is sum P * (f/2)(m/2)
// and sum P * (1 - (1 - f/2)(1 - m/2)). Genes outside the target never enter.
//
// Two generations: a holdback H of a look from A x B, paired with an animal
// C of the other sex (A and B included) or with a sibling holdback. A keeper
// keeps a holdback by its look, so per target gene its look is one of the
// looks of the gene's locus (normal, Amel, Ultramel, ...), each plan one such
// look per gene, named as it is reckoned: "het Amel" with Ultra in play tells
// an Amel holdback from an Ultramel one, and a Motley one from a normal one
// for "Motley, het Stripe", though no look alone says that it meets the
// target. Given A's and B's genotypes, H is independent of the rest of the
// family, and its look is evidence on them, so per gene
//   chance = sum J(a, b, c) T(a, b, h)[h fits the look] crit(h, c)
//          / sum J(a, b, c) T(a, b, h)[h fits the look],
// J the joint of A, B and C from the calibrated family (TFamilyChances::Joint;
// C = A or B: the pair joint; a sibling: two babies of the pair joint). This
// is H added to the family as a hypothetical baby, without reckoning the
// family again.
//
// How the search is bounded: per target gene every family is reckoned once
// (TFamilyChances keeps its calibrated tree), every pair joint of A x B is
// had once and gives the direct chance, the holdbacks' looks and chances
// and all sibling plans. A pair neither of whose animals can pass an allele
// the baby needs from each parent is dropped before anything is asked. An
// animal whose genotype is certain (shows, cannot carry, proven het) is
// independent of the rest, so its joints are products of own chances; the
// other pair joints come from one joint of an animal with up to four full
// sibs of the other sex (they share their parents' place in the tree, so it
// costs about one pair), or pair by pair. Plan chances are screened as
// doubles first; only those that can enter are made exact. For a partner C
// the triple joint is the only costly step (none for a certain C); before
// it, each (A, B, C) gets an upper bound from cheap numbers. Per gene, s(g) is the chance that
// an animal of genotype g passes an allele the target needs (for a simple
// gene its copies / 2). Where a baby that meets the target needs such an
// allele from each parent (a recessive look), its chance given h and c is at
// most s(h) s(c), and the bound min(s_C E[s(h) | look], s_H min(s_C,
// E[s(c)] r)); where one parent's is enough (a carried allele, a dominant
// look), at most s(h) + s(c), and the bound min(1, E[s(h) | look] +
// min(s_C, E[s(c)] r)); with s_C and s_H the largest shares C and H can
// have, E[s(c)] C's own, and r = max P(look | a, b) / P(look) how far H's
// look can raise it. A plan's chance of a target baby is at most
// holdback chance x (1 - (1 - per egg)^N), the clutch chance being concave in
// the per-egg chance; so a per-egg bound is also a bound on the plan's rank.
// The triples are taken by falling bound and the search stops where the
// bound falls below the 20th plan found; a plan whose per-egg chance does not
// beat the best direct pairing is not offered, and a partner that cannot
// pass an allele the baby needs from each parent bounds to zero.
//
// Families are independent, so a pairing across families needs no family
// reckoned: its joint is the product of the two animals' own laws. Animals
// of one sex, look and own chances for the target (a kind) are alike there,
// so the pairs across families of a female kind and a male kind are one
// class, reckoned once; pairs within a family are each their own class. The
// bounds above are per class and kind of partner. The pairs (and partners)
// of one class with the same numbers differ only in their names, and are
// offered in the order of their names, so the first that ranks too low ends
// them; direct pairings are kept in a bounded heap of the best and the rest
// only counted. The work grows with the pairs within families and the
// classes, not with the square of the collection.

#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "engine/family/collection.h"
#include "engine/family/family_chances.h"
#include "engine/odds/fraction.h"
#include "engine/odds/odds.h"

namespace clutchcast {

// A planning question the collection cannot answer: one line for the keeper.
class TPlanningError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A plan given up because its caller asked it to stop: no partial result,
// since a list cut short would rank the wrong pairings first.
class TPlanningStopped : public std::runtime_error {
public:
    TPlanningStopped() : std::runtime_error("planning stopped") { }
};

// What a target baby must be at one locus of the chances' catalogue: show
// a look ("Ultramel"), hold genes shown or unseen ("het Stripe"), hold a
// dominant gene twice ("homozygous Tessera"); all that is named, at once
// ("Motley, het Stripe" is the one genotype Motley/Stripe).
struct TTargetPart {
    int Locus = 0;
    int Look = kNoLook;      // kNoLook: any look
    std::vector<int> Holds;  // genes
    std::vector<int> Twice;  // genes
};

struct TTarget {
    std::vector<TTargetPart> Parts;  // in catalogue order, one per locus
    std::string Words;               // as given, trimmed
};

// Reads the target with the catalogue's words (ReadCatalogueWords: a
// combination names all its looks; a later word for a gene replaces an
// earlier one). Raises TTraitWordError for a bad word, TPlanningError for a
// certainty ("66% het") or a target that names no gene.
[[nodiscard]] TTarget ReadTarget(const TGeneticsCatalogue& catalogue, std::string_view words);

struct TDirectPairing {
    TAnimalId Female = 0;
    TAnimalId Male = 0;
    TFraction Chance;       // per egg
    double AtLeastOne = 0;  // in a clutch
};

struct THoldbackPlan {
    TAnimalId Female = 0;  // the first pairing
    TAnimalId Male = 0;
    TSex HoldbackSex = TSex::Unknown;
    TLooks HoldbackLooks;              // its look at the target's loci (none: normal there)
    std::optional<TAnimalId> Partner;  // none: a sibling holdback of the other sex
    TLooks PartnerLooks;               // the sibling's look at the target's loci
    TFraction Chance;                  // of the target per egg of the second generation
    double HoldbackChance = 0;         // that one clutch of the first pairing holds the holdback(s)
    // That the plan gives at least one target baby: HoldbackChance times the
    // chance that one clutch of the second pairing holds one.
    double PlanChance = 0;
};

inline constexpr std::size_t kMaxPlans = 20;

struct TPlanResult {
    // Every pairing of an active (or holdback) female and male whose babies
    // can meet the target: by chance per egg, then at least one, then the
    // female's and the male's names.
    // Only the best pairingLimit when PlanPairings was given one.
    std::vector<TDirectPairing> Pairings;
    // How many pairings there are in all: Pairings and those not kept.
    std::size_t PairingCount = 0;
    // At most kMaxPlans two-generation plans whose chance per egg beats the
    // best direct pairing, by the chance that the plan gives a target baby
    // (PlanChance), then per egg, then the holdback's chance. A plan whose
    // holdback (or either sibling) is of a look every genotype of which meets
    // the target is left out: the first clutch has met it. A sibling plan is
    // listed once, with the male as the holdback and the chance that the
    // clutch holds both siblings.
    std::vector<THoldbackPlan> Plans;
    // One line per gene and family whose records clash or cannot be
    // reckoned exactly; the pairings that need it are left out.
    std::vector<std::string> NotReckoned;
};

// Told, on the planning thread, how many steps of the run are done out of
// how many: one per first pairing scored (a pair of one family, or a class
// of alike pairs across families), one per first pairing whose holdbacks
// are planned, and one when the plans are ranked. The total is known from
// the first call and never changes; done never falls; the last call has
// done == total. About a thousand calls at most.
using TPlanProgress = std::function<void(std::size_t done, std::size_t total)>;

// chances must be of collection. clutch as in CalcOdds (std::out_of_range).
// A stop asked through stop is seen between pairs and between candidate
// plans, and raises TPlanningStopped. pairingLimit: keep only the best that
// many direct pairings (0: all), counting the rest in PairingCount.
[[nodiscard]] TPlanResult PlanPairings(const TCollection& collection, const TFamilyChances& chances,
                                       const TTarget& target, int clutch = kDefaultClutch,
                                       const std::stop_token& stop = {}, std::size_t pairingLimit = 0,
                                       const TPlanProgress& progress = {});

// What "prove" asks of an animal: whether it carries a gene unseen ("Amel",
// "het Amel") or holds a dominant gene twice ("homozygous Tessera").
struct TProveQuestion {
    int Gene = -1;
    bool Homozygous = false;
};
// Raises TTraitWordError for a bad word, TPlanningError for words that are
// not one gene.
[[nodiscard]] TProveQuestion ReadProveQuestion(const TGeneticsCatalogue& catalogue, std::string_view words);

struct TProofMate {
    TAnimalId Mate = 0;
    double ProofChance = 0;     // one clutch holds a baby showing the gene
    std::optional<int> Eggs95;  // eggs for 95 % certainty of one if the animal is het
    std::optional<int> Eggs99;  // none: no number of eggs up to kMaxClutch gets there
    TFraction AfterNone;        // its chance if a whole clutch shows none
};

struct TProofResult {
    TAnimalId Animal = 0;
    int Gene = kNoTrait;
    bool Homozygous = false;  // ProveHomozygous: Chance is of two copies
    TFraction Chance;         // that it is het now
    int Clutch = kDefaultClutch;
    // The active (or holdback) animals of the other sex that can show it
    // carries the gene, likeliest proof first, then by name.
    std::vector<TProofMate> Mates;
};

// Raises TPlanningError naming the animal when it shows the gene, has no sex
// recorded, has no active animal of the other sex, or its family's records
// for the gene clash; std::out_of_range for a clutch as in CalcOdds.
[[nodiscard]] TProofResult ProveHet(const TCollection& collection, const TFamilyChances& chances, TAnimalId animal,
                                    int gene, int clutch = kDefaultClutch);

// Proving a dominant homozygote (its homozygote looks like one copy): the
// mates whose babies can show it is one copy, a baby that does not show the
// gene. Chance is the chance it holds the allele twice; a mate's AfterNone
// that chance after a clutch with no such baby, its eggs those for a baby
// without the gene if it is one copy (a normal mate: 1/(1 + 2 (1/2)^n) after
// n showing babies of an animal of two heterozygous parents). Raises
// TPlanningError naming the animal when it does not show the gene, when the
// gene's homozygote does not look like one copy, or as ProveHet.
[[nodiscard]] TProofResult ProveHomozygous(const TCollection& collection, const TFamilyChances& chances,
                                           TAnimalId animal, int gene, int clutch = kDefaultClutch);

}  // namespace clutchcast

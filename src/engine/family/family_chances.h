#pragma once
// The family chances: for every animal of a collection and every gene it
// does not show, the exact chance that it carries the gene, reckoned from
// everything the collection records about the whole family at once.
//
// Genes are unlinked and every record speaks gene by gene, so each gene is
// reckoned on its own, by its TGeneModel. Per gene:
// - a founder (no parents recorded) has a prior from its record: shows the
//   gene: 2 copies; "het", "66% het", "50% het": 1 copy with chance 1, 2/3,
//   1/2, otherwise none; no claim: none;
// - an animal with parents gets its copies from them by Mendel;
// - the evidence is every look of an animal with parents (showing the gene
//   or not), a "het" claim on an animal with parents (exactly one copy: a
//   proven het), and every counted baby of a clutch (a baby of dam and sire
//   shows the gene with chance dam's copies/2 x sire's copies/2).
// A chance is the exact posterior given all of it; loops from pair-backs and
// pairings of relatives are part of the reckoning, not an approximation.
//
// A family is a connected part of the collection, linking offspring with
// parents and the dam and sire of a clutch. When a gene's records in a family
// cannot all be true (an Amel baby from a pair of which one cannot carry
// Amel), every answer about that gene in that family is the clash instead of
// a chance: the gene and each record whose removal alone would end it. Other
// genes and families are answered as usual.
//
// Exactness bound: a family is reckoned exactly when its elimination stays
// within the work budget of one answer (peeling::kMaxWorkWords, counted
// before any table is made) and needs no table above kMaxTableCells (2^20)
// entries; every realistic breeding program stays far below. Beyond it the
// answers about that gene in that family say so (TAnswerKind::TooTangled and
// a one-line message), at once: nothing past the bound is ever reported as a
// clash, and nothing hangs or runs out of memory.
//
// The collection is read, not copied: it must outlive the TFamilyChances and
// stay unchanged. Answers are reckoned per gene and family when first asked
// and kept; one object may be shared between threads (the window's snapshot
// and its planner's worker): each question holds a lock while it reckons.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/family/collection.h"
#include "engine/genetics/gene_model.h"
#include "engine/genetics/genetics_catalogue.h"
#include "engine/genetics/locus_model.h"
#include "engine/odds/fraction.h"

namespace clutchcast {

inline constexpr std::size_t kMaxTableCells = std::size_t{1} << 20U;

// An animal that is not (yet) in the collection, for planning: a baby of
// Dam x Sire known to show or not to show each gene in Known (Shown tells
// which of those it shows). Its id must be unused by the collection.
struct THypotheticalAnimal {
    TAnimalId Id = 0;
    std::string Name;
    TSex Sex = TSex::Unknown;
    TAnimalId Dam = 0;
    TAnimalId Sire = 0;
    TIndexSet Known;
    TIndexSet Shown;
};

// One record as far as one gene goes.
struct TRecordNote {
    enum class TKind {
        Look,          // an animal with parents shows the gene or does not
        ProvenHet,     // "het" on an animal with parents
        FounderClaim,  // a founder's look and claim (or no claim) for the gene
        BabyCount,     // a clutch's counted babies of one look
    };
    TKind Kind = TKind::Look;
    TAnimalId Animal = 0;  // Look, ProvenHet, FounderClaim
    TClutchId Clutch = 0;  // BabyCount
    int Entry = 0;         // BabyCount: the index in the clutch's Babies
    std::string Phrase;    // "1 Amel baby from Peach × Bolt, 2025-05-02"
    // FounderClaim of a founder with no claim whose silence alone ends a
    // clash: every way the other records can be true has it carrying the
    // gene. The phrase then says so and why ("Blaze must carry Amel: his
    // clutch with Maple, 2025-05-02, gave Amel babies"); recording it as a
    // het is the fix.
    bool MustCarry = false;
    bool operator==(const TRecordNote&) const = default;
};

enum class TAnswerKind {
    Exact,       // Chance holds the answer
    Clash,       // the family's records for the gene cannot all be true
    TooTangled,  // the family is beyond the exactness bound
};

struct TGeneAnswer {
    TAnswerKind Kind = TAnswerKind::Exact;
    int Gene = kNoTrait;
    std::string Name;         // the gene's, in the catalogue the records speak in
    bool Homozygous = false;  // the chance it holds the gene twice, not that it carries it unseen
    TFraction Chance;         // Exact only
    // Exact only: a sure answer of a founder recorded as "het", which rests on
    // the seller's word; its texts say "(claimed)".
    bool Claimed = false;
    std::vector<TRecordNote> ClashRecords;  // Clash only: each alone would end it
    std::string Message;                    // Clash, TooTangled: one line for the keeper
};

struct THetChance {
    TAnimalId Animal = 0;
    TGeneAnswer Answer;
};

// The joint chance of some animals' genotypes for one gene (genotype indexes
// of the gene's model: copies of the mutant allele for today's genes), over
// [first][second]...[last], the last animal counting fastest.
struct TJoint {
    TAnswerKind Kind = TAnswerKind::Exact;
    int Gene = kNoTrait;
    int Genotypes = 0;
    std::vector<TFraction> Chances;  // Exact only
    std::vector<TRecordNote> ClashRecords;
    std::string Message;
    // Of two animals' joint: the chance of first's genotype with second's.
    [[nodiscard]] const TFraction& At(int first, int second) const
    {
        return Chances.at((static_cast<std::size_t>(first) * static_cast<std::size_t>(Genotypes)) +
                          static_cast<std::size_t>(second));
    }
};

struct TWhyRecord {
    TRecordNote Record;
    TFraction Without;  // the chance if this record were not there
};

// Why an animal's chance for a gene is what it is. Before is the chance from
// the founders' priors passed down by Mendel, given only the animal's own
// look and own "het" claim: what its claims or its parents alone say, before
// any other look, proven het or counted baby in the family. Now is the chance
// from everything. Moves are the records whose removal would change Now,
// biggest change first, at most kMaxWhyRecords; the founders' claims are part
// of Before and never listed.
struct TWhy {
    TGeneAnswer Before;
    TGeneAnswer Now;
    std::vector<TWhyRecord> Moves;
};
inline constexpr std::size_t kMaxWhyRecords = 5;

// The report's nine genes as a catalogue: each a locus of one recessive
// allele named as the gene, whose look and gene are its trait index, with
// the report's seven combination morphs.
[[nodiscard]] const TGeneticsCatalogue& NineGeneCatalogue();

class TFamilyChances {
public:
    // Raises std::invalid_argument with a one-line message naming the record
    // for a parent or clutch partner not in the collection, an animal that is
    // its own ancestor, a duplicate id, a gene or look out of range, or a
    // "66%"/"50%" claim on an animal with parents.
    //
    // The records speak in the catalogue given (which must outlive this),
    // and are reckoned locus by locus, the genes of one locus together
    // (Motley over Stripe): a record no genotype of the locus can stand
    // behind answers for its locus with the clash it makes. Without one, in
    // the nine genes of the report, each a locus of one recessive allele.
    explicit TFamilyChances(const TCollection& collection, std::vector<THypotheticalAnimal> extra = {},
                            const TGeneticsCatalogue* catalogue = nullptr);
    ~TFamilyChances();
    TFamilyChances(const TFamilyChances&) = delete;
    TFamilyChances& operator=(const TFamilyChances&) = delete;
    TFamilyChances(TFamilyChances&&) noexcept;
    TFamilyChances& operator=(TFamilyChances&&) noexcept;

    // The chance that the animal carries the gene's allele unseen ("het":
    // exactly one copy of a gene of its own locus; Stripe under Motley);
    // 0 for a gene it shows. Unknown ids raise std::invalid_argument.
    [[nodiscard]] TGeneAnswer HetChance(TAnimalId animal, int gene) const;
    // The chance that the animal holds two copies of the gene's allele: for
    // a dominant allele whose homozygote looks like one copy, what proving a
    // homozygote asks (a Tessera of Tessera x Tessera is 1/3 so, and 16/17
    // after five Tessera babies with a normal mate). As HetChance raises.
    [[nodiscard]] TGeneAnswer HomozygousChance(TAnimalId animal, int gene) const;
    // Whether the animal's record shows the gene (an Ultramel shows Amel and
    // Ultra; a Motley does not show Stripe). As HetChance raises.
    [[nodiscard]] bool ShowsGene(TAnimalId animal, int gene) const;
    // The catalogue's genes (0..GeneCount()-1) and their names.
    [[nodiscard]] int GeneCount() const;
    [[nodiscard]] const std::string& GeneName(int gene) const;
    // Every animal (collection order, then the hypothetical ones) and every
    // gene in play (one a record or a hypothetical animal names; all nine
    // without a catalogue) it does not show, in gene order; and for a
    // dominant gene it shows whose homozygote looks alike, the chance it
    // holds it twice (an answer marked Homozygous), in its gene's place.
    [[nodiscard]] std::vector<THetChance> AllHetChances() const;
    // The same answers family by family (its members in collection order,
    // each with its genes in gene order): each family is reckoned, visited
    // and let go, so memory follows the largest family, not the collection.
    void ForEachHetChance(const std::function<void(const THetChance&)>& visit) const;
    // The family the animal belongs to (0, 1, ...): animals of different
    // families are independent for every gene. Unknown ids raise
    // std::invalid_argument.
    [[nodiscard]] std::size_t FamilyOf(TAnimalId animal) const;
    // The model of the gene's locus: joints are over its genotypes.
    [[nodiscard]] const TGeneModel& ModelOf(int gene) const;
    // The catalogue given, or nullptr; the gene's locus there (its looks and
    // the alleles each genotype hides).
    [[nodiscard]] const TGeneticsCatalogue* Catalogue() const;
    // The catalogue the records speak in: the one given, or NineGeneCatalogue.
    [[nodiscard]] const TGeneticsCatalogue& Genetics() const;
    [[nodiscard]] const TLocusModel& LocusOf(int gene) const;
    // Per genotype of the gene's locus: it shows the gene; it holds the
    // gene's allele, shown or not.
    [[nodiscard]] std::vector<bool> GenotypesShowing(int gene) const;
    [[nodiscard]] std::vector<bool> GenotypesHolding(int gene) const;
    // Per genotype: it carries the gene's allele unseen (what HetChance sums).
    [[nodiscard]] std::vector<bool> GenotypesHiding(int gene) const;
    // The joint chance of the two animals' genotypes for gene.
    [[nodiscard]] TJoint PairJoint(TAnimalId first, TAnimalId second, int gene) const;
    // The pair joints of one animal with each of others, as PairJoint gives
    // them: for animals of one family from one joint of them all (full sibs
    // share their place in the tree, so that costs about one pair).
    [[nodiscard]] std::vector<TJoint> PairJointsWith(TAnimalId one, const std::vector<TAnimalId>& others,
                                                     int gene) const;
    // The joint of any animals' genotypes (an animal may be listed twice; it
    // then takes one genotype); animals of different families are
    // independent. From the calibrated families, as PairJoint.
    [[nodiscard]] TJoint Joint(const std::vector<TAnimalId>& animals, int gene) const;
    // The joint of a baby of dam x sire not yet hatched (and not in the
    // family) with partner: what a planner pairs it with. When showsGene is
    // given, the baby is known to show the gene or not, and that evidence
    // counts for the whole family.
    [[nodiscard]] TJoint ChildPartnerJoint(TAnimalId dam, TAnimalId sire, TAnimalId partner, int gene,
                                           std::optional<bool> showsGene = std::nullopt) const;
    // Why a chance is what it is: that it carries the gene unseen, or with
    // homozygous, that it holds it twice.
    [[nodiscard]] TWhy Why(TAnimalId animal, int gene, bool homozygous = false) const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> impl_;
};

}  // namespace clutchcast

#pragma once
// The odds of a pairing: what the babies will look like, how likely each look
// is, which genes a baby of that look may carry, and what a clutch of N eggs
// holds. Unlike the Punnett square, a het box may be ticked with less than full
// certainty ("66% het Amel"): the keeper knows the animal came from a pairing
// that makes it a carrier with that chance.
//
// Each gene is a simple recessive gene and genes are independent. Per gene
// the parents' true genotypes (0, 1 or 2 copies each) have a joint law: for
// two animals typed in by hand the product of each one's (visual: 2 copies;
// het with certainty c: 1 copy with chance c, else none; normal: none), for
// two animals of a collection the joint chances its family reckons, which
// differ from a product when they are related. A parent of k copies passes
// the mutant allele with chance k/2; the chance of a look is the product
// over the nine genes of the chance that a baby shows, or does not show,
// each gene. All chances are exact fractions.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/cross/catalogue.h"
#include "engine/cross/cross.h"
#include "engine/cross/genotype.h"
#include "engine/odds/fraction.h"
#include "engine/words/het_certainty.h"

namespace clutchcast {

// The chance that a parent carries each gene 0..8 it is het-ticked for: 1
// for a proven het, the chance of a keeper's label ("66%" is 2/3), or one
// reckoned from the animal's family (3/5). Read only for genes in that
// parent's het set.
using THetChances = std::array<TFraction, kGeneCount>;
[[nodiscard]] THetChances AllCertain();
struct THetCertainties {
    THetChances Female = AllCertain();
    THetChances Male = AllCertain();
};

inline constexpr int kDefaultClutch = 15;
inline constexpr int kMinClutch = 1;
inline constexpr int kMaxClutch = 100;
// Throws std::out_of_range unless clutch lies within kMinClutch..kMaxClutch.
void CheckClutchSize(int clutch);

// A gene that a baby of some look may carry unseen.
struct TPossibleHet {
    int Gene = kNoTrait;  // trait index 0..8
    TFraction Chance;     // het / (het + normal) of that gene; 1: surely het
};

struct TPhenotypeOdds {
    TTraitSet Shows;                 // the genes a baby of this look shows
    std::string Looks;               // as the folded phenotype report names it: "Snow", "normal"
    TFraction Chance;                // of one egg
    std::vector<TPossibleHet> Hets;  // genes it does not show but may carry, in trait order
    double Expected = 0;             // clutch x chance
    double AtLeastOne = 0;           // chance that the clutch holds at least one such baby
};

// The chance of at least one baby of a look in a clutch is not
// 1 - (1 - chance)^N: the parents' true genotypes are the same for all their
// eggs, so it is the average over them of 1 - (1 - p)^N, p being the per-egg
// chance given them.
//
// How it is reckoned: per gene the true genotypes only matter through a, the
// chance that a baby shows the gene given them (k_f/2 * k_m/2: 0, 1/4, 1/2
// or 1), so each gene is a law of at most four points. Given the points of
// every gene, p = prod(g in S) a_g * prod(g not in S) (1 - a_g); points that
// make p zero add nothing and are dropped. A gene left with one point
// multiplies every term; the genes left with several are enumerated:
//   AtLeastOne(S) = sum over their combinations of
//                   prod(weights) * f(p), f(x) = 1 - (1 - x)^N = -expm1(N*log1p(-x)).
// For two animals typed in by hand a gene has two points at most (both carry
// or not), so summed over all looks that is at most 3^9 terms (each gene is
// shown, uncertain, or neither), against 4^9 true genotypes times 512 looks
// by brute force. Every term is positive and f is evaluated without
// cancellation near 0 and 1, so the sum keeps the relative accuracy of a
// double (about 1e-15).
// One point of a gene's law for the clutch reckoning: the chance of the
// parents' genotypes that give it, and the factor those genotypes put on the
// per-egg chance of the baby wanted (a or 1 - a for a look; any factor from 0
// to 1 for other wants, such as "carries the gene" or "is a male").
struct TClutchPoint {
    double Weight = 0;
    double Factor = 0;
};
using TClutchLaw = std::vector<TClutchPoint>;

// The chance of at least one wanted baby in a clutch, averaged over the
// parents' true genotypes as described above: per-egg chance p = the product
// of one factor per law, the laws independent. Points of weight or factor
// zero are dropped; a law left with one point multiplies every term, the
// others are enumerated (so keep them few: at most four points per gene, a
// few genes). The odds' "at least one" and the planner's chances are this.
// std::out_of_range for a clutch as in CalcOdds; std::invalid_argument for a
// negative weight or a factor outside 0..1.
[[nodiscard]] double AtLeastOneInClutch(const std::vector<TClutchLaw>& laws, int clutch);

struct TOddsResult {
    int Clutch = kDefaultClutch;
    // Higher chance first; equal chances: fewer shown genes first, then by
    // the shown genes' trait indexes in ascending order. Looks that cannot
    // occur are left out; the chances add up to exactly 1.
    std::vector<TPhenotypeOdds> Phenotypes;
};

// The four selection sets hold genes 0..8 only, and a het gene's chance lies
// from 0 to 1 (std::invalid_argument otherwise); a gene in both sets of a
// parent counts as visual. clutch must lie
// within kMinClutch..kMaxClutch (std::out_of_range otherwise).
[[nodiscard]] TOddsResult CalcOdds(const TSelection& selection, const THetCertainties& certainties,
                                   int clutch = kDefaultClutch);

// Copies of the mutant allele an animal can have: 0, 1 or 2.
inline constexpr int kGenotypeCount = 3;

// The joint chance of the female's and the male's genotypes for one gene;
// the nine chances add up to 1.
struct TGeneJoint {
    std::array<TFraction, kGenotypeCount * kGenotypeCount> Chances;
    [[nodiscard]] TFraction& At(int female, int male)
    {
        return Chances.at((static_cast<std::size_t>(female) * kGenotypeCount) + static_cast<std::size_t>(male));
    }
    [[nodiscard]] const TFraction& At(int female, int male) const
    {
        return Chances.at((static_cast<std::size_t>(female) * kGenotypeCount) + static_cast<std::size_t>(male));
    }
};
using TPairGenotypes = std::array<TGeneJoint, kGeneCount>;

// Two animals known only by their boxes: each gene's joint law is the product
// of the two parents' own. Checks the sets as CalcOdds does.
[[nodiscard]] TPairGenotypes IndependentParents(const TSelection& selection, const THetCertainties& certainties);

// The odds from each gene's joint law of the parents' genotypes
// (std::invalid_argument for a law with a negative chance or not adding up
// to 1; std::out_of_range for a clutch as in CalcOdds). CalcOdds is this of
// IndependentParents.
[[nodiscard]] TOddsResult CalcPairOdds(const TPairGenotypes& parents, int clutch = kDefaultClutch);

// The name of a look as the folded phenotype report gives it ("Snow",
// "Amel, Hypo", "normal"); shows holds genes 0..8.
[[nodiscard]] std::string LooksName(TTraitSet shows);

// A chance as a percentage with two decimals, rounded as the report's
// percentages are: "66.67". As with AtLeastOneText, a chance above zero never
// reads "0.00" ("<0.01" instead) and one short of certainty never "100.00".
[[nodiscard]] std::string PercentText(const TFraction& chance, std::string_view decimalSeparator);
// "66.67% het Amel, het Hypo": a sure het has no percentage; empty when none.
[[nodiscard]] std::string PossibleHetsText(const std::vector<TPossibleHet>& hets, std::string_view decimalSeparator);
// The expected number of babies of a look with two decimals: "11.25".
[[nodiscard]] std::string ExpectedText(const TPhenotypeOdds& look, std::string_view decimalSeparator);
// The chance of at least one such baby in the clutch as a percentage with two
// decimals: "96.66". Unless every baby is sure to be one (sure), it never
// reads "100.00" (">99.99" instead), and a chance above zero never "0.00"
// ("<0.01"). The same for any chance over a clutch (a plan's, a proof's).
[[nodiscard]] std::string AtLeastOneText(double atLeastOne, bool sure, std::string_view decimalSeparator);

}  // namespace clutchcast

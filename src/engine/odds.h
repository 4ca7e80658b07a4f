#pragma once
// The odds of a pairing: what the babies will look like, how likely each look
// is, which genes a baby of that look may carry, and what a clutch of N eggs
// holds. Unlike the Punnett square, a het box may be ticked with less than full
// certainty ("66% het Amel"): the keeper knows the animal came from a pairing
// that makes it a carrier with that chance.
//
// Each gene is a simple recessive gene and genes are independent. A parent
// passes the mutant allele with chance q: 1 when visual, c/2 when het with
// certainty c, 0 when normal. Per gene a baby is visual with chance qf*qm, het
// with qf(1 - qm) + (1 - qf)qm, normal otherwise; the chance of a look is the
// product over the nine genes. All chances are exact fractions.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/catalogue.h"
#include "engine/cross.h"
#include "engine/fraction.h"
#include "engine/genotype.h"
#include "engine/het_certainty.h"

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
// 1 - (1 - chance)^N: whether a possible-het parent really carries a gene is
// the same for all its eggs, so it is the average over the parents' true
// genotypes of 1 - (1 - p)^N, p being the per-egg chance given them.
//
// How it is reckoned: per gene, the true genotypes only decide whether both
// parents carry (chance pi, the product of the two certainties); if they do, a
// baby is visual with chance a (the product of the carriers' q), otherwise
// with chance 0. For a look S, any shown gene whose parents do not both carry
// gives p = 0 and adds nothing, so
//   AtLeastOne(S) = prod(g in S) pi_g
//                   * sum over T of w(T) * f(prod(g in S) a_g * prod(g in T) (1 - a_g)),
// with T running over the subsets of the unshown genes whose carrying is
// uncertain (0 < pi < 1 and a > 0), w(T) the chance that exactly those are
// carried by both, and f(x) = 1 - (1 - x)^N = -expm1(N*log1p(-x)). Unshown
// genes carried for sure contribute their (1 - a) to every term. Summed over
// all looks that is at most 3^9 terms (each gene is shown, in T, or
// neither), against 4^9 true genotypes times 512 looks by brute force.
// Every term is positive and f is evaluated without cancellation near 0 and
// 1, so the sum keeps the relative accuracy of a double (about 1e-15).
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

// A chance as a percentage with two decimals, rounded as the report's
// percentages are: "66.67". As with AtLeastOneText, a chance above zero never
// reads "0.00" ("<0.01" instead) and one short of certainty never "100.00".
[[nodiscard]] std::string PercentText(const TFraction& chance, std::string_view decimalSeparator);
// "66.67% het Amel, het Hypo": a sure het has no percentage; empty when none.
[[nodiscard]] std::string PossibleHetsText(const std::vector<TPossibleHet>& hets, std::string_view decimalSeparator);
// The expected number of babies of a look with two decimals: "11.25".
[[nodiscard]] std::string ExpectedText(const TPhenotypeOdds& look, std::string_view decimalSeparator);
// The chance of at least one such baby in the clutch as a percentage with two
// decimals: "96.66". A chance short of certainty never reads "100.00" (">99.99"
// instead), and one above zero never "0.00" ("<0.01").
[[nodiscard]] std::string AtLeastOneText(const TPhenotypeOdds& look, std::string_view decimalSeparator);

}  // namespace clutchcast

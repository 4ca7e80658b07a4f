// The holdbacks' looks of every first pairing, and the plans of a male
// holdback with a female sibling.

#include <algorithm>
#include <limits>

#include "engine/planner/plan_work.h"

namespace clutchcast::planning {

// Reads one digit of the mixed-radix index. With look counts 2 and 3 and strides 1 and 2, index 5
// gives look 5 / 1 % 2 = 1 for the first gene and 5 / 2 % 3 = 2 for the second.
int TPlanWork::LookIn(const TLook& look, std::size_t i) const
{
    return static_cast<int>(look.Index / lookStrides_[i] % static_cast<std::size_t>(genes_[i].LookCount));
}

TLooks TPlanWork::LooksOf(const TLook& look) const
{
    TLooks looks;
    for (std::size_t i = 0; i < k_; ++i) {
        const int number = genes_[i].LookNumbers[static_cast<std::size_t>(LookIn(look, i))];
        // A normal look, or a target gene without a catalogue, has no number to report, so such a
        // gene leaves no trace in the result.
        if (number != kNoLook) {
            looks.Include(number);
        }
    }
    return looks;
}

// A holdback every genotype of whose look meets the target is itself a
// target baby: no second generation is needed.
bool TPlanWork::MeetsTarget(const TLook& look) const
{
    // One gene whose look leaves the target in doubt is enough to say no, even if all the others
    // are certain.
    for (std::size_t i = 0; i < k_; ++i) {
        if (!genes_[i].LookMeets[static_cast<std::size_t>(LookIn(look, i))]) {
            return false;
        }
    }
    return true;
}

// A pair of which neither animal can pass an allele a baby needs from each
// parent cannot give a holdback that helps.
void TPlanWork::DropHopelessPairs()
{
    std::erase_if(pairs_, [&](const TPairClass& pair) {
        for (std::size_t i = 0; i < k_; ++i) {
            const TTargetGene& gene = genes_[i];
            // In the sum form one parent's allele can be enough, so this test does not apply to
            // the gene.
            if (!gene.FromBoth) {
                continue;
            }
            const auto n = static_cast<std::size_t>(gene.Genotypes);
            bool carrier = false;
            for (std::size_t c = 0; c < gene.Cells() && !carrier; ++c) {
                // The cell splits into dam c / n and sire c % n. One carrying parent is enough to
                // keep the pair, as it can pass the allele to both a holdback and its sibling;
                // cells without weight do not count.
                carrier = pair.Work.Genes[i].Weight[c] > 0.0 && (gene.Share[c / n] > 0.0 || gene.Share[c % n] > 0.0);
            }
            if (!carrier) {
                return true;
            }
        }
        return false;
    });
}

// Tries each combination of looks for each pair class and stores those that the parents can give,
// with the figures the bounds need and the chance of such a holdback in one clutch. Looks are
// appended without clearing, so a second run would store them twice.
void TPlanWork::FindLooks()
{
    // Every look of every target gene together: a number in mixed radix.
    std::size_t lookCount = 1;
    for (const TTargetGene& gene : genes_) {
        lookCount *= static_cast<std::size_t>(gene.LookCount);
    }
    for (TPairClass& cls : pairs_) {
        CheckStop();
        TPairWork& pair = cls.Work;
        // Genes of 2 and 3 looks make 6 combinations, indexes 0 to 5, which LookIn takes apart
        // again.
        for (std::size_t index = 0; index < lookCount; ++index) {
            TLook look;
            look.Index = index;
            std::vector<TClutchLaw> laws;
            bool possible = true;
            for (std::size_t i = 0; i < k_ && possible; ++i) {
                const TTargetGene& gene = genes_[i];
                const auto scale = static_cast<double>(gene.Scale);
                const int own = LookIn(look, i);
                // As doubles: only the bounds read these.
                double chance = 0;
                bool fitsAny = false;
                double half = 0;
                double most = 0;
                double mostShare = 0;
                const TPairGene& joint = pair.Genes[i];
                const std::vector<int>& fitting = gene.Looks.at(static_cast<std::size_t>(own));
                TPairWeights factors(gene.Cells());
                for (std::size_t c = 0; c < factors.size(); ++c) {
                    const int fits = fitting[c];
                    // Set before the cell may be skipped, so that factors keeps one entry per
                    // cell, as LawOf requires.
                    factors[c] = fits / scale;
                    // Possibility is decided on the exact fraction, not on its double, which could
                    // round a tiny weight to 0.
                    if (fits == 0 || joint.Joint[c].IsZero()) {
                        continue;
                    }
                    chance += joint.Weight[c] * fits / scale;
                    fitsAny = true;
                    most = std::max(most, fits / scale);
                    for (const TLookTerm& term : gene.LookTermsAt(c, own)) {
                        half += joint.Weight[c] * term.Weight / scale * term.Share;
                        mostShare = std::max(mostShare, term.Share);
                    }
                }
                // A look that one gene cannot give rules out the whole combination, so it is not
                // stored.
                if (!fitsAny) {
                    possible = false;
                    break;
                }
                // Keeps the divisions below off zero when a possible look has a chance too small
                // for a double.
                const double p = std::max(chance, std::numeric_limits<double>::min());
                // Dividing by p makes these figures conditional on the look. For a recessive
                // simple gene and two parents known to be het, a normal look has p = 0.75 and half
                // = 2 / 4 * 0.5 = 0.25, so Half is 1/3, Most is 0.5 and Raise is 0.75 / 0.75 = 1.
                look.Half.push_back(half / p);
                look.Most.push_back(mostShare);
                look.Raise.push_back(most / p);
                laws.push_back(LawOf(pair.Genes[i].Weight, factors));
            }
            if (!possible) {
                continue;
            }
            laws.push_back({{1.0, 0.5}});  // the holdback's sex
            look.HoldbackChance = AtLeastOneInClutch(laws, clutch_);
            pair.Looks.push_back(std::move(look));
        }
    }
}

// Fills what follows from the two animals and the holdback's look. The caller still has to set the
// chances of the plan, and the partner's looks where there are any.
TRankedPlan TPlanWork::PlanOf(std::size_t f, std::size_t m, const TLook& look, TSex sex) const
{
    TRankedPlan ranked;
    ranked.Plan.Female = animals_[f].Id;
    ranked.Plan.Male = animals_[m].Id;
    ranked.Plan.HoldbackSex = sex;
    ranked.Plan.HoldbackLooks = LooksOf(look);
    ranked.Plan.HoldbackChance = look.HoldbackChance;
    ranked.FemaleName = animals_[f].Name;
    ranked.MaleName = animals_[m].Name;
    return ranked;
}

bool TPlanWork::Worth(double perEgg, double holdback, double slack) const
{
    // A plan has to reach both floors: the one per egg, and the one for the whole plan, where
    // ClutchBound stands in for the second clutch. With a holdback chance of 0.5, a per-egg chance
    // of 0.25 and a clutch of 2, the second test compares 0.5 * 0.4375 = 0.21875. The comparisons
    // allow equality, so ties stay in.
    return perEgg >= top_->PerEggFloor() * (1 - slack) &&
           holdback * ClutchBound(perEgg, clutch_) >= top_->Threshold() * (1 - slack);
}

// A male holdback of one look with a female sibling of another, both babies
// of the pair joint. A plain double screens out the plans that cannot enter;
// only the rest are reckoned exactly.
void TPlanWork::PlanSiblings(const TPairClass& cls, const TLook& male, const TLook& female)
{
    const TPairWork& pair = cls.Work;
    double estimate = 1;
    for (std::size_t i = 0; i < k_; ++i) {
        double num = 0;
        double den = 0;
        const int maleLook = LookIn(male, i);
        const int femaleLook = LookIn(female, i);
        for (std::size_t c = 0; c < genes_[i].Cells(); ++c) {
            const TSiblingCell& cell = genes_[i].SiblingsAt(c, maleLook, femaleLook);
            // Sums are divided at the end, not cell by cell, so that parents likelier to give
            // these looks count for more. If cells of Meets 4, Both 36 and Meets 0, Both 64 weigh
            // one half each, the chance is 2 / 50 = 1/25, not the 1/18 that averaging 1/9 and 0
            // would give.
            num += pair.Genes[i].Weight.at(c) * cell.Meets;
            den += pair.Genes[i].Weight.at(c) * cell.Both;
        }
        estimate *= den > 0 ? num / den : 0.0;
    }
    // A clutch with both siblings is no likelier than one with either of them, so the smaller
    // chance is an upper bound. The slack is twice that of the exact test below, so rounding in
    // the estimate does not drop a plan that test would keep.
    if (!Worth(estimate, std::min(male.HoldbackChance, female.HoldbackChance), 2 * kSlack)) {
        return;
    }
    TFraction chance = 1;
    for (std::size_t i = 0; i < k_ && !chance.IsZero(); ++i) {
        TFraction num;
        TFraction den;
        const int maleLook = LookIn(male, i);
        const int femaleLook = LookIn(female, i);
        for (std::size_t c = 0; c < genes_[i].Cells(); ++c) {
            const TFraction& weight = pair.Genes[i].Joint.at(c);
            if (!weight.IsZero()) {
                const TSiblingCell& cell = genes_[i].SiblingsAt(c, maleLook, femaleLook);
                num += weight * TFraction(cell.Meets);
                den += weight * TFraction(cell.Both);
            }
        }
        // A gene that cannot give the two looks together makes the chance 0, which also ends the
        // loop.
        chance *= den.IsZero() ? TFraction(0) : num / den;
    }
    // A chance of zero is dropped here whatever the floors are.
    if (chance.IsZero() || !Worth(chance.ToDouble(), std::min(male.HoldbackChance, female.HoldbackChance), kSlack)) {
        return;
    }
    // Both siblings from one clutch, then a target baby from theirs.
    std::vector<std::vector<TTwoKindsPoint>> both(k_);
    std::vector<TClutchLaw> second;
    for (std::size_t i = 0; i < k_; ++i) {
        const TTargetGene& gene = genes_[i];
        const auto scale = static_cast<double>(gene.Scale);
        const int maleLook = LookIn(male, i);
        const int femaleLook = LookIn(female, i);
        std::vector<TClutchPoint> points;
        for (std::size_t c = 0; c < gene.Cells(); ++c) {
            const double weight = pair.Genes[i].Weight.at(c);
            if (weight <= 0.0) {
                continue;
            }
            const int d = static_cast<int>(c) / gene.Genotypes;
            const int s = static_cast<int>(c) % gene.Genotypes;
            const double first = gene.LookWeight(d, s, maleLook) / scale;
            const double other = gene.LookWeight(d, s, femaleLook) / scale;
            // Cells that give the two looks equally often become one point, which keeps the
            // product that BothInClutch walks small.
            const auto same = std::find_if(both[i].begin(), both[i].end(), [&](const TTwoKindsPoint& point) {
                return point.First == first && point.Second == other;
            });
            if (same != both[i].end()) {
                same->Weight += weight;
            } else {
                both[i].push_back({weight, first, other});
            }
            for (int h = 0; h < gene.Genotypes; ++h) {
                for (int h2 = 0; h2 < gene.Genotypes; ++h2) {
                    if (gene.LookOfGenotype(h) == maleLook && gene.LookOfGenotype(h2) == femaleLook) {
                        // The weight is how often these parents give this pair of genotypes, and
                        // the factor is the chance that the pair's own baby meets the target. The
                        // weights add up to less than 1 where other looks are possible;
                        // NormalisedLaw makes them conditional on the two looks.
                        points.push_back(
                            {weight * gene.Mendel(d, s, h) * gene.Mendel(d, s, h2), gene.MeetsChance(h, h2)});
                    }
                }
            }
        }
        second.push_back(NormalisedLaw(points));
    }
    const double holdbackChance = BothInClutch(both, clutch_);
    // No sex factor goes into the second clutch, as a target baby of either sex will do.
    const double planChance = holdbackChance * AtLeastOneInClutch(second, clutch_);
    ForPairs(cls, [&](std::size_t f, std::size_t m) {
        TRankedPlan ranked = PlanOf(f, m, male, TSex::Male);
        ranked.Plan.PartnerLooks = LooksOf(female);
        ranked.Plan.Chance = chance;
        // Replaces the chance of the male alone, set by PlanOf, with that of both siblings in one
        // clutch.
        ranked.Plan.HoldbackChance = holdbackChance;
        ranked.Plan.PlanChance = planChance;
        return top_->Offer(std::move(ranked));
    });
}

}  // namespace clutchcast::planning

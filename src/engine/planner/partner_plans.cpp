// The plans of a holdback with a partner from the collection: every (pair,
// kind of partner) bounded, the bound being the same for all animals of a
// kind, then reckoned exactly by falling bound.

#include <algorithm>
#include <functional>
#include <optional>

#include "engine/planner/plan_work.h"

namespace clutchcast::planning {

std::vector<TPlanWork::TCandidate> TPlanWork::Candidates() const
{
    std::vector<TCandidate> candidates;
    for (std::size_t p = 0; p < pairs_.size(); ++p) {
        CheckStop();
        const TPairWork& pair = pairs_[p].Work;
        for (std::size_t q = 0; q < kinds_.size(); ++q) {
            const std::size_t c = kinds_[q].front();
            double best = 0;
            for (const TLook& look : pair.Looks) {
                if (MeetsTarget(look)) {
                    continue;
                }
                double bound = 1;
                for (std::size_t i = 0; i < k_ && bound > 0; ++i) {
                    const TMarginal& partner = *marginal_[c][i];
                    const double partnerHalf = std::min(partner.MaxShare, partner.Half * look.Raise[i]);
                    if (genes_[i].FromBoth) {
                        bound *= std::min(partner.MaxShare * look.Half[i], look.Most[i] * partnerHalf);
                    } else {
                        bound *= std::min(1.0, look.Half[i] + partnerHalf);
                    }
                }
                if (bound > 0 && bound >= top_->PerEggFloor() * (1 - kSlack)) {
                    best = std::max(best, look.HoldbackChance * ClutchBound(bound, clutch_));
                }
            }
            if (best > 0 && best >= top_->Threshold() * (1 - kSlack)) {
                candidates.push_back({best, static_cast<std::uint32_t>(p), static_cast<std::uint32_t>(q)});
            }
        }
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const TCandidate& x, const TCandidate& y) { return x.Bound > y.Bound; });
    return candidates;
}

// The partner is the pair's dam or sire.
TTrio TPlanWork::TrioOfParent(const TPairWork& pair, bool dam) const
{
    TTrio trio(k_);
    for (std::size_t i = 0; i < k_; ++i) {
        const auto n = static_cast<std::size_t>(genes_[i].Genotypes);
        trio[i].resize(n * n * n);
        for (std::size_t c = 0; c < n * n; ++c) {
            const std::size_t parent = dam ? c / n : c % n;
            trio[i].at(c * n + parent) = pair.Genes[i].Joint.at(c);
        }
    }
    return trio;
}

// The partner is independent of the pair: a product.
void TPlanWork::TrioApart(const TPairWork& pair, std::size_t partner, std::size_t i, TTrio& trio) const
{
    const auto law = Law(partner, i);
    const std::size_t n = law.size();
    trio[i].resize(n * n * n);
    for (std::size_t cell = 0; cell < trio[i].size(); ++cell) {
        trio[i][cell] = pair.Genes[i].Joint.at(cell / n) * law[cell % n];
    }
}

// Its genotype is certain for every target gene: independent of the pair.
bool TPlanWork::CertainAll(std::size_t partner) const
{
    for (std::size_t i = 0; i < k_; ++i) {
        if (!Certain(partner, i)) {
            return false;
        }
    }
    return true;
}

// The partner is of the family of a pair of one family.
std::optional<TTrio> TPlanWork::TrioInFamily(const TPairWork& pair, std::size_t partner)
{
    TTrio trio(k_);
    for (std::size_t i = 0; i < k_; ++i) {
        if (Certain(partner, i)) {
            TrioApart(pair, partner, i, trio);
            continue;
        }
        TJoint joint =
            chances_.Joint({animals_[pair.Female].Id, animals_[pair.Male].Id, animals_[partner].Id}, genes_[i].Gene);
        if (joint.Kind != TAnswerKind::Exact) {
            notReckoned_.insert(joint.Message);
            return std::nullopt;
        }
        trio[i] = TTrioCells(ChancesOf(std::move(joint), genes_[i], 3));
    }
    return trio;
}

// The partner is of the family of one animal of the pair only: the joint of
// the two times the other's own law.
std::optional<TTrio> TPlanWork::TrioWithOne(std::size_t relative, bool relativeIsDam, std::size_t other,
                                            std::size_t partner)
{
    TTrio trio(k_);
    for (std::size_t i = 0; i < k_; ++i) {
        const auto n = static_cast<std::size_t>(genes_[i].Genotypes);
        TPairCells joint(n * n);  // [relative][partner]
        if (Certain(partner, i) || Certain(relative, i)) {
            const auto one = Law(relative, i);
            const auto two = Law(partner, i);
            for (std::size_t c = 0; c < n * n; ++c) {
                joint[c] = one.at(c / n) * two.at(c % n);
            }
        } else {
            TJoint pairJoint = chances_.PairJoint(animals_[relative].Id, animals_[partner].Id, genes_[i].Gene);
            if (pairJoint.Kind != TAnswerKind::Exact) {
                notReckoned_.insert(pairJoint.Message);
                return std::nullopt;
            }
            joint = TPairCells(ChancesOf(std::move(pairJoint), genes_[i], 2));
        }
        const auto otherLaw = Law(other, i);
        trio[i].resize(n * n * n);
        for (std::size_t d = 0; d < n; ++d) {
            for (std::size_t s = 0; s < n; ++s) {
                for (std::size_t p = 0; p < n; ++p) {
                    trio[i].at((d * n + s) * n + p) =
                        relativeIsDam ? joint.at(d * n + p) * otherLaw.at(s) : joint.at(s * n + p) * otherLaw.at(d);
                }
            }
        }
    }
    return trio;
}

std::vector<TTrioWeights> TPlanWork::WeightsOf(const TTrio& trio) const
{
    std::vector<TTrioWeights> weights(k_);
    for (std::size_t i = 0; i < k_; ++i) {
        weights[i].Assign(trio[i].size());
        for (std::size_t cell = 0; cell < trio[i].size(); ++cell) {
            weights[i][cell] = trio[i][cell].ToDouble();
        }
    }
    return weights;
}

// The plans of a pair and a partner from their trio, one per look of the
// holdback that can enter.
std::vector<TPlanWork::TLookPlan> TPlanWork::LookPlans(const TPairWork& pair, const TTrio& trio) const
{
    return LookPlans(pair, WeightsOf(trio), [&trio]() -> const TTrio& { return trio; });
}

// A partner independent of the pair: the screen reads the product of
// doubles, and the exact trio is made only once a look passes it.
std::vector<TPlanWork::TLookPlan> TPlanWork::LookPlansApart(const TPairWork& pair, std::size_t partner) const
{
    std::vector<TTrioWeights> screen(k_);
    for (std::size_t i = 0; i < k_; ++i) {
        const TLaw& law = law_[partner][i];
        const std::size_t n = law.size();
        std::vector<double> own;
        own.reserve(n);
        for (const TFraction& chance : law) {
            own.push_back(chance.ToDouble());
        }
        screen[i].Assign(n * n * n);
        for (std::size_t cell = 0; cell < screen[i].size(); ++cell) {
            screen[i][cell] = pair.Genes[i].Weight.at(cell / n) * own[cell % n];
        }
    }
    std::optional<TTrio> trio;
    return LookPlans(pair, screen, [&]() -> const TTrio& {
        if (!trio) {
            trio.emplace(k_);
            for (std::size_t i = 0; i < k_; ++i) {
                TrioApart(pair, partner, i, *trio);
            }
        }
        return *trio;
    });
}

std::vector<TPlanWork::TLookPlan> TPlanWork::LookPlans(const TPairWork& pair, const std::vector<TTrioWeights>& screen,
                                                       const std::function<const TTrio&()>& exact) const
{
    std::vector<TLookPlan> found;
    // The exact trio's doubles, once it is made: what a plan's own numbers
    // read.
    std::optional<std::vector<TTrioWeights>> exactWeights;
    for (const TLook& look : pair.Looks) {
        if (MeetsTarget(look)) {
            continue;
        }
        double estimate = 1;
        for (std::size_t i = 0; i < k_; ++i) {
            double num = 0;
            double den = 0;
            const int own = LookIn(look, i);
            for (std::size_t cell = 0; cell < screen[i].size(); ++cell) {
                const TSiblingCell& weights = genes_[i].PartnersAt(cell, own);
                num += screen[i][cell] * weights.Meets;
                den += screen[i][cell] * weights.Both;
            }
            estimate *= den > 0 ? num / den : 0.0;
        }
        if (!Worth(estimate, look.HoldbackChance, 2 * kSlack)) {
            continue;
        }
        const TTrio& trio = exact();
        if (!exactWeights) {
            exactWeights = WeightsOf(trio);
        }
        const std::vector<TTrioWeights>& trioWeight = *exactWeights;
        TFraction chance = 1;
        for (std::size_t i = 0; i < k_ && !chance.IsZero(); ++i) {
            TFraction num;
            TFraction den;
            const int own = LookIn(look, i);
            for (std::size_t cell = 0; cell < trio[i].size(); ++cell) {
                const TFraction& weight = trio[i][cell];
                if (!weight.IsZero()) {
                    const TSiblingCell& weights = genes_[i].PartnersAt(cell, own);
                    num += weight * TFraction(weights.Meets);
                    den += weight * TFraction(weights.Both);
                }
            }
            chance *= den.IsZero() ? TFraction(0) : num / den;
        }
        if (chance.IsZero() || !Worth(chance.ToDouble(), look.HoldbackChance, kSlack)) {
            continue;
        }
        // A target baby from the holdback and the partner, given its look.
        std::vector<TClutchLaw> second;
        for (std::size_t i = 0; i < k_; ++i) {
            const TTargetGene& gene = genes_[i];
            std::vector<TClutchPoint> points;
            const auto n = static_cast<std::size_t>(gene.Genotypes);
            const int own = LookIn(look, i);
            for (std::size_t cell = 0; cell < trioWeight[i].size(); ++cell) {
                const double weight = trioWeight[i].at(cell);
                const int d = static_cast<int>(cell / (n * n));
                const int s = static_cast<int>(cell / n % n);
                const int c = static_cast<int>(cell % n);
                for (int h = 0; h < gene.Genotypes && weight > 0.0; ++h) {
                    if (gene.LookOfGenotype(h) == own) {
                        points.push_back({weight * gene.Mendel(d, s, h), gene.MeetsChance(h, c)});
                    }
                }
            }
            second.push_back(NormalisedLaw(points));
        }
        found.push_back({&look, chance, look.HoldbackChance * AtLeastOneInClutch(second, clutch_)});
    }
    return found;
}

// Offers the plans of the pair f x m with partner; whether any entered.
// Pairs and partners of the same numbers are offered in the order of their
// names, so the first that enters nothing ends the walk.
bool TPlanWork::Offer(const std::vector<TLookPlan>& found, std::size_t f, std::size_t m, std::size_t partner)
{
    bool entered = false;
    const TSex sex = animals_[partner].Sex == TSex::Female ? TSex::Male : TSex::Female;
    for (const TLookPlan& one : found) {
        TRankedPlan ranked = PlanOf(f, m, *one.Look, sex);
        ranked.Plan.Partner = animals_[partner].Id;
        ranked.PartnerName = animals_[partner].Name;
        ranked.Plan.Chance = one.Chance;
        ranked.Plan.PlanChance = one.PlanChance;
        entered = top_->Offer(std::move(ranked)) || entered;
    }
    return entered;
}

void TPlanWork::PlanPartners(const TCandidate& candidate)
{
    const TPairClass& cls = pairs_[candidate.Pair];
    const TPairWork& pair = cls.Work;
    const std::vector<std::size_t>& partners = kinds_[candidate.Kind];
    const auto apart = [&] { return LookPlansApart(pair, partners.front()); };
    if (cls.Kind < 0) {
        // A pair of one family: each partner of its family on its own, the
        // others alike.
        const std::size_t f = pair.Female;
        const std::size_t m = pair.Male;
        std::optional<std::vector<TLookPlan>> independent;
        bool walking = true;
        for (const std::size_t c : partners) {
            if (c == f || c == m) {
                Offer(LookPlans(pair, TrioOfParent(pair, c == f)), f, m, c);
            } else if (Related(c, f) && CertainAll(c)) {
                Offer(LookPlansApart(pair, c), f, m, c);
            } else if (Related(c, f)) {
                if (const auto trio = TrioInFamily(pair, c)) {
                    Offer(LookPlans(pair, *trio), f, m, c);
                }
            } else if (walking) {
                if (!independent) {
                    independent = apart();
                }
                walking = Offer(*independent, f, m, c);
            }
        }
        return;
    }
    const std::vector<std::size_t>& dams = kinds_[static_cast<std::size_t>(cls.Kind)];
    const std::vector<std::size_t>& sires = kinds_[static_cast<std::size_t>(cls.MaleKind)];
    // The partner is the dam or the sire: the same numbers for every pair.
    for (const bool dam : {true, false}) {
        if (static_cast<std::ptrdiff_t>(candidate.Kind) == (dam ? cls.Kind : cls.MaleKind)) {
            const auto found = LookPlans(pair, TrioOfParent(pair, dam));
            ForPairs(cls, [&](std::size_t f, std::size_t m) { return Offer(found, f, m, dam ? f : m); });
        }
    }
    // A partner of the dam's family: the same numbers for every sire.
    for (const std::size_t f : dams) {
        CheckStop();
        for (const std::size_t c : partners) {
            if (c == f || !Related(c, f)) {
                continue;
            }
            const auto trio = TrioWithOne(f, true, sires.front(), c);
            if (!trio) {
                continue;
            }
            const auto found = LookPlans(pair, *trio);
            for (const std::size_t m : sires) {
                if (!Related(m, f) && !Offer(found, f, m, c)) {
                    break;
                }
            }
        }
    }
    // A partner of the sire's family: the same numbers for every dam.
    for (const std::size_t m : sires) {
        CheckStop();
        for (const std::size_t c : partners) {
            if (c == m || !Related(c, m)) {
                continue;
            }
            const auto trio = TrioWithOne(m, false, dams.front(), c);
            if (!trio) {
                continue;
            }
            const auto found = LookPlans(pair, *trio);
            for (const std::size_t f : dams) {
                if (!Related(f, m) && !Offer(found, f, m, c)) {
                    break;
                }
            }
        }
    }
    // A partner of neither family: the same numbers for all. A partner that
    // enters nothing ends its pair, and the first partner of a pair the walk.
    const auto found = apart();
    ForPairs(cls, [&](std::size_t f, std::size_t m) {
        bool first = true;
        for (const std::size_t c : partners) {
            if (Related(c, f) || Related(c, m)) {
                continue;
            }
            if (!Offer(found, f, m, c)) {
                if (first) {
                    // No partner helps this pair: none helps a later pair either.
                    return false;
                }
                break;
            }
            first = false;
        }
        return true;
    });
}

}  // namespace clutchcast::planning

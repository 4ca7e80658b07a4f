#include "engine/planner/pairing_planner.h"

#include <algorithm>
#include <functional>
#include <tuple>
#include <utility>

#include "engine/planner/plan_work.h"
#include "engine/words/trait_words.h"

namespace clutchcast {

namespace planning {

namespace {

bool PlanFirst(const TRankedPlan& x, const TRankedPlan& y)
{
    if (x.Plan.PlanChance != y.Plan.PlanChance) {
        return x.Plan.PlanChance > y.Plan.PlanChance;
    }
    if (x.Plan.Chance != y.Plan.Chance) {
        return x.Plan.Chance > y.Plan.Chance;
    }
    if (x.Plan.HoldbackChance != y.Plan.HoldbackChance) {
        return x.Plan.HoldbackChance > y.Plan.HoldbackChance;
    }
    const auto key = [](const TRankedPlan& p) {
        return std::make_tuple(std::cref(p.FemaleName), std::cref(p.MaleName), p.Plan.HoldbackSex != TSex::Male,
                               p.Plan.HoldbackLooks.Bits(), p.Plan.Partner.has_value(), std::cref(p.PartnerName),
                               p.Plan.PartnerLooks.Bits());
    };
    return key(x) < key(y);
}

}  // namespace

TTopPlans::TTopPlans(TFraction floor) : floor_(std::move(floor)), floorDouble_(floor_.ToDouble())
{ }

double TTopPlans::Threshold() const
{
    return plans_.size() < kMaxPlans ? 0.0 : plans_.back().Plan.PlanChance;
}

bool TTopPlans::Offer(TRankedPlan plan)
{
    if (plan.Plan.Chance <= floor_) {
        return false;
    }
    if (plans_.size() == kMaxPlans && !PlanFirst(plan, plans_.back())) {
        return false;
    }
    plans_.insert(std::upper_bound(plans_.begin(), plans_.end(), plan, PlanFirst), std::move(plan));
    if (plans_.size() > kMaxPlans) {
        plans_.pop_back();
    }
    return true;
}

std::vector<THoldbackPlan> TTopPlans::Plans() const
{
    std::vector<THoldbackPlan> plans;
    plans.reserve(plans_.size());
    for (const auto& plan : plans_) {
        plans.push_back(plan.Plan);
    }
    return plans;
}

TPlanResult TPlanWork::Run(std::size_t pairingLimit)
{
    CheckStop();
    TPlanResult result;
    ReadAnimals();
    FindKinds();
    // A step per first pairing scored, one per first pairing whose holdbacks
    // are planned, and the last when the plans are ranked.
    const std::size_t classes = ClassCount();
    total_ = (2 * classes) + 1;
    BatchSibs();
    AddClasses();
    RankPairings(pairingLimit, result);
    top_.emplace(result.Pairings.empty() ? TFraction(0) : result.Pairings.front().Chance);

    DropHopelessPairs();
    FindLooks();
    done_ = classes + (classes - std::min(classes, pairs_.size()));
    for (const TPairClass& cls : pairs_) {
        CheckStop();
        for (const TLook& male : cls.Work.Looks) {
            if (MeetsTarget(male)) {
                continue;
            }
            for (const TLook& female : cls.Work.Looks) {
                if (!MeetsTarget(female)) {
                    PlanSiblings(cls, male, female);
                }
            }
        }
        Step();
    }
    for (const TCandidate& candidate : Candidates()) {
        if (candidate.Bound < top_->Threshold() * (1 - kSlack)) {
            break;
        }
        CheckStop();
        PlanPartners(candidate);
    }
    done_ = total_ - 1;
    Step();
    result.Plans = top_->Plans();
    result.NotReckoned.assign(notReckoned_.begin(), notReckoned_.end());
    return result;
}

}  // namespace planning

TTarget ReadTarget(std::string_view words)
{
    const auto without = [](TTraitSet set, int gene) {
        TTraitSet rest;
        for (int g = 0; g < kGeneCount; ++g) {
            if (g != gene && set.Contains(static_cast<unsigned>(g))) {
                rest.Include(static_cast<unsigned>(g));
            }
        }
        return rest;
    };
    TTarget target;
    target.Words = std::string(Trimmed(words));
    for (const TTraitWord& word : ReadTraitWords(words, "the target")) {
        if (word.HasPercentage) {
            throw TPlanningError("a target names genes to show or carry, not a chance: \"" + Printable(word.Text) +
                                 "\"");
        }
        std::vector<int> genes = {word.Trait};
        if (const auto parts = ComboParts(word.Trait)) {
            genes = {parts->First, parts->Second};
        }
        for (const int gene : genes) {
            if (word.Kind == TBoxKind::Visual) {
                target.Carries = without(target.Carries, gene);
                target.Shows.Include(static_cast<unsigned>(gene));
            } else {
                target.Shows = without(target.Shows, gene);
                target.Carries.Include(static_cast<unsigned>(gene));
            }
        }
    }
    if (target.Shows.IsEmpty() && target.Carries.IsEmpty()) {
        throw TPlanningError("the target \"" + Printable(target.Words) + "\" names no gene");
    }
    return target;
}

TPlanResult PlanPairings(const TCollection& collection, const TFamilyChances& chances, const TTarget& target,
                         int clutch, const std::stop_token& stop, std::size_t pairingLimit,
                         const TPlanProgress& progress)
{
    CheckClutchSize(clutch);
    // The plan's chances multiply over the target's genes, as genes of
    // different loci pass on apart; two of one locus do not.
    std::vector<int> genes;
    for (int gene = 0; gene < kGeneCount; ++gene) {
        const auto element = static_cast<unsigned>(gene);
        if (target.Shows.Contains(element) || target.Carries.Contains(element)) {
            for (const int other : genes) {
                if (chances.LocusOf(other).Locus == chances.LocusOf(gene).Locus && chances.Catalogue() != nullptr) {
                    throw TPlanningError(
                        std::string(TraitName.at(static_cast<std::size_t>(other))) + " and " +
                        std::string(TraitName.at(static_cast<std::size_t>(gene))) + " are alleles of one gene (" +
                        chances.Catalogue()->Loci.at(static_cast<std::size_t>(chances.LocusOf(gene).Locus)).Name +
                        "): a target names one of them");
                }
            }
            genes.push_back(gene);
        }
    }
    return planning::TPlanWork(collection, chances, target, clutch, stop, progress).Run(pairingLimit);
}

}  // namespace clutchcast

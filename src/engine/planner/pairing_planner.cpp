/*
 * Drives the search for pairings and turns a keeper's words into targets and prove questions.
 * PlanPairings builds one TPlanWork per call, and its Run scores the first pairings, ranks the
 * direct ones and makes the best direct chance the floor that two-generation plans must beat.
 * Sibling plans come next, then partner candidates, while TTopPlans keeps a short sorted list
 * whose last entry decides when the search may stop. The two word readers stand apart from the
 * search and throw TPlanningError for words they cannot use.
 */
#include "engine/planner/pairing_planner.h"

#include <algorithm>
#include <functional>
#include <tuple>
#include <utility>

#include "engine/genetics/catalogue_words.h"
#include "engine/planner/plan_work.h"
#include "engine/words/het_certainty.h"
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
    // The cref wrappers compare names and looks without copying them. As false sorts before true,
    // male holdbacks come first, and sibling plans come before those with a partner.
    const auto key = [](const TRankedPlan& p) {
        return std::make_tuple(std::cref(p.FemaleName), std::cref(p.MaleName), p.Plan.HoldbackSex != TSex::Male,
                               std::cref(p.Plan.HoldbackLooks), p.Plan.Partner.has_value(), std::cref(p.PartnerName),
                               std::cref(p.Plan.PartnerLooks));
    };
    return key(x) < key(y);
}

}  // namespace

// floorDouble_ reads the member floor_, so floor_ has to be declared before it in the class.
TTopPlans::TTopPlans(TFraction floor) : floor_(std::move(floor)), floorDouble_(floor_.ToDouble())
{ }

// Zero until the list is full, so no candidate is cut off while there is still room.
double TTopPlans::Threshold() const
{
    return plans_.size() < kMaxPlans ? 0.0 : plans_.back().Plan.PlanChance;
}

bool TTopPlans::Offer(TRankedPlan plan)
{
    // A plan that only equals the best direct pairing is refused too.
    if (plan.Plan.Chance <= floor_) {
        return false;
    }
    if (plans_.size() == kMaxPlans && !PlanFirst(plan, plans_.back())) {
        return false;
    }
    // The search is done before plan is moved from, since insert takes it by reference. Equal
    // plans keep their order of arrival.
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
    // Has to come before AddClasses, which looks up the joints stored here.
    BatchSibs();
    AddClasses();
    RankPairings(pairingLimit, result);
    top_.emplace(result.Pairings.empty() ? TFraction(0) : result.Pairings.front().Chance);

    DropHopelessPairs();
    FindLooks();
    // Dropped classes count as done: with 30 classes and 12 pairs left, this starts at 48, the
    // loop brings it to 60, and the final step makes 61. The min keeps the unsigned subtraction
    // from wrapping.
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
        // Breaking is right only because candidates come by falling bound. The slack leaves room
        // for rounding in the doubles.
        if (candidate.Bound < top_->Threshold() * (1 - kSlack)) {
            break;
        }
        CheckStop();
        PlanPartners(candidate);
    }
    // Partner plans have no steps of their own, so the count is set to end exactly at the total.
    done_ = total_ - 1;
    Step();
    result.Plans = top_->Plans();
    result.NotReckoned.assign(notReckoned_.begin(), notReckoned_.end());
    return result;
}

}  // namespace planning

TTarget ReadTarget(const TGeneticsCatalogue& catalogue, std::string_view words)
{
    TTarget target;
    target.Words = std::string(Trimmed(words));
    for (const TLocusWords& locus : ReadCatalogueWords(catalogue, words, "the target")) {
        TTargetPart part;
        part.Locus = locus.Locus;
        part.Look = locus.Claim.Look;
        for (const TAlleleClaim& het : locus.Claim.Hets) {
            // Looked up before the certainty is checked because the error names the gene.
            const int gene = catalogue.GeneOf(locus.Locus, het.Allele);
            if (het.Certainty != THetCertainty::Certain) {
                throw TPlanningError("a target names genes to show or carry, not a chance: \"" +
                                     HetPrefix(het.Certainty) + catalogue.GeneName(gene) + "\"");
            }
            part.Holds.push_back(gene);
        }
        for (const int allele : locus.Claim.Homozygous) {
            part.Twice.push_back(catalogue.GeneOf(locus.Locus, allele));
        }
        target.Parts.push_back(std::move(part));
    }
    if (target.Parts.empty()) {
        throw TPlanningError("the target \"" + Printable(target.Words) + "\" names no gene");
    }
    return target;
}

TProveQuestion ReadProveQuestion(const TGeneticsCatalogue& catalogue, std::string_view words)
{
    const auto notOne = [&] {
        return TPlanningError(R"(prove takes one gene, such as "Amel" or "homozygous Tessera": not ")" +
                              Printable(Trimmed(words)) + "\"");
    };
    const TAnimalClaims claims = ReadCatalogueWords(catalogue, words, "prove");
    if (claims.size() != 1) {
        throw notOne();
    }
    const TLocusWords& locus = claims.front();
    const TLocusClaim& claim = locus.Claim;
    // Gives the 1-based number of the first allele with this look, or 0 if none has it: a match at
    // index 1 returns 2.
    const auto allele = [&](int look) {
        const auto& alleles = catalogue.Loci.at(static_cast<std::size_t>(locus.Locus)).Alleles;
        for (std::size_t a = 0; a < alleles.size(); ++a) {
            if (alleles[a].Look == look) {
                return static_cast<int>(a) + 1;
            }
        }
        return 0;
    };
    if (claim.Homozygous.size() == 1 && claim.Hets.empty()) {
        return {catalogue.GeneOf(locus.Locus, claim.Homozygous.front()), true};
    }
    // A het named together with a look, or one that is not certain, is not a single gene to prove
    // and falls through to the error.
    if (claim.Hets.size() == 1 && claim.Homozygous.empty() && claim.Look == kNoLook &&
        claim.Hets.front().Certainty == THetCertainty::Certain) {
        return {catalogue.GeneOf(locus.Locus, claim.Hets.front().Allele), false};
    }
    // A look that no single allele has is refused, as it does not point to one gene.
    if (claim.Hets.empty() && claim.Homozygous.empty() && allele(claim.Look) > 0) {
        return {catalogue.GeneOf(locus.Locus, allele(claim.Look)), false};
    }
    throw notOne();
}

TPlanResult PlanPairings(const TCollection& collection, const TFamilyChances& chances, const TTarget& target,
                         int clutch, const std::stop_token& stop, std::size_t pairingLimit,
                         const TPlanProgress& progress)
{
    CheckClutchSize(clutch);
    return planning::TPlanWork(collection, chances, target, clutch, stop, progress).Run(pairingLimit);
}

}  // namespace clutchcast

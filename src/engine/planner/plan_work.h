#pragma once
// One run of PlanPairings, inside the planner only (the method is explained
// in pairing_planner.h). Its steps, each in its own file:
// - plan_animals.cpp: the kept animals, their own chances for the target
//   genes, their kinds and families;
// - pair_classes.cpp: the first pairings' joints (full sibs in batches), the
//   classes of alike pairs, and the direct pairings ranked;
// - sibling_plans.cpp: the holdbacks' looks of every pair and the plans of
//   two sibling holdbacks;
// - partner_plans.cpp: the plans of a holdback with a partner from the
//   collection, bounded and then reckoned exactly by falling bound.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/planner/cell_values.h"
#include "engine/planner/pairing_planner.h"
#include "engine/planner/planner_laws.h"

namespace clutchcast::planning {

// One animal as far as one target gene goes: the largest chance that it
// passes an allele the target needs (its share) and its expected share, from
// its own chance.
struct TMarginal {
    double MaxShare = 0;
    double Half = 0;  // the expected share
};

// Per target gene: an animal's law of genotypes, a pair's cells, a trio's.
// Exact values are moved often and a moved TFraction costs an allocation, so
// they stay on the heap; the doubles are in place for a simple gene.
using TLaw = std::vector<TFraction>;
using TPairCells = std::vector<TFraction>;
using TPairWeights = TCellValues<double, 9>;
using TTrioCells = std::vector<TFraction>;
using TTrioWeights = TCellValues<double, 27>;

// One gene of a first pairing A x B: the pair joint, exact and as doubles,
// by cell of the target gene.
struct TPairGene {
    TPairCells Joint;
    TPairWeights Weight;
};

// The first pairing's holdback of one look, for all target genes.
struct TLook {
    // Its look of each target gene, in mixed radix: target gene i's look is
    // Index / LookStride(i) % LookCount (TPlanWork::LookIn).
    std::size_t Index = 0;
    std::vector<double> Half;   // per target gene: its expected share given the look
    std::vector<double> Most;   // per target gene: the largest share it can have
    std::vector<double> Raise;  // per target gene: max P(look | a, b) / P(look)
    double HoldbackChance = 0;  // at least one of this look and one sex
};

struct TPairWork {
    std::size_t Female = 0;  // index into the collection
    std::size_t Male = 0;
    std::vector<TPairGene> Genes;
    std::vector<TLook> Looks;
};

// A pair of one family is its own class; the pairs of a female of one kind
// and a male of another from different families share one class.
struct TPairClass {
    TPairWork Work;            // Female, Male: the pair, or any of the class
    std::ptrdiff_t Kind = -1;  // a shared class: the female's kind
    std::ptrdiff_t MaleKind = -1;
    std::size_t Members = 1;
    TFraction Chance;
    double AtLeastOne = 0;
};

// A joint of this many animals from the family chances, which reckon the
// target gene through the same model: one of another size is a fault.
inline std::vector<TFraction> ChancesOf(TJoint&& joint, const TTargetGene& gene, int animals)
{
    std::size_t size = 1;
    for (int a = 0; a < animals; ++a) {
        size *= static_cast<std::size_t>(gene.Genotypes);
    }
    if (joint.Chances.size() != size) {
        throw std::logic_error("a joint of " + std::to_string(joint.Genotypes) + " genotypes for a target gene of " +
                               std::to_string(gene.Genotypes));
    }
    return std::move(joint.Chances);
}

// Best first; ties: the holdback's chance, then a fixed order of names and looks.
struct TRankedPlan {
    THoldbackPlan Plan;
    std::string FemaleName, MaleName, PartnerName;
};

// The top plans, kMaxPlans at most; the per-egg chance a plan must beat and
// the plan chance a new one must reach.
class TTopPlans {
public:
    explicit TTopPlans(TFraction floor);
    [[nodiscard]] double PerEggFloor() const { return floorDouble_; }
    // The least plan chance worth reckoning exactly.
    [[nodiscard]] double Threshold() const;
    // Whether the plan entered the top plans.
    bool Offer(TRankedPlan plan);
    [[nodiscard]] std::vector<THoldbackPlan> Plans() const;

private:
    TFraction floor_;
    double floorDouble_;
    std::vector<TRankedPlan> plans_;
};

// Per gene the joint of dam, sire and partner: [(d * n + s) * n + p].
using TTrio = std::vector<TTrioCells>;

class TPlanWork {
public:
    TPlanWork(const TCollection& collection, const TFamilyChances& chances, const TTarget& target, int clutch,
              const std::stop_token& stop, const TPlanProgress& progress);
    [[nodiscard]] TPlanResult Run(std::size_t pairingLimit);

private:
    // plan_animals.cpp
    void CheckStop() const;
    void Step();  // one pairing (or pair class) scored
    void ReadAnimals();
    void FindKinds();
    [[nodiscard]] bool Related(std::size_t x, std::size_t y) const { return familyOf_[x] == familyOf_[y]; }
    // The animal's law of genotypes for target gene g, from the family.
    [[nodiscard]] TLaw Law(std::size_t i, std::size_t g) const;
    // Its genotype is certain: it is independent of everyone else.
    [[nodiscard]] bool Certain(std::size_t i, std::size_t g) const;
    [[nodiscard]] bool ExactOwn(std::size_t i) const;
    [[nodiscard]] bool Hopeless(std::size_t f, std::size_t m) const;
    [[nodiscard]] bool Asked(std::size_t f, std::size_t m, std::size_t i) const;

    // pair_classes.cpp
    void BatchSibs();
    void Batch(std::size_t one, const std::vector<std::size_t>& others, bool oneIsFemale);
    [[nodiscard]] std::size_t ClassCount() const;
    void AddClasses();
    void AddClass(std::size_t f, std::size_t m, std::ptrdiff_t kind, std::ptrdiff_t maleKind, std::size_t members);
    // The pairs of a class in the order of their names; visit returns false
    // to stop. A shared class's pairs differ only in their names, so a visit
    // that finds a pair ranked too low stops there.
    void ForPairs(const TPairClass& pair, const std::function<bool(std::size_t, std::size_t)>& visit) const;
    void RankPairings(std::size_t pairingLimit, TPlanResult& result) const;

    // sibling_plans.cpp
    void DropHopelessPairs();
    void FindLooks();
    [[nodiscard]] TRankedPlan PlanOf(std::size_t f, std::size_t m, const TLook& look, TSex sex) const;
    // Whether a plan of this per-egg estimate and holdback chance can enter.
    [[nodiscard]] bool Worth(double perEgg, double holdback, double slack) const;
    [[nodiscard]] bool MeetsTarget(const TLook& look) const;
    // Its look of target gene i.
    [[nodiscard]] int LookIn(const TLook& look, std::size_t i) const;
    // The looks of the target's loci a holdback of that look has (none for
    // a normal one).
    [[nodiscard]] TLooks LooksOf(const TLook& look) const;
    void PlanSiblings(const TPairClass& cls, const TLook& male, const TLook& female);

    // partner_plans.cpp
    struct TCandidate {
        double Bound;
        std::uint32_t Pair;
        std::uint32_t Kind;  // the partner's
    };
    struct TLookPlan {
        const TLook* Look = nullptr;
        TFraction Chance;
        double PlanChance = 0.0;
    };
    [[nodiscard]] std::vector<TCandidate> Candidates() const;
    [[nodiscard]] TTrio TrioOfParent(const TPairWork& pair, bool dam) const;
    void TrioApart(const TPairWork& pair, std::size_t partner, std::size_t i, TTrio& trio) const;
    [[nodiscard]] std::optional<TTrio> TrioInFamily(const TPairWork& pair, std::size_t partner);
    [[nodiscard]] std::optional<TTrio> TrioWithOne(std::size_t relative, bool relativeIsDam, std::size_t other,
                                                   std::size_t partner);
    [[nodiscard]] bool CertainAll(std::size_t partner) const;
    [[nodiscard]] std::vector<TTrioWeights> WeightsOf(const TTrio& trio) const;
    [[nodiscard]] std::vector<TLookPlan> LookPlans(const TPairWork& pair, const TTrio& trio) const;
    [[nodiscard]] std::vector<TLookPlan> LookPlansApart(const TPairWork& pair, std::size_t partner) const;
    // screen: the trio as doubles for the screen; exact: the trio, asked
    // only for a look that passes it.
    [[nodiscard]] std::vector<TLookPlan> LookPlans(const TPairWork& pair, const std::vector<TTrioWeights>& screen,
                                                   const std::function<const TTrio&()>& exact) const;
    bool Offer(const std::vector<TLookPlan>& found, std::size_t f, std::size_t m, std::size_t partner);
    void PlanPartners(const TCandidate& candidate);

    const TCollection& collection_;
    const TFamilyChances& chances_;
    const std::vector<TAnimal>& animals_;
    int clutch_;
    const std::stop_token& stop_;
    const TPlanProgress& progress_;
    std::size_t done_ = 0;
    std::size_t total_ = 0;
    std::size_t reported_ = 0;  // thousandths of total_ last told

    std::vector<TTargetGene> genes_;
    std::vector<std::size_t> lookStrides_;  // per target gene: the product of the earlier genes' look counts
    std::size_t k_ = 0;
    std::vector<std::size_t> females_, males_;
    std::set<std::string> notReckoned_;
    // Each kept animal's own chances for the target genes: the bounds'
    // numbers, and its law of genotypes when its family is reckoned exactly.
    std::vector<std::vector<std::optional<TMarginal>>> marginal_;
    std::vector<std::vector<TGeneAnswer>> own_;
    // [animal][target gene]: its own law of genotypes (empty when its family
    // gives no exact answer).
    std::vector<std::vector<TLaw>> law_;
    std::vector<std::size_t> familyOf_;
    // Animals alike to the planner: the same sex, looks and own chances for
    // the target genes. Two of them in different families are
    // interchangeable in any pairing with animals of neither family, so such
    // pairings are reckoned once per kind of animal, not once per animal.
    std::vector<std::vector<std::size_t>> kinds_;  // members, by name
    // The kept animals of each family, for the pairs within it.
    std::map<std::size_t, std::pair<std::vector<std::size_t>, std::vector<std::size_t>>> byFamily_;
    // Pair joints had from a batch of full sibs: [female, male, gene].
    std::map<std::tuple<std::size_t, std::size_t, std::size_t>, TPairCells> batched_;
    std::vector<TPairClass> pairs_;
    std::optional<TTopPlans> top_;
};

}  // namespace clutchcast::planning

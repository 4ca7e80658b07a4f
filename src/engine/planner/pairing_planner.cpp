#include "engine/planner/pairing_planner.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <tuple>
#include <utility>

#include "engine/family/id_index.h"
#include "engine/genetics/gene_model.h"
#include "engine/words/trait_words.h"

namespace clutchcast {

namespace {

constexpr int kCopies = kGenotypeCount;  // 0, 1 or 2 copies
constexpr std::size_t kCells = kCopies * kCopies;

// Bounds are doubles of exact values; a little slack keeps rounding from
// dropping a candidate that ties.
constexpr double kSlack = 1e-9;

bool Kept(const TAnimal& animal)
{
    return animal.Status == TStatus::Active || animal.Status == TStatus::Holdback;
}

// How often dam x sire of these copies make a baby of child copies, out of 4.
int Mendel(int dam, int sire, int child)
{
    return SimpleRecessiveModel().Transmission(dam, sire, child);
}

// Out of 4: a baby of h copies fits the look for the gene (shows: 2 copies).
int LookWeight(int dam, int sire, bool shows)
{
    return shows ? Mendel(dam, sire, 2) : Mendel(dam, sire, 0) + Mendel(dam, sire, 1);
}

// The baby's chance per gene from its parents' copies: must show or carry.
TFraction Meets(bool show, int f, int m)
{
    const TFraction pf(f, 2);
    const TFraction pm(m, 2);
    return show ? pf * pm : TFraction(1) - (TFraction(1) - pf) * (TFraction(1) - pm);
}

double MeetsDouble(bool show, int f, int m)
{
    const double pf = f / 2.0;
    const double pm = m / 2.0;
    return show ? pf * pm : 1.0 - (1.0 - pf) * (1.0 - pm);
}

// Two babies of dam x sire of d and s copies, of the given looks for one gene:
// out of 64 how often they are born so (Both), and how often so and their
// baby meets the target gene (Meets).
struct TSiblingCell {
    int Meets = 0;
    int Both = 0;
};

TSiblingCell SiblingCell(int d, int s, bool maleShows, bool femaleShows, bool show)
{
    TSiblingCell cell;
    for (int h = 0; h < kCopies; ++h) {
        if ((h == 2) != maleShows) {
            continue;
        }
        for (int h2 = 0; h2 < kCopies; ++h2) {
            if ((h2 == 2) != femaleShows) {
                continue;
            }
            const int w = Mendel(d, s, h) * Mendel(d, s, h2);
            cell.Both += w;
            cell.Meets += w * (show ? h * h2 : 4 - (2 - h) * (2 - h2));
        }
    }
    cell.Both *= 4;
    return cell;
}

// A holdback of dam x sire of d and s copies, of the given look for one gene,
// with a partner of c copies: out of 16 how often it is born so (Both), and
// how often so and their baby meets the target gene (Meets).
TSiblingCell PartnerCell(int d, int s, int c, bool shows, bool show)
{
    TSiblingCell cell;
    for (int h = 0; h < kCopies; ++h) {
        if ((h == 2) != shows) {
            continue;
        }
        const int w = Mendel(d, s, h);
        cell.Both += w;
        cell.Meets += w * (show ? h * c : 4 - (2 - h) * (2 - c));
    }
    cell.Both *= 4;
    return cell;
}

// A law for the clutch reckoning from weights over the parents' copies and
// a factor per cell; equal factors merged, so a gene has at most a few points.
TClutchLaw LawOf(const std::array<double, kCells>& weights, const std::array<double, kCells>& factors)
{
    TClutchLaw law;
    for (std::size_t c = 0; c < kCells; ++c) {
        if (weights.at(c) <= 0.0) {
            continue;
        }
        const auto same = std::find_if(law.begin(), law.end(),
                                       [&](const TClutchPoint& point) { return point.Factor == factors.at(c); });
        if (same != law.end()) {
            same->Weight += weights.at(c);
        } else {
            law.push_back({weights.at(c), factors.at(c)});
        }
    }
    return law;
}

struct TTargetGene {
    int Gene = kNoTrait;
    bool Show = false;  // must show; otherwise must carry
};

// A law from points whose weights need not add up to 1: equal factors
// merged, the weights brought to a sum of 1.
TClutchLaw NormalisedLaw(const std::vector<TClutchPoint>& points)
{
    TClutchLaw law;
    double total = 0;
    for (const TClutchPoint& point : points) {
        if (point.Weight <= 0.0) {
            continue;
        }
        total += point.Weight;
        const auto same = std::find_if(law.begin(), law.end(),
                                       [&](const TClutchPoint& other) { return other.Factor == point.Factor; });
        if (same != law.end()) {
            same->Weight += point.Weight;
        } else {
            law.push_back(point);
        }
    }
    for (TClutchPoint& point : law) {
        point.Weight /= total;
    }
    return law;
}

// The most a clutch chance can be for a per-egg chance: 1 - (1 - p)^N is
// concave in p, so averaging over the parents' genotypes never raises it.
double ClutchBound(double perEgg, int clutch)
{
    return 1.0 - std::pow(1.0 - std::clamp(perEgg, 0.0, 1.0), clutch);
}

// One gene's point for two kinds of baby at once: its weight and the factor
// it puts on each kind's per-egg chance.
struct TTwoKindsPoint {
    double Weight = 0;
    double First = 0;
    double Second = 0;
};

// The chance that one clutch holds at least one male of one look and at least
// one female of another, averaged over the parents' copies (per gene a law of
// points, the genes independent). Given the copies a baby is of the first
// kind with p, of the second with q, never both (the sexes differ), so by
// inclusion and exclusion 1 - (1 - p)^N - (1 - q)^N + (1 - p - q)^N.
double BothInClutch(const std::vector<std::vector<TTwoKindsPoint>>& genes, int clutch)
{
    double total = 0;
    const std::function<void(std::size_t, double, double, double)> walk = [&](std::size_t i, double weight, double p,
                                                                              double q) {
        if (i == genes.size()) {
            total += weight * (1.0 - std::pow(1.0 - p, clutch) - std::pow(1.0 - q, clutch) +
                               std::pow(std::max(0.0, 1.0 - p - q), clutch));
            return;
        }
        for (const TTwoKindsPoint& point : genes[i]) {
            walk(i + 1, weight * point.Weight, p * point.First, q * point.Second);
        }
    };
    walk(0, 1.0, 0.5, 0.5);  // a male, a female
    return total;
}

std::vector<TTargetGene> GenesOf(const TTarget& target)
{
    std::vector<TTargetGene> genes;
    for (int g = 0; g < kGeneCount; ++g) {
        if (target.Shows.Contains(static_cast<unsigned>(g))) {
            genes.push_back({g, true});
        } else if (target.Carries.Contains(static_cast<unsigned>(g))) {
            genes.push_back({g, false});
        }
    }
    return genes;
}

// One animal as far as one target gene goes: the most copies it can have and
// its expected share of the mutant allele, from its own chance.
struct TMarginal {
    int MaxCopies = 0;
    double Half = 0;  // E[copies / 2]
};

// One gene of a first pairing A x B: the pair joint, exact and as doubles.
struct TPairGene {
    std::array<TFraction, kCells> Joint;
    std::array<double, kCells> Weight{};
};

// The first pairing's holdback of one look, for all target genes.
struct TLook {
    TTraitSet Shows;             // target genes it shows
    std::vector<double> Half;    // per target gene: E[h/2 | look]
    std::vector<int> MaxCopies;  // per target gene
    std::vector<double> Raise;   // per target gene: max P(look | a, b) / P(look)
    double HoldbackChance = 0;   // at least one of this look and one sex
};

struct TPairWork {
    std::size_t Female = 0;  // index into the collection
    std::size_t Male = 0;
    std::vector<TPairGene> Genes;
    std::vector<TLook> Looks;
};

bool ShowsIn(const TLook& look, const TTargetGene& gene)
{
    return look.Shows.Contains(static_cast<unsigned>(gene.Gene));
}

// A holdback that shows every gene of the target is itself a target baby:
// no second generation is needed.
bool MeetsTarget(const TLook& look, const std::vector<TTargetGene>& genes)
{
    return std::all_of(genes.begin(), genes.end(), [&look](const TTargetGene& gene) { return ShowsIn(look, gene); });
}

// Best first; ties: the holdback's chance, then a fixed order of names and looks.
struct TRankedPlan {
    THoldbackPlan Plan;
    std::string FemaleName, MaleName, PartnerName;
};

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

// The top plans, kMaxPlans at most; the per-egg chance a plan must beat and
// the plan chance a new one must reach.
class TTopPlans {
public:
    explicit TTopPlans(TFraction floor) : floor_(std::move(floor)), floorDouble_(floor_.ToDouble()) { }
    [[nodiscard]] double PerEggFloor() const { return floorDouble_; }
    // The least plan chance worth reckoning exactly.
    [[nodiscard]] double Threshold() const { return plans_.size() < kMaxPlans ? 0.0 : plans_.back().Plan.PlanChance; }
    // Whether the plan entered the top plans.
    bool Offer(TRankedPlan plan)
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
    [[nodiscard]] std::vector<THoldbackPlan> Plans() const
    {
        std::vector<THoldbackPlan> plans;
        plans.reserve(plans_.size());
        for (const auto& plan : plans_) {
            plans.push_back(plan.Plan);
        }
        return plans;
    }

private:
    TFraction floor_;
    double floorDouble_;
    std::vector<TRankedPlan> plans_;
};

}  // namespace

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
                         int clutch, const std::stop_token& stop, std::size_t pairingLimit)
{
    CheckClutchSize(clutch);
    const auto checkStop = [&stop] {
        if (stop.stop_requested()) {
            throw TPlanningStopped();
        }
    };
    checkStop();
    const std::vector<TTargetGene> genes = GenesOf(target);
    const std::size_t k = genes.size();
    const auto& animals = collection.Animals;
    std::vector<std::size_t> females;
    std::vector<std::size_t> males;
    for (std::size_t i = 0; i < animals.size(); ++i) {
        if (Kept(animals[i])) {
            if (animals[i].Sex == TSex::Female) {
                females.push_back(i);
            } else if (animals[i].Sex == TSex::Male) {
                males.push_back(i);
            }
        }
    }
    const auto byName = [&animals](std::size_t x, std::size_t y) { return animals[x].Name < animals[y].Name; };
    TPlanResult result;
    std::set<std::string> notReckoned;

    // Each kept animal's own chances for the target genes: the bounds' numbers,
    // and its law of copies when its family is reckoned exactly.
    std::vector<std::vector<std::optional<TMarginal>>> marginal(animals.size());
    std::vector<std::vector<TGeneAnswer>> own(animals.size());
    std::vector<std::size_t> familyOf(animals.size(), 0);
    for (const std::vector<std::size_t>* side : {&females, &males}) {
        for (const std::size_t i : *side) {
            familyOf[i] = chances.FamilyOf(animals[i].Id);
            for (const TTargetGene& gene : genes) {
                const bool shows = animals[i].Looks.Contains(static_cast<unsigned>(gene.Gene));
                const TGeneAnswer answer = chances.HetChance(animals[i].Id, gene.Gene);
                std::optional<TMarginal> bound;
                if (shows) {
                    bound = TMarginal{2, 1.0};
                } else if (answer.Kind == TAnswerKind::Exact) {
                    bound = TMarginal{answer.Chance.IsZero() ? 0 : 1, answer.Chance.ToDouble() / 2.0};
                } else {
                    notReckoned.insert(answer.Message);
                }
                marginal[i].push_back(bound);
                own[i].push_back(answer);
            }
        }
    }
    const auto related = [&familyOf](std::size_t x, std::size_t y) { return familyOf[x] == familyOf[y]; };
    // An animal whose copies are certain (it shows the gene, cannot carry it
    // or is a proven het) is independent of everyone else, and so is one of
    // another family: the joint with it is a product, no pair of the family
    // need be reckoned.
    const auto law = [&](std::size_t i, std::size_t g) {
        std::array<TFraction, kCopies> copies{};
        if (animals[i].Looks.Contains(static_cast<unsigned>(genes[g].Gene))) {
            copies.at(2) = 1;
        } else {
            copies.at(1) = own[i][g].Chance;
            copies.at(0) = TFraction(1) - own[i][g].Chance;
        }
        return copies;
    };
    const auto certain = [&](std::size_t i, std::size_t g) {
        return animals[i].Looks.Contains(static_cast<unsigned>(genes[g].Gene)) || own[i][g].Chance.IsZero() ||
               own[i][g].Chance.IsOne();
    };
    const auto exactOwn = [&](std::size_t i) {
        return std::all_of(own[i].begin(), own[i].end(),
                           [](const TGeneAnswer& answer) { return answer.Kind == TAnswerKind::Exact; });
    };

    // Animals alike to the planner: the same sex, looks and own chances for
    // the target genes. Two of them in different families are interchangeable
    // in any pairing with animals of neither family, so such pairings are
    // reckoned once per kind of animal, not once per animal.
    std::map<std::tuple<TSex, std::vector<bool>, std::vector<TFraction>>, std::size_t> kindIndex;
    std::vector<std::vector<std::size_t>> kinds;  // members, by name
    for (const std::vector<std::size_t>* side : {&females, &males}) {
        for (const std::size_t i : *side) {
            if (!exactOwn(i)) {
                continue;
            }
            std::vector<bool> shows;
            std::vector<TFraction> chance;
            for (std::size_t g = 0; g < k; ++g) {
                shows.push_back(animals[i].Looks.Contains(static_cast<unsigned>(genes[g].Gene)));
                chance.push_back(own[i][g].Chance);
            }
            const auto [at, added] = kindIndex.try_emplace({animals[i].Sex, shows, chance}, kinds.size());
            if (added) {
                kinds.emplace_back();
            }
            kinds[at->second].push_back(i);
        }
    }
    for (auto& members : kinds) {
        std::sort(members.begin(), members.end(), byName);
    }

    // A pair whose joint must be asked of the family for gene i: of one
    // family, both reckoned, neither certain, and the pair not hopeless.
    const auto asked = [&](std::size_t f, std::size_t m, std::size_t i) {
        if (!related(f, m)) {
            return false;
        }
        for (std::size_t j = 0; j < k; ++j) {
            if (own[f][j].Kind != TAnswerKind::Exact || own[m][j].Kind != TAnswerKind::Exact ||
                (genes[j].Show && marginal[f][j]->MaxCopies == 0 && marginal[m][j]->MaxCopies == 0)) {
                return false;
            }
        }
        return !certain(f, i) && !certain(m, i);
    };
    // The kept animals of each family, for the pairs within it.
    std::map<std::size_t, std::pair<std::vector<std::size_t>, std::vector<std::size_t>>> byFamily;
    for (const std::size_t f : females) {
        byFamily[familyOf[f]].first.push_back(f);
    }
    for (const std::size_t m : males) {
        byFamily[familyOf[m]].second.push_back(m);
    }
    // Full sibs share their parents' place in the family's tree, so one joint
    // of an animal with a few sibs of the other sex costs about what one pair
    // does; each pair joint is its sum over the other sibs. A batch the family
    // cannot reckon is left to the pairs one by one.
    constexpr std::size_t kBatch = 4;
    std::map<std::tuple<std::size_t, std::size_t, std::size_t>, std::array<TFraction, kCells>> batched;
    // One animal with its sibs of the other sex: brothers of a female, then
    // sisters of a male whose pairs no brother batch covered.
    const auto batch = [&](std::size_t one, const std::vector<std::size_t>& others, bool oneIsFemale) {
        for (std::size_t i = 0; i < k; ++i) {
            std::map<std::pair<TAnimalId, TAnimalId>, std::vector<std::size_t>> sibships;
            for (const std::size_t other : others) {
                const std::size_t f = oneIsFemale ? one : other;
                const std::size_t m = oneIsFemale ? other : one;
                if (animals[other].Dam && animals[other].Sire && asked(f, m, i) && !batched.contains({f, m, i})) {
                    sibships[{*animals[other].Dam, *animals[other].Sire}].push_back(other);
                }
            }
            for (const auto& [parents, sibship] : sibships) {
                for (std::size_t first = 0; first + 1 < sibship.size(); first += kBatch) {
                    const std::size_t count = std::min(kBatch, sibship.size() - first);
                    std::vector<TAnimalId> ids = {animals[one].Id};
                    for (std::size_t b = 0; b < count; ++b) {
                        ids.push_back(animals[sibship[first + b]].Id);
                    }
                    const std::vector<TJoint> joints =
                        chances.PairJointsWith(animals[one].Id, {ids.begin() + 1, ids.end()}, genes[i].Gene);
                    for (std::size_t b = 0; b < count; ++b) {
                        if (joints[b].Kind != TAnswerKind::Exact) {
                            continue;
                        }
                        std::array<TFraction, kCells> pairJoint{};
                        for (std::size_t x = 0; x < kCopies; ++x) {
                            for (std::size_t y = 0; y < kCopies; ++y) {
                                // [one][other] to [female][male]
                                pairJoint.at(oneIsFemale ? x * kCopies + y : y * kCopies + x) =
                                    joints[b].Chances[x * kCopies + y];
                            }
                        }
                        const std::size_t other = sibship[first + b];
                        batched.emplace(oneIsFemale ? std::make_tuple(one, other, i) : std::make_tuple(other, one, i),
                                        std::move(pairJoint));
                    }
                }
            }
        }
    };
    for (const auto& [family, sides] : byFamily) {
        for (const std::size_t f : sides.first) {
            checkStop();
            batch(f, sides.second, true);
        }
        for (const std::size_t m : sides.second) {
            checkStop();
            batch(m, sides.first, false);
        }
    }

    // The first pairings: one pair joint per gene gives the direct chance,
    // the holdbacks' looks and the sibling plans. A pair of one family is
    // its own class; the pairs of a female of one kind and a male of another
    // from different families share one class.
    struct TPairClass {
        TPairWork Work;            // Female, Male: the pair, or any of the class
        std::ptrdiff_t Kind = -1;  // a shared class: the female's kind
        std::ptrdiff_t MaleKind = -1;
        std::size_t Members = 1;
        TFraction Chance;
        double AtLeastOne = 0;
    };
    std::vector<TPairClass> pairs;
    // Reserved whole: a class is costly to copy when the vector grows.
    std::size_t classCount = kinds.size() * kinds.size();
    for (const auto& [family, sides] : byFamily) {
        classCount += sides.first.size() * sides.second.size();
    }
    pairs.reserve(classCount);
    const auto addClass = [&](std::size_t f, std::size_t m, std::ptrdiff_t kind, std::ptrdiff_t maleKind,
                              std::size_t members) {
        // A family that cannot be reckoned leaves the pair out, as its
        // pair joint would say.
        bool exact = true;
        for (std::size_t i = 0; i < k && exact; ++i) {
            for (const std::size_t parent : {f, m}) {
                if (own[parent][i].Kind != TAnswerKind::Exact) {
                    notReckoned.insert(own[parent][i].Message);
                    exact = false;
                    break;
                }
            }
        }
        if (!exact) {
            return;
        }
        // A pair none of whose animals can carry a gene the baby must
        // show gives no baby and no holdback that helps.
        for (std::size_t i = 0; i < k; ++i) {
            if (genes[i].Show && marginal[f][i]->MaxCopies == 0 && marginal[m][i]->MaxCopies == 0) {
                return;
            }
        }
        TPairClass pair{TPairWork{f, m, {}, {}}, kind, maleKind, members, 1, 0};
        for (std::size_t i = 0; i < k; ++i) {
            TPairGene pairGene;
            if (certain(f, i) || certain(m, i) || !related(f, m)) {
                const auto dam = law(f, i);
                const auto sire = law(m, i);
                for (std::size_t c = 0; c < kCells; ++c) {
                    pairGene.Joint.at(c) = dam.at(c / kCopies) * sire.at(c % kCopies);
                }
            } else if (const auto known = batched.find({f, m, i}); known != batched.end()) {
                pairGene.Joint = known->second;
            } else {
                const TJoint joint = chances.PairJoint(animals[f].Id, animals[m].Id, genes[i].Gene);
                if (joint.Kind != TAnswerKind::Exact) {
                    notReckoned.insert(joint.Message);
                    return;
                }
                std::copy(joint.Chances.begin(), joint.Chances.end(), pairGene.Joint.begin());
            }
            for (std::size_t c = 0; c < kCells; ++c) {
                pairGene.Weight.at(c) = pairGene.Joint.at(c).ToDouble();
            }
            pair.Work.Genes.push_back(std::move(pairGene));
        }
        std::vector<TClutchLaw> laws;
        for (std::size_t i = 0; i < k; ++i) {
            TFraction perGene;
            std::array<double, kCells> factors{};
            for (int d = 0; d < kCopies; ++d) {
                for (int s = 0; s < kCopies; ++s) {
                    const auto c =
                        static_cast<std::size_t>(d) * static_cast<std::size_t>(kCopies) + static_cast<std::size_t>(s);
                    factors.at(c) = MeetsDouble(genes[i].Show, d, s);
                    if (!pair.Work.Genes[i].Joint.at(c).IsZero()) {
                        perGene += pair.Work.Genes[i].Joint.at(c) * Meets(genes[i].Show, d, s);
                    }
                }
            }
            pair.Chance *= perGene;
            laws.push_back(LawOf(pair.Work.Genes[i].Weight, factors));
        }
        pair.AtLeastOne = AtLeastOneInClutch(laws, clutch);
        pairs.push_back(std::move(pair));
    };
    for (const auto& [family, sides] : byFamily) {
        for (const std::size_t f : sides.first) {
            checkStop();
            for (const std::size_t m : sides.second) {
                addClass(f, m, -1, -1, 1);
            }
        }
    }
    for (std::size_t kf = 0; kf < kinds.size(); ++kf) {
        if (animals[kinds[kf].front()].Sex != TSex::Female) {
            continue;
        }
        for (std::size_t km = 0; km < kinds.size(); ++km) {
            checkStop();
            if (animals[kinds[km].front()].Sex != TSex::Male) {
                continue;
            }
            std::map<std::size_t, std::size_t> maleFamilies;
            for (const std::size_t m : kinds[km]) {
                ++maleFamilies[familyOf[m]];
            }
            std::size_t members = 0;
            std::size_t firstFemale = 0;
            std::size_t firstMale = 0;
            for (const std::size_t f : kinds[kf]) {
                const auto same = maleFamilies.find(familyOf[f]);
                const std::size_t others = kinds[km].size() - (same == maleFamilies.end() ? 0 : same->second);
                if (others > 0 && members == 0) {
                    firstFemale = f;
                    firstMale = *std::find_if(kinds[km].begin(), kinds[km].end(),
                                              [&](std::size_t m) { return !related(f, m); });
                }
                members += others;
            }
            if (members > 0) {
                addClass(firstFemale, firstMale, static_cast<std::ptrdiff_t>(kf), static_cast<std::ptrdiff_t>(km),
                         members);
            }
        }
    }
    // The pairs of a class in the order of their names; visit returns false
    // to stop. A shared class's pairs differ only in their names, so a visit
    // that finds a pair ranked too low stops there.
    const auto forPairs = [&](const TPairClass& pair, const std::function<bool(std::size_t, std::size_t)>& visit) {
        if (pair.Kind < 0) {
            visit(pair.Work.Female, pair.Work.Male);
            return;
        }
        for (const std::size_t f : kinds[static_cast<std::size_t>(pair.Kind)]) {
            for (const std::size_t m : kinds[static_cast<std::size_t>(pair.MaleKind)]) {
                if (!related(f, m) && !visit(f, m)) {
                    return;
                }
            }
        }
    };

    // The direct pairings: by chance per egg, then at least one, then names;
    // only the best pairingLimit kept (0: all), the rest counted.
    struct TRow {
        std::uint32_t Class;
        std::uint32_t Female;
        std::uint32_t Male;
    };
    const auto rowFirst = [&](const TRow& x, const TRow& y) {
        const TPairClass& a = pairs[x.Class];
        const TPairClass& b = pairs[y.Class];
        if (x.Class != y.Class && a.Chance != b.Chance) {
            return a.Chance > b.Chance;
        }
        if (a.AtLeastOne != b.AtLeastOne) {
            return a.AtLeastOne > b.AtLeastOne;
        }
        return std::tie(animals[x.Female].Name, animals[x.Male].Name) <
               std::tie(animals[y.Female].Name, animals[y.Male].Name);
    };
    std::vector<TRow> rows;
    std::size_t pairingCount = 0;
    for (std::size_t p = 0; p < pairs.size(); ++p) {
        checkStop();
        if (pairs[p].Chance.IsZero()) {
            continue;
        }
        pairingCount += pairs[p].Members;
        forPairs(pairs[p], [&](std::size_t f, std::size_t m) {
            const TRow row{static_cast<std::uint32_t>(p), static_cast<std::uint32_t>(f), static_cast<std::uint32_t>(m)};
            if (pairingLimit == 0 || rows.size() < pairingLimit) {
                rows.push_back(row);
                std::push_heap(rows.begin(), rows.end(), rowFirst);
                return true;
            }
            if (!rowFirst(row, rows.front())) {
                return false;
            }
            std::pop_heap(rows.begin(), rows.end(), rowFirst);
            rows.back() = row;
            std::push_heap(rows.begin(), rows.end(), rowFirst);
            return true;
        });
    }
    std::sort(rows.begin(), rows.end(), rowFirst);
    for (const TRow& row : rows) {
        result.Pairings.push_back(
            {animals[row.Female].Id, animals[row.Male].Id, pairs[row.Class].Chance, pairs[row.Class].AtLeastOne});
    }
    result.PairingCount = pairingCount;
    TTopPlans top(result.Pairings.empty() ? TFraction(0) : result.Pairings.front().Chance);

    // A pair of which neither animal can carry a gene the baby must show
    // cannot give a holdback that helps.
    std::erase_if(pairs, [&](const TPairClass& pair) {
        for (std::size_t i = 0; i < k; ++i) {
            if (!genes[i].Show) {
                continue;
            }
            bool carrier = false;
            for (std::size_t c = 1; c < kCells; ++c) {
                carrier = carrier || pair.Work.Genes[i].Weight.at(c) > 0.0;
            }
            if (!carrier) {
                return true;
            }
        }
        return false;
    });

    // The holdbacks' looks of every pair.
    const std::size_t lookCount = std::size_t{1} << k;
    for (TPairClass& cls : pairs) {
        checkStop();
        TPairWork& pair = cls.Work;
        for (std::size_t mask = 0; mask < lookCount; ++mask) {
            TLook look;
            std::vector<TClutchLaw> laws;
            bool possible = true;
            for (std::size_t i = 0; i < k && possible; ++i) {
                const bool shows = ((mask >> i) & 1U) != 0U;
                if (shows) {
                    look.Shows.Include(static_cast<unsigned>(genes[i].Gene));
                }
                // As doubles: only the bounds read these.
                double chance = 0;
                bool fitsAny = false;
                double half = 0;
                double most = 0;
                int maxCopies = 0;
                std::array<double, kCells> factors{};
                for (int d = 0; d < kCopies; ++d) {
                    for (int s = 0; s < kCopies; ++s) {
                        const auto c = static_cast<std::size_t>(d) * static_cast<std::size_t>(kCopies) +
                                       static_cast<std::size_t>(s);
                        const int fits = LookWeight(d, s, shows);
                        factors.at(c) = fits / 4.0;
                        const TFraction& weight = pair.Genes[i].Joint.at(c);
                        if (weight.IsZero() || fits == 0) {
                            continue;
                        }
                        chance += pair.Genes[i].Weight.at(c) * fits / 4.0;
                        fitsAny = true;
                        most = std::max(most, fits / 4.0);
                        for (int h = 0; h < kCopies; ++h) {
                            if ((h == 2) == shows && Mendel(d, s, h) > 0) {
                                half += pair.Genes[i].Weight.at(c) * Mendel(d, s, h) / 4.0 * h / 2.0;
                                maxCopies = std::max(maxCopies, h);
                            }
                        }
                    }
                }
                if (!fitsAny) {
                    possible = false;
                    break;
                }
                const double p = std::max(chance, std::numeric_limits<double>::min());
                look.Half.push_back(half / p);
                look.MaxCopies.push_back(maxCopies);
                look.Raise.push_back(most / p);
                laws.push_back(LawOf(pair.Genes[i].Weight, factors));
            }
            if (!possible) {
                continue;
            }
            laws.push_back({{1.0, 0.5}});  // the holdback's sex
            look.HoldbackChance = AtLeastOneInClutch(laws, clutch);
            pair.Looks.push_back(std::move(look));
        }
    }

    const auto plan = [&](std::size_t f, std::size_t m, const TLook& look, TSex sex) {
        TRankedPlan ranked;
        ranked.Plan.Female = animals[f].Id;
        ranked.Plan.Male = animals[m].Id;
        ranked.Plan.HoldbackSex = sex;
        ranked.Plan.HoldbackLooks = look.Shows;
        ranked.Plan.HoldbackChance = look.HoldbackChance;
        ranked.FemaleName = animals[f].Name;
        ranked.MaleName = animals[m].Name;
        return ranked;
    };

    // Sibling plans: a male holdback of one look with a female sibling of
    // another, both babies of the pair joint. A plain double screens out the
    // plans that cannot enter; only the rest are reckoned exactly.
    // Whether a plan of this per-egg estimate and holdback chance can enter.
    const auto worth = [&](double perEgg, double holdback, double slack) {
        return perEgg >= top.PerEggFloor() * (1 - slack) &&
               holdback * ClutchBound(perEgg, clutch) >= top.Threshold() * (1 - slack);
    };
    for (const TPairClass& cls : pairs) {
        checkStop();
        const TPairWork& pair = cls.Work;
        for (const TLook& male : pair.Looks) {
            if (MeetsTarget(male, genes)) {
                continue;
            }
            for (const TLook& female : pair.Looks) {
                if (MeetsTarget(female, genes)) {
                    continue;
                }
                std::vector<std::array<TSiblingCell, kCells>> cells(k);
                double estimate = 1;
                for (std::size_t i = 0; i < k; ++i) {
                    double num = 0;
                    double den = 0;
                    for (std::size_t c = 0; c < kCells; ++c) {
                        cells[i].at(c) = SiblingCell(static_cast<int>(c) / kCopies, static_cast<int>(c) % kCopies,
                                                     ShowsIn(male, genes[i]), ShowsIn(female, genes[i]), genes[i].Show);
                        num += pair.Genes[i].Weight.at(c) * cells[i].at(c).Meets;
                        den += pair.Genes[i].Weight.at(c) * cells[i].at(c).Both;
                    }
                    estimate *= den > 0 ? num / den : 0.0;
                }
                if (!worth(estimate, std::min(male.HoldbackChance, female.HoldbackChance), 2 * kSlack)) {
                    continue;
                }
                TFraction chance = 1;
                for (std::size_t i = 0; i < k && !chance.IsZero(); ++i) {
                    TFraction num;
                    TFraction den;
                    for (std::size_t c = 0; c < kCells; ++c) {
                        const TFraction& weight = pair.Genes[i].Joint.at(c);
                        if (!weight.IsZero()) {
                            num += weight * TFraction(cells[i].at(c).Meets);
                            den += weight * TFraction(cells[i].at(c).Both);
                        }
                    }
                    chance *= den.IsZero() ? TFraction(0) : num / den;
                }
                if (chance.IsZero() ||
                    !worth(chance.ToDouble(), std::min(male.HoldbackChance, female.HoldbackChance), kSlack)) {
                    continue;
                }
                // Both siblings from one clutch, then a target baby from theirs.
                std::vector<std::vector<TTwoKindsPoint>> both(k);
                std::vector<TClutchLaw> second;
                for (std::size_t i = 0; i < k; ++i) {
                    std::vector<TClutchPoint> points;
                    for (std::size_t c = 0; c < kCells; ++c) {
                        const double weight = pair.Genes[i].Weight.at(c);
                        if (weight <= 0.0) {
                            continue;
                        }
                        const int d = static_cast<int>(c) / kCopies;
                        const int s = static_cast<int>(c) % kCopies;
                        const double first = LookWeight(d, s, ShowsIn(male, genes[i])) / 4.0;
                        const double other = LookWeight(d, s, ShowsIn(female, genes[i])) / 4.0;
                        const auto same =
                            std::find_if(both[i].begin(), both[i].end(), [&](const TTwoKindsPoint& point) {
                                return point.First == first && point.Second == other;
                            });
                        if (same != both[i].end()) {
                            same->Weight += weight;
                        } else {
                            both[i].push_back({weight, first, other});
                        }
                        for (int h = 0; h < kCopies; ++h) {
                            for (int h2 = 0; h2 < kCopies; ++h2) {
                                if ((h == 2) == ShowsIn(male, genes[i]) && (h2 == 2) == ShowsIn(female, genes[i])) {
                                    points.push_back({weight * Mendel(d, s, h) * Mendel(d, s, h2),
                                                      MeetsDouble(genes[i].Show, h, h2)});
                                }
                            }
                        }
                    }
                    second.push_back(NormalisedLaw(points));
                }
                const double holdbackChance = BothInClutch(both, clutch);
                const double planChance = holdbackChance * AtLeastOneInClutch(second, clutch);
                forPairs(cls, [&](std::size_t f, std::size_t m) {
                    TRankedPlan ranked = plan(f, m, male, TSex::Male);
                    ranked.Plan.PartnerLooks = female.Shows;
                    ranked.Plan.Chance = chance;
                    ranked.Plan.HoldbackChance = holdbackChance;
                    ranked.Plan.PlanChance = planChance;
                    return top.Offer(std::move(ranked));
                });
            }
        }
    }

    // Partners from the collection: bound every (pair, kind of partner), the
    // bound being the same for all animals of a kind, then reckon exactly by
    // falling bound.
    struct TCandidate {
        double Bound;
        std::uint32_t Pair;
        std::uint32_t Kind;  // the partner's
    };
    std::vector<TCandidate> candidates;
    for (std::size_t p = 0; p < pairs.size(); ++p) {
        checkStop();
        const TPairWork& pair = pairs[p].Work;
        for (std::size_t q = 0; q < kinds.size(); ++q) {
            const std::size_t c = kinds[q].front();
            double best = 0;
            for (const TLook& look : pair.Looks) {
                if (MeetsTarget(look, genes)) {
                    continue;
                }
                double bound = 1;
                for (std::size_t i = 0; i < k && bound > 0; ++i) {
                    const TMarginal& partner = *marginal[c][i];
                    const double partnerHalf = std::min(partner.MaxCopies / 2.0, partner.Half * look.Raise[i]);
                    if (genes[i].Show) {
                        bound *=
                            std::min(partner.MaxCopies / 2.0 * look.Half[i], look.MaxCopies[i] / 2.0 * partnerHalf);
                    } else {
                        bound *= std::min(1.0, look.Half[i] + partnerHalf);
                    }
                }
                if (bound > 0 && bound >= top.PerEggFloor() * (1 - kSlack)) {
                    best = std::max(best, look.HoldbackChance * ClutchBound(bound, clutch));
                }
            }
            if (best > 0 && best >= top.Threshold() * (1 - kSlack)) {
                candidates.push_back({best, static_cast<std::uint32_t>(p), static_cast<std::uint32_t>(q)});
            }
        }
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const TCandidate& x, const TCandidate& y) { return x.Bound > y.Bound; });

    // Per gene the joint of dam, sire and partner: [d][s][p].
    using TTrio = std::vector<std::array<TFraction, kCells * kCopies>>;
    // The partner is the pair's dam or sire.
    const auto trioOfParent = [&](const TPairWork& pair, bool dam) {
        TTrio trio(k);
        for (std::size_t i = 0; i < k; ++i) {
            for (std::size_t c = 0; c < kCells; ++c) {
                const std::size_t copies = dam ? c / kCopies : c % kCopies;
                trio[i].at(c * kCopies + copies) = pair.Genes[i].Joint.at(c);
            }
        }
        return trio;
    };
    // The partner is independent of the pair: a product.
    const auto trioApart = [&](const TPairWork& pair, std::size_t partner, std::size_t i, TTrio& trio) {
        const auto copies = law(partner, i);
        for (std::size_t cell = 0; cell < kCells * kCopies; ++cell) {
            trio[i].at(cell) = pair.Genes[i].Joint.at(cell / kCopies) * copies.at(cell % kCopies);
        }
    };
    // The partner is of the family of a pair of one family.
    const auto trioInFamily = [&](const TPairWork& pair, std::size_t partner) -> std::optional<TTrio> {
        TTrio trio(k);
        for (std::size_t i = 0; i < k; ++i) {
            if (certain(partner, i)) {
                trioApart(pair, partner, i, trio);
                continue;
            }
            const TJoint joint =
                chances.Joint({animals[pair.Female].Id, animals[pair.Male].Id, animals[partner].Id}, genes[i].Gene);
            if (joint.Kind != TAnswerKind::Exact) {
                notReckoned.insert(joint.Message);
                return std::nullopt;
            }
            std::copy(joint.Chances.begin(), joint.Chances.end(), trio[i].begin());
        }
        return trio;
    };
    // The partner is of the family of one animal of the pair only: the joint
    // of the two times the other's own law.
    const auto trioWithOne = [&](std::size_t relative, bool relativeIsDam, std::size_t other,
                                 std::size_t partner) -> std::optional<TTrio> {
        TTrio trio(k);
        for (std::size_t i = 0; i < k; ++i) {
            std::array<TFraction, kCells> joint{};  // [relative][partner]
            if (certain(partner, i) || certain(relative, i)) {
                const auto one = law(relative, i);
                const auto two = law(partner, i);
                for (std::size_t c = 0; c < kCells; ++c) {
                    joint.at(c) = one.at(c / kCopies) * two.at(c % kCopies);
                }
            } else {
                const TJoint pairJoint = chances.PairJoint(animals[relative].Id, animals[partner].Id, genes[i].Gene);
                if (pairJoint.Kind != TAnswerKind::Exact) {
                    notReckoned.insert(pairJoint.Message);
                    return std::nullopt;
                }
                std::copy(pairJoint.Chances.begin(), pairJoint.Chances.end(), joint.begin());
            }
            const auto otherLaw = law(other, i);
            for (std::size_t d = 0; d < kCopies; ++d) {
                for (std::size_t s = 0; s < kCopies; ++s) {
                    for (std::size_t p = 0; p < kCopies; ++p) {
                        trio[i].at((d * kCopies + s) * kCopies + p) = relativeIsDam
                                                                          ? joint.at(d * kCopies + p) * otherLaw.at(s)
                                                                          : joint.at(s * kCopies + p) * otherLaw.at(d);
                    }
                }
            }
        }
        return trio;
    };

    // The plans of a pair and a partner from their trio, one per look of the
    // holdback that can enter.
    struct TLookPlan {
        const TLook* Look;
        TFraction Chance;
        double PlanChance;
    };
    const auto lookPlans = [&](const TPairWork& pair, const TTrio& trio) {
        std::vector<TLookPlan> found;
        std::vector<std::array<double, kCells * kCopies>> trioWeight(k);
        for (std::size_t i = 0; i < k; ++i) {
            for (std::size_t cell = 0; cell < kCells * kCopies; ++cell) {
                trioWeight[i].at(cell) = trio[i].at(cell).ToDouble();
            }
        }
        for (const TLook& look : pair.Looks) {
            if (MeetsTarget(look, genes)) {
                continue;
            }
            std::vector<std::array<TSiblingCell, kCells * kCopies>> cells(k);
            double estimate = 1;
            for (std::size_t i = 0; i < k; ++i) {
                double num = 0;
                double den = 0;
                for (std::size_t cell = 0; cell < kCells * kCopies; ++cell) {
                    cells[i].at(cell) =
                        PartnerCell(static_cast<int>(cell / kCells), static_cast<int>(cell / kCopies % kCopies),
                                    static_cast<int>(cell % kCopies), ShowsIn(look, genes[i]), genes[i].Show);
                    num += trioWeight[i].at(cell) * cells[i].at(cell).Meets;
                    den += trioWeight[i].at(cell) * cells[i].at(cell).Both;
                }
                estimate *= den > 0 ? num / den : 0.0;
            }
            if (!worth(estimate, look.HoldbackChance, 2 * kSlack)) {
                continue;
            }
            TFraction chance = 1;
            for (std::size_t i = 0; i < k && !chance.IsZero(); ++i) {
                TFraction num;
                TFraction den;
                for (std::size_t cell = 0; cell < kCells * kCopies; ++cell) {
                    const TFraction& weight = trio[i].at(cell);
                    if (!weight.IsZero()) {
                        num += weight * TFraction(cells[i].at(cell).Meets);
                        den += weight * TFraction(cells[i].at(cell).Both);
                    }
                }
                chance *= den.IsZero() ? TFraction(0) : num / den;
            }
            if (chance.IsZero() || !worth(chance.ToDouble(), look.HoldbackChance, kSlack)) {
                continue;
            }
            // A target baby from the holdback and the partner, given its look.
            std::vector<TClutchLaw> second;
            for (std::size_t i = 0; i < k; ++i) {
                std::vector<TClutchPoint> points;
                for (std::size_t cell = 0; cell < kCells * kCopies; ++cell) {
                    const double weight = trioWeight[i].at(cell);
                    const int d = static_cast<int>(cell / kCells);
                    const int s = static_cast<int>(cell / kCopies % kCopies);
                    const int c = static_cast<int>(cell % kCopies);
                    for (int h = 0; h < kCopies && weight > 0.0; ++h) {
                        if ((h == 2) == ShowsIn(look, genes[i])) {
                            points.push_back({weight * Mendel(d, s, h), MeetsDouble(genes[i].Show, h, c)});
                        }
                    }
                }
                second.push_back(NormalisedLaw(points));
            }
            found.push_back({&look, chance, look.HoldbackChance * AtLeastOneInClutch(second, clutch)});
        }
        return found;
    };
    // Offers the plans of the pair f x m with partner; whether any entered.
    // Pairs and partners of the same numbers are offered in the order of
    // their names, so the first that enters nothing ends the walk.
    const auto offer = [&](const std::vector<TLookPlan>& found, std::size_t f, std::size_t m, std::size_t partner) {
        bool entered = false;
        const TSex sex = animals[partner].Sex == TSex::Female ? TSex::Male : TSex::Female;
        for (const TLookPlan& one : found) {
            TRankedPlan ranked = plan(f, m, *one.Look, sex);
            ranked.Plan.Partner = animals[partner].Id;
            ranked.PartnerName = animals[partner].Name;
            ranked.Plan.Chance = one.Chance;
            ranked.Plan.PlanChance = one.PlanChance;
            entered = top.Offer(std::move(ranked)) || entered;
        }
        return entered;
    };

    for (const TCandidate& candidate : candidates) {
        if (candidate.Bound < top.Threshold() * (1 - kSlack)) {
            break;
        }
        checkStop();
        const TPairClass& cls = pairs[candidate.Pair];
        const TPairWork& pair = cls.Work;
        const std::vector<std::size_t>& partners = kinds[candidate.Kind];
        const auto apart = [&] {
            TTrio trio(k);
            for (std::size_t i = 0; i < k; ++i) {
                trioApart(pair, partners.front(), i, trio);
            }
            return lookPlans(pair, trio);
        };
        if (cls.Kind < 0) {
            // A pair of one family: each partner of its family on its own,
            // the others alike.
            const std::size_t f = pair.Female;
            const std::size_t m = pair.Male;
            std::optional<std::vector<TLookPlan>> independent;
            bool walking = true;
            for (const std::size_t c : partners) {
                if (c == f || c == m) {
                    offer(lookPlans(pair, trioOfParent(pair, c == f)), f, m, c);
                } else if (related(c, f)) {
                    if (const auto trio = trioInFamily(pair, c)) {
                        offer(lookPlans(pair, *trio), f, m, c);
                    }
                } else if (walking) {
                    if (!independent) {
                        independent = apart();
                    }
                    walking = offer(*independent, f, m, c);
                }
            }
            continue;
        }
        const std::vector<std::size_t>& dams = kinds[static_cast<std::size_t>(cls.Kind)];
        const std::vector<std::size_t>& sires = kinds[static_cast<std::size_t>(cls.MaleKind)];
        // The partner is the dam or the sire: the same numbers for every pair.
        for (const bool dam : {true, false}) {
            if (static_cast<std::ptrdiff_t>(candidate.Kind) == (dam ? cls.Kind : cls.MaleKind)) {
                const auto found = lookPlans(pair, trioOfParent(pair, dam));
                forPairs(cls, [&](std::size_t f, std::size_t m) { return offer(found, f, m, dam ? f : m); });
            }
        }
        // A partner of the dam's family: the same numbers for every sire.
        for (const std::size_t f : dams) {
            checkStop();
            for (const std::size_t c : partners) {
                if (c == f || !related(c, f)) {
                    continue;
                }
                const auto trio = trioWithOne(f, true, sires.front(), c);
                if (!trio) {
                    continue;
                }
                const auto found = lookPlans(pair, *trio);
                for (const std::size_t m : sires) {
                    if (!related(m, f) && !offer(found, f, m, c)) {
                        break;
                    }
                }
            }
        }
        // A partner of the sire's family: the same numbers for every dam.
        for (const std::size_t m : sires) {
            checkStop();
            for (const std::size_t c : partners) {
                if (c == m || !related(c, m)) {
                    continue;
                }
                const auto trio = trioWithOne(m, false, dams.front(), c);
                if (!trio) {
                    continue;
                }
                const auto found = lookPlans(pair, *trio);
                for (const std::size_t f : dams) {
                    if (!related(f, m) && !offer(found, f, m, c)) {
                        break;
                    }
                }
            }
        }
        // A partner of neither family: the same numbers for all. A partner
        // that enters nothing ends its pair, and the first partner of a pair
        // the walk.
        const auto found = apart();
        forPairs(cls, [&](std::size_t f, std::size_t m) {
            bool first = true;
            for (const std::size_t c : partners) {
                if (related(c, f) || related(c, m)) {
                    continue;
                }
                if (!offer(found, f, m, c)) {
                    if (first) {
                        // No partner helps this pair: none helps a later
                        // pair either.
                        return false;
                    }
                    break;
                }
                first = false;
            }
            return true;
        });
    }
    result.Plans = top.Plans();
    result.NotReckoned.assign(notReckoned.begin(), notReckoned.end());
    return result;
}

TProofResult ProveHet(const TCollection& collection, const TFamilyChances& chances, TAnimalId animalId, int gene,
                      int clutch)
{
    CheckClutchSize(clutch);
    const TAnimal* found = FindAnimal(collection.Animals, animalId);
    if (found == nullptr) {
        throw std::invalid_argument("No animal with the id " + std::to_string(animalId));
    }
    const TAnimal& animal = *found;
    const std::string trait(TraitName.at(static_cast<std::size_t>(gene)));
    if (animal.Looks.Contains(static_cast<unsigned>(gene))) {
        throw TPlanningError(animal.Name + " shows " + trait + ": nothing to prove");
    }
    if (animal.Sex == TSex::Unknown) {
        throw TPlanningError(animal.Name + " has no sex recorded: no mate can be chosen");
    }
    const TSex mateSex = animal.Sex == TSex::Female ? TSex::Male : TSex::Female;
    const TGeneAnswer own = chances.HetChance(animal.Id, gene);
    if (own.Kind != TAnswerKind::Exact) {
        throw TPlanningError(own.Message);
    }
    TProofResult result;
    result.Animal = animal.Id;
    result.Gene = gene;
    result.Chance = own.Chance;
    result.Clutch = clutch;
    bool anyMate = false;
    std::vector<std::pair<const TAnimal*, TProofMate>> mates;
    for (const TAnimal& mate : collection.Animals) {
        if (!Kept(mate) || mate.Sex != mateSex) {
            continue;
        }
        anyMate = true;
        const TJoint joint = chances.PairJoint(animal.Id, mate.Id, gene);
        if (joint.Kind != TAnswerKind::Exact) {
            continue;
        }
        // A baby of x and m copies shows the gene with (x/2)(m/2).
        TClutchLaw all;
        TClutchLaw ifHet;
        TFraction hetWeight;
        TFraction hetNone;
        TFraction anyNone;
        for (int x = 0; x < kCopies; ++x) {
            for (int m = 0; m < kCopies; ++m) {
                const TFraction& weight = joint.At(x, m);
                if (weight.IsZero()) {
                    continue;
                }
                const TFraction shows = TFraction(x, 2) * TFraction(m, 2);
                all.push_back({weight.ToDouble(), shows.ToDouble()});
                TFraction none = 1;
                for (int egg = 0; egg < clutch; ++egg) {
                    none *= TFraction(1) - shows;
                }
                anyNone += weight * none;
                if (x == 1) {
                    hetWeight += weight;
                    hetNone += weight * none;
                    ifHet.push_back({weight.ToDouble(), shows.ToDouble()});
                }
            }
        }
        TProofMate proof;
        proof.Mate = mate.Id;
        proof.ProofChance = AtLeastOneInClutch({all}, clutch);
        if (proof.ProofChance <= 0.0) {
            continue;
        }
        proof.AfterNone = hetNone / anyNone;
        // The eggs for a certainty if it is het: the mate's own law given that.
        double ceiling = 0;
        for (TClutchPoint& point : ifHet) {
            point.Weight /= hetWeight.ToDouble();
            if (point.Factor > 0.0) {
                ceiling += point.Weight;
            }
        }
        const auto eggsFor = [&](double certainty) -> std::optional<int> {
            if (ceiling < certainty) {
                return std::nullopt;
            }
            for (int eggs = kMinClutch; eggs <= kMaxClutch; ++eggs) {
                if (AtLeastOneInClutch({ifHet}, eggs) >= certainty) {
                    return eggs;
                }
            }
            return std::nullopt;
        };
        proof.Eggs95 = eggsFor(0.95);
        proof.Eggs99 = eggsFor(0.99);
        mates.emplace_back(&mate, std::move(proof));
    }
    if (!anyMate) {
        throw TPlanningError("no active " + std::string(mateSex == TSex::Female ? "female" : "male") +
                             " in the collection to pair " + animal.Name + " with");
    }
    std::stable_sort(mates.begin(), mates.end(), [](const auto& x, const auto& y) {
        if (x.second.ProofChance != y.second.ProofChance) {
            return x.second.ProofChance > y.second.ProofChance;
        }
        return x.first->Name < y.first->Name;
    });
    for (auto& [mate, proof] : mates) {
        result.Mates.push_back(std::move(proof));
    }
    return result;
}

}  // namespace clutchcast

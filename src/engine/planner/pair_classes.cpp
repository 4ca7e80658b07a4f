// The first pairings of a run: their joints, their classes, and the direct
// pairings ranked.

#include <algorithm>

#include "engine/planner/plan_work.h"

namespace clutchcast::planning {

// Full sibs share their parents' place in the family's tree, so one joint of
// an animal with a few sibs of the other sex costs about what one pair does;
// each pair joint is its sum over the other sibs. A batch the family cannot
// reckon is left to the pairs one by one.
void TPlanWork::Batch(std::size_t one, const std::vector<std::size_t>& others, bool oneIsFemale)
{
    constexpr std::size_t kBatch = 4;
    for (std::size_t i = 0; i < k_; ++i) {
        std::map<std::pair<TAnimalId, TAnimalId>, std::vector<std::size_t>> sibships;
        for (const std::size_t other : others) {
            const std::size_t f = oneIsFemale ? one : other;
            const std::size_t m = oneIsFemale ? other : one;
            // A sib with an unrecorded parent joins no sibship, and a pair already in batched_
            // from the other sex's pass is not asked for again.
            if (animals_[other].Dam && animals_[other].Sire && Asked(f, m, i) && !batched_.contains({f, m, i})) {
                sibships[{*animals_[other].Dam, *animals_[other].Sire}].push_back(other);
            }
        }
        for (const auto& [parents, sibship] : sibships) {
            // A batch needs two sibs left, so a lone one falls to AddClass: five sibs make one
            // batch of four and leave one over, six make batches of four and two.
            for (std::size_t first = 0; first + 1 < sibship.size(); first += kBatch) {
                const std::size_t count = std::min(kBatch, sibship.size() - first);
                std::vector<TAnimalId> ids;
                ids.reserve(count);
                for (std::size_t b = 0; b < count; ++b) {
                    ids.push_back(animals_[sibship[first + b]].Id);
                }
                const std::vector<TJoint> joints = chances_.PairJointsWith(animals_[one].Id, ids, genes_[i].Gene);
                const auto n = static_cast<std::size_t>(genes_[i].Genotypes);
                for (std::size_t b = 0; b < count; ++b) {
                    // With no entry in batched_, AddClass asks for this pair alone and records the
                    // message if that fails too.
                    if (joints[b].Kind != TAnswerKind::Exact) {
                        continue;
                    }
                    TPairCells pairJoint(n * n);
                    // AddClass reads a cell as female * n + male, so a male's batch is transposed:
                    // with n = 3, his genotype 2 and his sister's 1 move from cell 7 to cell 5.
                    for (std::size_t x = 0; x < n; ++x) {
                        for (std::size_t y = 0; y < n; ++y) {
                            // [one][other] to [female][male]
                            pairJoint.at(oneIsFemale ? x * n + y : y * n + x) = joints[b].Chances.at(x * n + y);
                        }
                    }
                    const std::size_t other = sibship[first + b];
                    batched_.emplace(oneIsFemale ? std::make_tuple(one, other, i) : std::make_tuple(other, one, i),
                                     std::move(pairJoint));
                }
            }
        }
    }
}

// Brothers of each female, then sisters of a male whose pairs no brother
// batch covered.
void TPlanWork::BatchSibs()
{
    // A female with one brother gets no batch, but he may have several full sisters, so the second
    // pass can still cover that pair.
    for (const auto& [family, sides] : byFamily_) {
        for (const std::size_t f : sides.first) {
            CheckStop();
            Batch(f, sides.second, true);
        }
        for (const std::size_t m : sides.second) {
            CheckStop();
            Batch(m, sides.first, false);
        }
    }
}

// An upper bound on pairs_, since pairs of kinds count whatever their sexes. Run sets the progress
// total from it, so AddClasses has to advance by this same number. Two kinds and one family of 2
// females and 3 males give 4 + 6 = 10.
std::size_t TPlanWork::ClassCount() const
{
    std::size_t count = kinds_.size() * kinds_.size();
    for (const auto& [family, sides] : byFamily_) {
        count += sides.first.size() * sides.second.size();
    }
    return count;
}

// Appends one class to pairs_, or nothing if the pair is hopeless or cannot be reckoned. A kind of
// -1 marks a pair within a family; otherwise f and m stand for all the members pairs across
// families.
void TPlanWork::AddClass(std::size_t f, std::size_t m, std::ptrdiff_t kind, std::ptrdiff_t maleKind,
                         std::size_t members)
{
    // A family that cannot be reckoned leaves the pair out, as its pair
    // joint would say.
    for (std::size_t i = 0; i < k_; ++i) {
        for (const std::size_t parent : {f, m}) {
            if (own_[parent][i].Kind != TAnswerKind::Exact) {
                notReckoned_.insert(own_[parent][i].Message);
                return;
            }
        }
    }
    // A pair none of whose animals can carry a gene the baby must show gives
    // no baby and no holdback that helps.
    if (Hopeless(f, m)) {
        return;
    }
    TPairClass pair{TPairWork{f, m, {}, {}}, kind, maleKind, members, 1, 0};
    for (std::size_t i = 0; i < k_; ++i) {
        TPairGene pairGene;
        const std::size_t cells = genes_[i].Cells();
        const auto n = static_cast<std::size_t>(genes_[i].Genotypes);
        // Cheapest source first. A certain genotype or separate families make the two animals
        // independent, so own laws multiply: with n = 3, cell 5 is female genotype 1 times male
        // genotype 2. For uncertain relatives that product would lose what each tells about the
        // other.
        if (Certain(f, i) || Certain(m, i) || !Related(f, m)) {
            const auto dam = Law(f, i);
            const auto sire = Law(m, i);
            pairGene.Joint.resize(cells);
            for (std::size_t c = 0; c < cells; ++c) {
                pairGene.Joint[c] = dam.at(c / n) * sire.at(c % n);
            }
        } else if (const auto known = batched_.find({f, m, i}); known != batched_.end()) {
            pairGene.Joint = known->second;
        } else {
            TJoint joint = chances_.PairJoint(animals_[f].Id, animals_[m].Id, genes_[i].Gene);
            // The pair is still local, so one gene that cannot be reckoned drops the whole pairing
            // and leaves nothing half-built in pairs_.
            if (joint.Kind != TAnswerKind::Exact) {
                notReckoned_.insert(joint.Message);
                return;
            }
            pairGene.Joint = TPairCells(ChancesOf(std::move(joint), genes_[i], 2));
        }
        pairGene.Weight.Assign(cells);
        for (std::size_t c = 0; c < cells; ++c) {
            pairGene.Weight[c] = pairGene.Joint[c].ToDouble();
        }
        pair.Work.Genes.push_back(std::move(pairGene));
    }
    std::vector<TClutchLaw> laws;
    for (std::size_t i = 0; i < k_; ++i) {
        const TTargetGene& gene = genes_[i];
        TFraction perGene;
        TPairWeights factors(gene.Cells());
        // Averages the chance of meeting the gene over the parents' genotypes: 1/2 on a cell that
        // meets it with 1/4, and the rest on cells with 0, gives 1/8.
        for (int d = 0; d < gene.Genotypes; ++d) {
            for (int s = 0; s < gene.Genotypes; ++s) {
                const std::size_t c = gene.Cell(d, s);
                factors.at(c) = gene.MeetsChance(d, s);
                if (!pair.Work.Genes[i].Joint.at(c).IsZero()) {
                    perGene += pair.Work.Genes[i].Joint.at(c) * TFraction(gene.MeetsWeight(d, s), gene.Scale);
                }
            }
        }
        pair.Chance *= perGene;
        laws.push_back(LawOf(pair.Work.Genes[i].Weight, factors));
    }
    // Chance alone is not enough here, because the eggs of a clutch share their parents'
    // genotypes: if those suit the target with chance 1/2, no clutch size lifts this above 1/2.
    pair.AtLeastOne = AtLeastOneInClutch(laws, clutch_);
    pairs_.push_back(std::move(pair));
}

// Pairs within a family become classes of one, as their joint depends on shared records.
// Combinations skipped for their sex still advance the progress, to match ClassCount.
void TPlanWork::AddClasses()
{
    // Reserved whole: a class is costly to copy when the vector grows.
    pairs_.reserve(ClassCount());
    for (const auto& [family, sides] : byFamily_) {
        for (const std::size_t f : sides.first) {
            CheckStop();
            for (const std::size_t m : sides.second) {
                AddClass(f, m, -1, -1, 1);
                Step();
            }
        }
    }
    for (std::size_t kf = 0; kf < kinds_.size(); ++kf) {
        if (animals_[kinds_[kf].front()].Sex != TSex::Female) {
            done_ += kinds_.size();
            continue;
        }
        for (std::size_t km = 0; km < kinds_.size(); ++km) {
            CheckStop();
            Step();
            if (animals_[kinds_[km].front()].Sex != TSex::Male) {
                continue;
            }
            // Counting males by family lets each female's relatives be subtracted without walking
            // the pairs: of 5 males with 2 in her family, 3 remain.
            std::map<std::size_t, std::size_t> maleFamilies;
            for (const std::size_t m : kinds_[km]) {
                ++maleFamilies[familyOf_[m]];
            }
            std::size_t members = 0;
            std::size_t firstFemale = 0;
            std::size_t firstMale = 0;
            for (const std::size_t f : kinds_[kf]) {
                const auto same = maleFamilies.find(familyOf_[f]);
                const std::size_t others = kinds_[km].size() - (same == maleFamilies.end() ? 0 : same->second);
                // The first female with a male outside her family stands for the class.
                // Dereferencing find_if rests on others > 0, so Related has to agree with
                // familyOf_.
                if (others > 0 && members == 0) {
                    firstFemale = f;
                    firstMale = *std::find_if(kinds_[km].begin(), kinds_[km].end(),
                                              [&](std::size_t m) { return !Related(f, m); });
                }
                members += others;
            }
            if (members > 0) {
                AddClass(firstFemale, firstMale, static_cast<std::ptrdiff_t>(kf), static_cast<std::ptrdiff_t>(km),
                         members);
            }
        }
    }
}

// Skips related pairs, which have classes of their own. A false from visit ends the whole walk,
// not just this female's row; for a single pair the answer is ignored.
void TPlanWork::ForPairs(const TPairClass& pair, const std::function<bool(std::size_t, std::size_t)>& visit) const
{
    if (pair.Kind < 0) {
        visit(pair.Work.Female, pair.Work.Male);
        return;
    }
    for (const std::size_t f : kinds_[static_cast<std::size_t>(pair.Kind)]) {
        for (const std::size_t m : kinds_[static_cast<std::size_t>(pair.MaleKind)]) {
            if (!Related(f, m) && !visit(f, m)) {
                return;
            }
        }
    }
}

// The direct pairings: by chance per egg, then at least one, then names;
// only the best pairingLimit kept (0: all), the rest counted.
void TPlanWork::RankPairings(std::size_t pairingLimit, TPlanResult& result) const
{
    struct TRow {
        std::uint32_t Class;
        std::uint32_t Female;
        std::uint32_t Male;
    };
    // Used as the heap's less-than, this puts the worst kept row at the front. Rows of one class
    // have equal chances, so they skip the comparison of exact fractions.
    const auto rowFirst = [this](const TRow& x, const TRow& y) {
        const TPairClass& a = pairs_[x.Class];
        const TPairClass& b = pairs_[y.Class];
        if (x.Class != y.Class && a.Chance != b.Chance) {
            return a.Chance > b.Chance;
        }
        if (a.AtLeastOne != b.AtLeastOne) {
            return a.AtLeastOne > b.AtLeastOne;
        }
        return std::tie(animals_[x.Female].Name, animals_[x.Male].Name) <
               std::tie(animals_[y.Female].Name, animals_[y.Male].Name);
    };
    std::vector<TRow> rows;
    std::size_t pairingCount = 0;
    for (std::size_t p = 0; p < pairs_.size(); ++p) {
        CheckStop();
        // Such a pair stays in pairs_, as a holdback from it may still lead to the target.
        if (pairs_[p].Chance.IsZero()) {
            continue;
        }
        // Taken from Members because the walk below may end early: with a limit of 10, a class of
        // 5000 still adds 5000.
        pairingCount += pairs_[p].Members;
        ForPairs(pairs_[p], [&](std::size_t f, std::size_t m) {
            const TRow row{static_cast<std::uint32_t>(p), static_cast<std::uint32_t>(f), static_cast<std::uint32_t>(m)};
            if (pairingLimit == 0 || rows.size() < pairingLimit) {
                rows.push_back(row);
                std::push_heap(rows.begin(), rows.end(), rowFirst);
                return true;
            }
            // Ending the class here relies on kinds_ being in name order: once one row falls
            // behind the worst kept, the later ones do too.
            if (!rowFirst(row, rows.front())) {
                return false;
            }
            std::pop_heap(rows.begin(), rows.end(), rowFirst);
            rows.back() = row;
            std::push_heap(rows.begin(), rows.end(), rowFirst);
            return true;
        });
    }
    // A heap is only partly ordered, and Run takes the best direct chance from the front of
    // Pairings.
    std::sort(rows.begin(), rows.end(), rowFirst);
    result.Pairings.reserve(rows.size());
    for (const TRow& row : rows) {
        result.Pairings.push_back(
            {animals_[row.Female].Id, animals_[row.Male].Id, pairs_[row.Class].Chance, pairs_[row.Class].AtLeastOne});
    }
    result.PairingCount = pairingCount;
}

}  // namespace clutchcast::planning

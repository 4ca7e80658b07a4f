// Proving a possible het: the mates of the other sex that can show it
// carries the gene, from the pair joint and the gene's model.

#include <algorithm>
#include <utility>

#include "engine/family/id_index.h"
#include "engine/planner/pairing_planner.h"
#include "engine/planner/planner_laws.h"

namespace clutchcast {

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
    const planning::TTargetGene model = planning::TargetGeneOf(chances, gene, true);
    // The genotypes in which it would carry the gene unseen.
    const std::vector<bool> hiding = chances.GenotypesHiding(gene);
    TProofResult result;
    result.Animal = animal.Id;
    result.Gene = gene;
    result.Chance = own.Chance;
    result.Clutch = clutch;
    bool anyMate = false;
    std::vector<std::pair<const TAnimal*, TProofMate>> mates;
    for (const TAnimal& mate : collection.Animals) {
        if (!planning::Kept(mate) || mate.Sex != mateSex) {
            continue;
        }
        anyMate = true;
        const TJoint joint = chances.PairJoint(animal.Id, mate.Id, gene);
        if (joint.Kind != TAnswerKind::Exact) {
            continue;
        }
        // A baby of parents of genotypes x and m shows the gene as the model says.
        TClutchLaw all;
        TClutchLaw ifHet;
        TFraction hetWeight;
        TFraction hetNone;
        TFraction anyNone;
        for (int x = 0; x < model.Genotypes; ++x) {
            for (int m = 0; m < model.Genotypes; ++m) {
                const TFraction& weight = joint.At(x, m);
                if (weight.IsZero()) {
                    continue;
                }
                const TFraction shows(model.LookWeight(x, m, true), model.Scale);
                all.push_back({weight.ToDouble(), shows.ToDouble()});
                TFraction none = 1;
                for (int egg = 0; egg < clutch; ++egg) {
                    none *= TFraction(1) - shows;
                }
                anyNone += weight * none;
                if (hiding[static_cast<std::size_t>(x)]) {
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

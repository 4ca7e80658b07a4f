// Proving what an animal's look cannot tell: a possible het (a baby that
// shows the gene proves it) or a dominant homozygote (a baby that does not
// show it proves it is not one). The mates of the other sex that can tell,
// from the pair joint and the gene's locus.

#include <algorithm>
#include <utility>

#include "engine/family/id_index.h"
#include "engine/planner/pairing_planner.h"
#include "engine/planner/planner_laws.h"

namespace clutchcast {

namespace {

// What one proof asks of a clutch: the babies that tell (showing the gene,
// or not), the animal's genotypes in which they can come (the eggs asked
// for are those of that case), and the genotypes whose chance is left after
// a clutch with none.
struct TProofQuestion {
    bool TellingShows = true;
    std::vector<bool> TellsIn;
    std::vector<bool> LeftAfterNone;
};

const TAnimal& FoundAnimal(const TCollection& collection, TAnimalId animalId)
{
    const TAnimal* found = FindAnimal(collection.Animals, animalId);
    if (found == nullptr) {
        throw std::invalid_argument("No animal with the id " + std::to_string(animalId));
    }
    return *found;
}

void CheckSex(const TAnimal& animal)
{
    if (animal.Sex == TSex::Unknown) {
        throw TPlanningError(animal.Name + " has no sex recorded: no mate can be chosen");
    }
}

TProofResult Prove(const TCollection& collection, const TFamilyChances& chances, const TAnimal& animal, int gene,
                   int clutch, const TFraction& chance, const TProofQuestion& question)
{
    const TSex mateSex = animal.Sex == TSex::Female ? TSex::Male : TSex::Female;
    const planning::TTargetGene model = planning::TargetGeneOf(chances, gene, true);
    TProofResult result;
    result.Animal = animal.Id;
    result.Gene = gene;
    result.Chance = chance;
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
        // A baby of parents of genotypes x and m tells as the model says.
        TClutchLaw all;
        TClutchLaw ifTells;
        TFraction tellsWeight;
        TFraction leftNone;
        TFraction anyNone;
        for (int x = 0; x < model.Genotypes; ++x) {
            for (int m = 0; m < model.Genotypes; ++m) {
                const TFraction& weight = joint.At(x, m);
                if (weight.IsZero()) {
                    continue;
                }
                const TFraction tells(model.LookWeight(x, m, question.TellingShows), model.Scale);
                all.push_back({weight.ToDouble(), tells.ToDouble()});
                TFraction none = 1;
                for (int egg = 0; egg < clutch; ++egg) {
                    none *= TFraction(1) - tells;
                }
                anyNone += weight * none;
                if (question.LeftAfterNone[static_cast<std::size_t>(x)]) {
                    leftNone += weight * none;
                }
                if (question.TellsIn[static_cast<std::size_t>(x)]) {
                    tellsWeight += weight;
                    ifTells.push_back({weight.ToDouble(), tells.ToDouble()});
                }
            }
        }
        TProofMate proof;
        proof.Mate = mate.Id;
        proof.ProofChance = AtLeastOneInClutch({all}, clutch);
        if (proof.ProofChance <= 0.0) {
            continue;
        }
        proof.AfterNone = leftNone / anyNone;
        // The eggs for a certainty in the case it can tell: the mate's own
        // law given that.
        double ceiling = 0;
        for (TClutchPoint& point : ifTells) {
            point.Weight /= tellsWeight.ToDouble();
            if (point.Factor > 0.0) {
                ceiling += point.Weight;
            }
        }
        const auto eggsFor = [&](double certainty) -> std::optional<int> {
            if (ceiling < certainty) {
                return std::nullopt;
            }
            for (int eggs = kMinClutch; eggs <= kMaxClutch; ++eggs) {
                if (AtLeastOneInClutch({ifTells}, eggs) >= certainty) {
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

}  // namespace

TProofResult ProveHet(const TCollection& collection, const TFamilyChances& chances, TAnimalId animalId, int gene,
                      int clutch)
{
    CheckClutchSize(clutch);
    const TAnimal& animal = FoundAnimal(collection, animalId);
    const std::string& trait = chances.GeneName(gene);
    if (chances.ShowsGene(animal.Id, gene)) {
        throw TPlanningError(animal.Name + " shows " + trait + ": nothing to prove");
    }
    CheckSex(animal);
    const TGeneAnswer own = chances.HetChance(animal.Id, gene);
    if (own.Kind != TAnswerKind::Exact) {
        throw TPlanningError(own.Message);
    }
    // A baby that shows it proves it; the eggs are those if it is het.
    const std::vector<bool> hiding = chances.GenotypesHiding(gene);
    return Prove(collection, chances, animal, gene, clutch, own.Chance, {true, hiding, hiding});
}

TProofResult ProveHomozygous(const TCollection& collection, const TFamilyChances& chances, TAnimalId animalId, int gene,
                             int clutch)
{
    CheckClutchSize(clutch);
    const TAnimal& animal = FoundAnimal(collection, animalId);
    CheckSex(animal);
    const std::string& trait = chances.GeneName(gene);
    const TLocusModel& locus = chances.LocusOf(gene);
    const std::vector<bool> showing = chances.GenotypesShowing(gene);
    const std::vector<bool> holding = chances.GenotypesHolding(gene);
    // The gene's allele held twice: the one genotype showing it that holds
    // no other allele.
    std::vector<bool> twice(showing.size(), false);
    int homozygote = -1;
    for (std::size_t g = 0; g < showing.size(); ++g) {
        const auto [a, b] = locus.GenotypeAlleles[g];
        if (a == b && holding[g]) {
            twice[g] = true;
            homozygote = static_cast<int>(g);
        }
    }
    if (homozygote < 0 || !locus.HomozygoteAlike(locus.GenotypeAlleles[static_cast<std::size_t>(homozygote)][0])) {
        throw TPlanningError("homozygous " + trait + ": only a dominant allele's homozygote looks like one copy");
    }
    if (!chances.ShowsGene(animal.Id, gene)) {
        throw TPlanningError(animal.Name + " does not show " + trait + ": it holds no copy to prove twice");
    }
    const TGeneAnswer own = chances.HomozygousChance(animal.Id, gene);
    if (own.Kind != TAnswerKind::Exact) {
        throw TPlanningError(own.Message);
    }
    // A baby that does not show it proves it is one copy; the eggs are those
    // if it is, and what is left after a clutch of showing babies is the
    // chance it is held twice.
    std::vector<bool> once(showing.size(), false);
    for (std::size_t g = 0; g < showing.size(); ++g) {
        once[g] = showing[g] && !twice[g];
    }
    TProofResult result = Prove(collection, chances, animal, gene, clutch, own.Chance, {false, once, twice});
    result.Homozygous = true;
    return result;
}

}  // namespace clutchcast

// The planner on the large generated program (about 1,000 animals, 12
// seasons), reckoned through the catalogue's loci as the collection does: a
// two-gene target (and Stripe, of the Motley/Stripe locus) over every kept
// female and male with both generations, and proving a het; and on twenty
// such programs side by side. Each iteration starts from a fresh
// TFamilyChances, as the companion does.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "breeding_program.h"
#include "engine/family/family_chances.h"
#include "engine/genetics/genetics_catalogue.h"
#include "engine/planner/pairing_planner.h"

namespace {

using namespace clutchcast;

const TCollection& Program()
{
    static const TCollection program = MakeBreedingProgram(1, LargeProgram());
    return program;
}

void BM_Plan(benchmark::State& state)
{
    const TCollection& program = Program();
    constexpr std::array<const char*, 5> kTargets = {"Snow", "Amel, het Hypo", "Stripe", "Ultramel", "Tessera, Snow"};
    const TTarget target =
        ReadTarget(BuiltInGeneticsCatalogue(), kTargets.at(static_cast<std::size_t>(state.range(0))));
    std::size_t pairings = 0;
    std::size_t plans = 0;
    for (auto _ : state) {
        const TFamilyChances chances(program, {}, &BuiltInGeneticsCatalogue());
        const TPlanResult result = PlanPairings(program, chances, target, kDefaultClutch);
        pairings = result.Pairings.size();
        plans = result.Plans.size();
        benchmark::DoNotOptimize(result.Plans.data());
    }
    std::size_t females = 0;
    std::size_t males = 0;
    for (const TAnimal& animal : program.Animals) {
        if (animal.Status == TStatus::Active || animal.Status == TStatus::Holdback) {
            (animal.Sex == TSex::Female ? females : males) += 1;
        }
    }
    state.counters["females"] = static_cast<double>(females);
    state.counters["males"] = static_cast<double>(males);
    state.counters["pairings"] = static_cast<double>(pairings);
    state.counters["plans"] = static_cast<double>(plans);
}
BENCHMARK(BM_Plan)->ArgName("target")->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);

// Twenty copies of one program side by side (about 20,000 animals, 3,000
// clutches): the planner must not pair every female with every male of the
// collection.
const TCollection& TwentyPrograms()
{
    static const TCollection programs = MakeSeveralPrograms(std::vector<std::uint32_t>(20, 7));
    return programs;
}

// What the companion's text asks: the best 50 direct pairings.
void BM_PlanTwentyPrograms(benchmark::State& state)
{
    const TCollection& programs = TwentyPrograms();
    const TTarget target = ReadTarget(BuiltInGeneticsCatalogue(), state.range(0) == 0 ? "Snow" : "Snow, het Hypo");
    std::size_t pairings = 0;
    for (auto _ : state) {
        const TFamilyChances chances(programs, {}, &BuiltInGeneticsCatalogue());
        const TPlanResult result = PlanPairings(programs, chances, target, kDefaultClutch, {}, 50);
        pairings = result.PairingCount;
        benchmark::DoNotOptimize(result.Plans.data());
    }
    state.counters["animals"] = static_cast<double>(programs.Animals.size());
    state.counters["pairings"] = static_cast<double>(pairings);
}
BENCHMARK(BM_PlanTwentyPrograms)->ArgName("target")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// The last kept female that may carry Amel (gene 0 of the catalogue) without showing it.
TAnimalId PossibleHet(const TCollection& program, const TFamilyChances& chances)
{
    const auto found =
        std::find_if(program.Animals.rbegin(), program.Animals.rend(), [&chances](const TAnimal& animal) {
            if (animal.Sex != TSex::Female || animal.Status != TStatus::Active || chances.ShowsGene(animal.Id, 0)) {
                return false;
            }
            const TGeneAnswer answer = chances.HetChance(animal.Id, 0);
            return answer.Kind == TAnswerKind::Exact && !answer.Chance.IsZero() && !answer.Chance.IsOne();
        });
    return found == program.Animals.rend() ? program.Animals.back().Id : found->Id;
}

void BM_Prove(benchmark::State& state)
{
    const TCollection& program = Program();
    const TAnimalId animal = [&] {
        const TFamilyChances chances(program, {}, &BuiltInGeneticsCatalogue());
        return PossibleHet(program, chances);
    }();
    std::size_t mates = 0;
    for (auto _ : state) {
        const TFamilyChances chances(program, {}, &BuiltInGeneticsCatalogue());
        const TProofResult result = ProveHet(program, chances, animal, 0, kDefaultClutch);
        mates = result.Mates.size();
        benchmark::DoNotOptimize(result.Mates.data());
    }
    state.counters["mates"] = static_cast<double>(mates);
}
BENCHMARK(BM_Prove)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

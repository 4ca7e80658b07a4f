// The family chances over generated breeding programs: every chance of a
// program (what a list of the collection shows), the joint of two related
// animals, and the reasons for one animal's chance. Each iteration starts
// from a fresh TFamilyChances, so nothing reckoned before is reused.
#include <benchmark/benchmark.h>

#include "breeding_program.h"
#include "engine/family/family_chances.h"
#include "engine/genetics/genetics_catalogue.h"

namespace {

using clutchcast::LargeProgram;
using clutchcast::MakeBreedingProgram;
using clutchcast::SmallProgram;
using clutchcast::TCollection;
using clutchcast::TFamilyChances;

const TCollection& Program(bool large)
{
    static const TCollection big = MakeBreedingProgram(1, LargeProgram());
    static const TCollection small = MakeBreedingProgram(1, SmallProgram());
    return large ? big : small;
}

// The last animal with parents whose dam has a brother by the same parents:
// a niece-uncle pairing's partners, linked through clutches and loops.
std::pair<clutchcast::TAnimalId, clutchcast::TAnimalId> RelatedPair(const TCollection& program)
{
    for (auto animal = program.Animals.rbegin(); animal != program.Animals.rend(); ++animal) {
        if (!animal->Dam) {
            continue;
        }
        const auto& dam = program.Animals[static_cast<std::size_t>(*animal->Dam - 1)];
        for (const auto& other : program.Animals) {
            if (dam.Dam && other.Id != dam.Id && other.Dam == dam.Dam && other.Sex == clutchcast::TSex::Male) {
                return {animal->Id, other.Id};
            }
        }
    }
    return {program.Animals.back().Id, program.Animals.front().Id};
}

// Every chance of a generated program, through the catalogue's loci as the
// collection reckons them (Amel's locus with Ultra, Motley and Stripe one
// locus, the dominant Tessera): none should be past the bound or a clash.
void BM_AllHetChances(benchmark::State& state)
{
    const TCollection& program = Program(state.range(0) != 0);
    std::size_t answers = 0;
    std::size_t notExact = 0;
    for (auto _ : state) {
        const TFamilyChances chances(program, {}, &clutchcast::BuiltInGeneticsCatalogue());
        const auto all = chances.AllHetChances();
        answers = all.size();
        notExact = 0;
        for (const auto& chance : all) {
            notExact += chance.Answer.Kind == clutchcast::TAnswerKind::Exact ? 0 : 1;
        }
        benchmark::DoNotOptimize(all.data());
    }
    state.counters["animals"] = static_cast<double>(program.Animals.size());
    state.counters["answers"] = static_cast<double>(answers);
    state.counters["not_exact"] = static_cast<double>(notExact);
}
BENCHMARK(BM_AllHetChances)->ArgName("large")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PairJoint(benchmark::State& state)
{
    const TCollection& program = Program(true);
    const auto [first, second] = RelatedPair(program);
    const int gene = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const TFamilyChances chances(program, {}, &clutchcast::BuiltInGeneticsCatalogue());
        const auto joint = chances.PairJoint(first, second, gene);
        benchmark::DoNotOptimize(joint.Chances.data());
    }
}
// Genes of the catalogue: Amel (its locus with Ultra), Hypo, Tessera.
BENCHMARK(BM_PairJoint)->ArgName("gene")->Arg(0)->Arg(5)->Arg(18)->Unit(benchmark::kMillisecond);

// Once the family is reckoned, further pairs come from the same calibrated
// tables: what a planner's search over many candidate pairs pays per pair.
void BM_PairJointWarm(benchmark::State& state)
{
    const TCollection& program = Program(true);
    const auto [first, second] = RelatedPair(program);
    const TFamilyChances chances(program, {}, &clutchcast::BuiltInGeneticsCatalogue());
    (void)chances.PairJoint(first, second, 0);
    for (auto _ : state) {
        const auto joint = chances.PairJoint(first, second, 0);
        benchmark::DoNotOptimize(joint.Chances.data());
    }
}
BENCHMARK(BM_PairJointWarm)->Unit(benchmark::kMicrosecond);

void BM_Why(benchmark::State& state)
{
    const TCollection& program = Program(true);
    const auto [animal, unused] = RelatedPair(program);
    const int gene = static_cast<int>(state.range(0));
    std::size_t moves = 0;
    for (auto _ : state) {
        const TFamilyChances chances(program, {}, &clutchcast::BuiltInGeneticsCatalogue());
        const auto why = chances.Why(animal, gene);
        moves = why.Moves.size();
        benchmark::DoNotOptimize(why.Moves.data());
    }
    state.counters["moves"] = static_cast<double>(moves);
}
BENCHMARK(BM_Why)->ArgName("gene")->Arg(0)->Arg(2)->Arg(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

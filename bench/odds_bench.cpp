// The odds of a pairing: the worst case (every gene 66% het on both parents,
// 512 looks, a clutch of 100) and a small everyday pairing.
#include <benchmark/benchmark.h>

#include "engine/odds/odds.h"

namespace {

using clutchcast::CalcOdds;
using clutchcast::CertaintyChance;
using clutchcast::kGeneCount;
using clutchcast::THetCertainties;
using clutchcast::THetCertainty;
using clutchcast::TSelection;

// Args: genes het on both parents, clutch size.
void BM_CalcOdds(benchmark::State& state)
{
    const auto genes = static_cast<unsigned>(state.range(0));
    const auto clutch = static_cast<int>(state.range(1));
    TSelection selection;
    THetCertainties certainties;
    for (unsigned gene = 0; gene < genes; ++gene) {
        selection.FemaleHet.Include(gene);
        selection.MaleHet.Include(gene);
        certainties.Female.at(gene) = CertaintyChance(THetCertainty::TwoThirds);
        certainties.Male.at(gene) = CertaintyChance(THetCertainty::TwoThirds);
    }
    std::size_t looks = 0;
    for (auto _ : state) {
        const auto odds = CalcOdds(selection, certainties, clutch);
        looks = odds.Phenotypes.size();
        benchmark::DoNotOptimize(odds.Phenotypes.data());
    }
    state.counters["looks"] = static_cast<double>(looks);
}

BENCHMARK(BM_CalcOdds)
    ->ArgNames({"genes", "clutch"})
    ->Args({2, 15})
    ->Args({kGeneCount, 15})
    ->Args({kGeneCount, 100})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// The odds of a pairing: the worst case (every gene 66% het on both parents,
// 512 looks, a clutch of 100) and a small everyday pairing; the same boxes
// as the Odds window reckons them, through the catalogue.
#include <benchmark/benchmark.h>

#include "engine/genetics/window_genes.h"
#include "engine/odds/odds.h"

namespace {

using clutchcast::CalcOdds;
using clutchcast::CalcWindowOdds;
using clutchcast::CertaintyChance;
using clutchcast::kGeneCount;
using clutchcast::THetCertainties;
using clutchcast::THetCertainty;
using clutchcast::TSelection;

// Args: genes het on both parents, clutch size. Through the catalogue Stripe
// is left out: a normal-looking het Motley het Stripe is no snake there.
constexpr unsigned kStripe = 3;

void Hets(const benchmark::State& state, TSelection& selection, THetCertainties& certainties, bool withStripe = true)
{
    const auto genes = static_cast<unsigned>(state.range(0));
    for (unsigned gene = 0, count = 0; gene < kGeneCount && count < genes; ++gene) {
        if (gene == kStripe && !withStripe) {
            continue;
        }
        ++count;
        selection.FemaleHet.Include(gene);
        selection.MaleHet.Include(gene);
        certainties.Female.at(gene) = CertaintyChance(THetCertainty::TwoThirds);
        certainties.Male.at(gene) = CertaintyChance(THetCertainty::TwoThirds);
    }
}

void BM_CalcOdds(benchmark::State& state)
{
    const auto clutch = static_cast<int>(state.range(1));
    TSelection selection;
    THetCertainties certainties;
    Hets(state, selection, certainties);
    std::size_t looks = 0;
    for (auto _ : state) {
        const auto odds = CalcOdds(selection, certainties, clutch);
        looks = odds.Phenotypes.size();
        benchmark::DoNotOptimize(odds.Phenotypes.data());
    }
    state.counters["looks"] = static_cast<double>(looks);
}

void BM_CalcWindowOdds(benchmark::State& state)
{
    const auto clutch = static_cast<int>(state.range(1));
    TSelection selection;
    THetCertainties certainties;
    Hets(state, selection, certainties, false);
    std::size_t looks = 0;
    for (auto _ : state) {
        const auto odds = CalcWindowOdds(selection, certainties, clutch);
        looks = odds.Odds.Phenotypes.size();
        benchmark::DoNotOptimize(odds.Odds.Phenotypes.data());
    }
    state.counters["looks"] = static_cast<double>(looks);
}

BENCHMARK(BM_CalcOdds)
    ->ArgNames({"genes", "clutch"})
    ->Args({2, 15})
    ->Args({kGeneCount, 15})
    ->Args({kGeneCount, 100})
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_CalcWindowOdds)
    ->ArgNames({"genes", "clutch"})
    ->Args({2, 15})
    ->Args({kGeneCount - 1, 15})
    ->Args({kGeneCount - 1, 100})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

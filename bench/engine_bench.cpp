// Whole calculations (square, tally, grouping, folds, report text) for crosses
// of 1, 5 and 9 genes het on both parents, under every option combination.
#include <benchmark/benchmark.h>

#include "engine/cross.h"

namespace {

using clutchcast::CalcCross;
using clutchcast::TCrossView;
using clutchcast::TReportOptions;
using clutchcast::TSelection;

TSelection HetOnBoth(int genes)
{
    TSelection selection;
    for (int gene = 0; gene < genes; ++gene) {
        selection.FemaleHet.Include(static_cast<unsigned>(gene));
        selection.MaleHet.Include(static_cast<unsigned>(gene));
    }
    return selection;
}

// Args: genes per parent, percentage form, combos, phenotype.
void BM_CalcCross(benchmark::State& state)
{
    const TSelection selection = HetOnBoth(static_cast<int>(state.range(0)));
    TReportOptions options;
    options.ResultForm = static_cast<int>(state.range(1));
    options.Combos = state.range(2) != 0;
    options.Phenotype = state.range(3) != 0;
    // One view reused across runs, as the window keeps its grid and memo.
    TCrossView view;
    for (auto _ : state) {
        CalcCross(selection, options, view);
        benchmark::DoNotOptimize(view.Memo.Count());
    }
    state.counters["lines"] = static_cast<double>(view.Memo.Count());
}

BENCHMARK(BM_CalcCross)
    ->ArgNames({"genes", "perc", "combos", "pheno"})
    ->ArgsProduct({{1, 5, 9}, {0, 1}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The first cross in a fresh view, which also grows the grid's storage.
void BM_FirstLargestCross(benchmark::State& state)
{
    const TSelection selection = HetOnBoth(9);
    for (auto _ : state) {
        TCrossView view;
        CalcCross(selection, {}, view);
        benchmark::DoNotOptimize(view.Memo.Count());
    }
}
BENCHMARK(BM_FirstLargestCross)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

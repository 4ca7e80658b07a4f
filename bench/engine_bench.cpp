// Whole calculations (square, tally, grouping, folds, report text) for crosses
// of 1, 5 and 9 genes het on both parents, under every option combination,
// then the largest cross step by step, so a slower whole shows its slow step.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/cross/cross.h"
#include "engine/cross/result_list.h"

namespace {

using clutchcast::CalcCross;
using clutchcast::TCrossView;
using clutchcast::TReportOptions;
using clutchcast::TResultForm;
using clutchcast::TResultList;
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
    options.ResultForm = state.range(1) != 0 ? TResultForm::Percentage : TResultForm::Ratio;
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

// --- The largest cross step by step --------------------------------------

// A view holding the largest cross, its square filled.
TCrossView& LargestCross()
{
    static TCrossView view = [] {
        TCrossView built;
        CalcCross(HetOnBoth(9), {}, built);
        return built;
    }();
    return view;
}

void BM_StepFill(benchmark::State& state)
{
    TCrossView& view = LargestCross();
    for (auto _ : state) {
        clutchcast::FillSquare(view.Grid);
        benchmark::DoNotOptimize(view.Grid.Revision());
    }
}
BENCHMARK(BM_StepFill)->Unit(benchmark::kMillisecond);

void BM_StepTally(benchmark::State& state)
{
    const TCrossView& view = LargestCross();
    // As in a calculation, each tally writes over the strings of the last one.
    std::vector<std::string> spare;
    for (auto _ : state) {
        TResultList tally;
        tally.AdoptStorage(std::move(spare));
        tally.TallyCross(view.Grid);
        benchmark::DoNotOptimize(tally.Count());
        spare = tally.ReleaseStorage();
    }
}
BENCHMARK(BM_StepTally)->Unit(benchmark::kMillisecond);

// The tally as the step under test finds it: counted and grouped, and folded
// into combos when it is the phenotype fold after them.
enum class Step { Grouping, FoldCombos, FoldToPhenotype, FoldBoth };

void BM_StepTallyWork(benchmark::State& state)
{
    const auto step = static_cast<Step>(state.range(0));
    const TCrossView& view = LargestCross();
    for (auto _ : state) {
        state.PauseTiming();
        TResultList tally;
        tally.TallyCross(view.Grid);
        if (step != Step::Grouping) {
            tally.GroupPairs();
        }
        if (step == Step::FoldBoth) {
            tally.FoldCombos();
        }
        state.ResumeTiming();
        switch (step) {
        case Step::Grouping:
            tally.GroupPairs();
            break;
        case Step::FoldCombos:
            tally.FoldCombos();
            break;
        case Step::FoldToPhenotype:
        case Step::FoldBoth:
            tally.FoldToPhenotype();
            break;
        }
        benchmark::DoNotOptimize(tally.Count());
    }
}
BENCHMARK(BM_StepTallyWork)
    ->ArgName("grouping0_combos1_pheno2_phenoAfterCombos3")
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond);

// Args: percentage form. The report of the unfolded tally, 19,683 lines.
void BM_StepReport(benchmark::State& state)
{
    TReportOptions options;
    options.ResultForm = state.range(0) != 0 ? TResultForm::Percentage : TResultForm::Ratio;
    TResultList tally;
    tally.TallyCross(LargestCross().Grid);
    tally.GroupPairs();
    clutchcast::TStringList memo;
    for (auto _ : state) {
        memo.Clear();
        clutchcast::WriteReportLines(tally, options, memo);
        benchmark::DoNotOptimize(memo.Count());
    }
}
BENCHMARK(BM_StepReport)->ArgName("perc")->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

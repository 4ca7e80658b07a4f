// The window at the largest cross (every gene het on both parents, a 513 x 513
// square and 19,683 report lines), and the collection window on generated
// breeding programs, offscreen: from a user's action to the window fully
// repainted. Every run is one action; read the medians.
//
//   ui_bench                 the benchmarks
//   ui_bench --peak-rss      the largest cross in both views, then the peak
//                            resident memory of the process (VmHWM)

#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QThreadPool>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "breeding_program.h"
#include "engine/cross/cross.h"
#include "engine/genetics/catalogue_words.h"
#include "store/collection_store.h"
#include "store/record_words.h"
#include "ui/collection/catalogue_picker.h"
#include "ui/collection/collection_document.h"
#include "ui/collection/collection_window.h"
#include "ui/collection/planner_page.h"
#include "ui/controls.h"
#include "ui/main_form.h"

namespace {

using clutchcast::ui::TfrmMain;
using clutchcast::ui::TRadioGroup;
using clutchcast::ui::TStringGrid;

std::unique_ptr<TfrmMain> window;

// Five runs of each, reported as mean, median and spread.
void Measured(benchmark::internal::Benchmark* bench)
{
    bench->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

void Click(const QString& box)
{
    window->findChild<QCheckBox*>(box)->click();
}

void ClickItem(const char* group, int item)
{
    window->findChild<TRadioGroup*>(QLatin1String(group))->Button(item)->click();
}

// Lets the window take every pending event, then paints all of it.
void Settle()
{
    QCoreApplication::processEvents();
    window->repaint();
}

// Clears the boxes and the options, then ticks the given boxes.
void Prepare(const QStringList& ticks, int view = 0)
{
    window->findChild<QAbstractButton*>(QStringLiteral("btnClear"))->click();
    ClickItem("rgResult1", view);
    ClickItem("rgResult2", 0);
    for (const QString& box : ticks) {
        Click(box);
    }
    Settle();
}

QStringList AllHets(const QString& prefix, int from = 1)
{
    QStringList boxes;
    for (int n = from; n <= 9; ++n) {
        boxes << prefix + QString::number(n);
    }
    return boxes;
}

// The female's het Bloodred unticked (untimed) and ticked again: one
// calculation that makes the largest cross. Arg: 0 memo shown, 1 grid shown.
void BM_TickLargestCross(benchmark::State& state)
{
    Prepare(AllHets(QStringLiteral("cbHetFemale")) + AllHets(QStringLiteral("cbHetMale")),
            static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        Click(QStringLiteral("cbHetFemale9"));  // untick: still nine pairs a parent
        Settle();
        const int before = window->CalculationCount();
        state.ResumeTiming();

        Click(QStringLiteral("cbHetFemale9"));
        Settle();

        state.PauseTiming();
        if (window->CalculationCount() != before + 1 || window->CrossView().Memo.Count() != 3 + 19683) {
            std::fprintf(stderr, "calculations %d, lines %d\n", window->CalculationCount() - before,
                         window->CrossView().Memo.Count());
            state.SkipWithError("the tick did not make the largest cross");
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TickLargestCross)->ArgName("grid")->Arg(0)->Arg(1)->Apply(Measured);

// Male visual Snow over all other hets; ticking the male's het Snow unticks
// three boxes and ticks two: six calculations of the largest size.
void BM_SixCalculationTick(benchmark::State& state)
{
    const QStringList ticks = AllHets(QStringLiteral("cbHetFemale")) + AllHets(QStringLiteral("cbHetMale"), 3) +
                              QStringList{QStringLiteral("cbMale13")};
    Prepare(ticks);
    for (auto _ : state) {
        const int before = window->CalculationCount();
        Click(QStringLiteral("cbHetMale13"));
        Settle();

        state.PauseTiming();
        if (window->CalculationCount() != before + 6) {
            state.SkipWithError("the tick did not run six calculations");
            break;
        }
        for (const char* box : {"cbHetMale13", "cbHetMale1", "cbHetMale2", "cbMale13"}) {
            Click(QLatin1String(box));
        }
        Settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SixCalculationTick)->Apply(Measured);

// Switching an option group back and forth; each run is one switch.
void SwitchGroup(benchmark::State& state, const char* group)
{
    Prepare(AllHets(QStringLiteral("cbHetFemale")) + AllHets(QStringLiteral("cbHetMale")));
    int item = 0;
    for (auto _ : state) {
        item = 1 - item;
        ClickItem(group, item);
        Settle();
    }
}
void BM_SwitchMemoGrid(benchmark::State& state)
{
    SwitchGroup(state, "rgResult1");
}
void BM_SwitchRatioPerc(benchmark::State& state)
{
    SwitchGroup(state, "rgResult2");
}
BENCHMARK(BM_SwitchMemoGrid)->Apply(Measured);
BENCHMARK(BM_SwitchRatioPerc)->Apply(Measured);

// One scroll step of the 513 x 513 grid, down or right, repainted.
void BM_GridScrollStep(benchmark::State& state)
{
    Prepare(AllHets(QStringLiteral("cbHetFemale")) + AllHets(QStringLiteral("cbHetMale")), 1);
    auto* grid = window->findChild<TStringGrid*>(QStringLiteral("stResult"));
    QScrollBar* bar = state.range(0) == 0 ? grid->verticalScrollBar() : grid->horizontalScrollBar();
    bar->setValue(0);
    int step = 1;
    for (auto _ : state) {
        if (bar->value() + step > bar->maximum() || bar->value() + step < 0) {
            step = -step;
        }
        bar->setValue(bar->value() + step);
        QCoreApplication::processEvents();
        grid->viewport()->repaint();
    }
    state.counters["range"] = bar->maximum();
}
BENCHMARK(BM_GridScrollStep)->ArgName("horizontal")->Arg(0)->Arg(1)->Apply(Measured)->Unit(benchmark::kMicrosecond);

// The engine alone, for comparison with the figures above.
void BM_EngineLargestCross(benchmark::State& state)
{
    clutchcast::TSelection selection;
    for (unsigned gene = 0; gene < 9; ++gene) {
        selection.FemaleHet.Include(gene);
        selection.MaleHet.Include(gene);
    }
    clutchcast::TCrossView view;
    for (auto _ : state) {
        clutchcast::CalcCross(selection, {}, view);
        benchmark::DoNotOptimize(view.Memo.Count());
    }
}
BENCHMARK(BM_EngineLargestCross)->Apply(Measured);

// The collection window on generated breeding programs (arg: about 150 or
// about 1,000 animals), each imported once into its own file.
std::unique_ptr<QTemporaryDir> collections;

QString ProgramFile(int animals)
{
    static std::map<int, QString> files;
    if (const auto found = files.find(animals); found != files.end()) {
        return found->second;
    }
    QString file = collections->filePath(QStringLiteral("program-%1.sqlite").arg(animals));
    const auto options = animals > 150 ? clutchcast::LargeProgram() : clutchcast::SmallProgram();
    static_cast<void>(
        clutchcast::TCollectionStore(file.toStdString()).Import(clutchcast::MakeBreedingProgram(1, options)));
    files.emplace(animals, file);
    return file;
}

// The GUI thread's part once the chances are reckoned: waits (untimed) for
// the collection document's worker, then takes its answer (timed): the
// table's rows filled in and the card, painted.
void ShowReckonedChances(benchmark::State& state, clutchcast::ui::TfrmCollection& collection)
{
    state.PauseTiming();
    QThreadPool::globalInstance()->waitForDone();
    state.ResumeTiming();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    collection.repaint();
}

// Opening the file, the GUI thread's time: reading it, both tables and the
// card painted at once, then the chances filled in when the worker has them
// (the worker's own time is not counted; BM_OpenCollectionUntilChances
// counts it).
void BM_OpenCollection(benchmark::State& state)
{
    const QString file = ProgramFile(static_cast<int>(state.range(0)));
    clutchcast::ui::TfrmCollection collection(window.get(), ".");
    collection.show();
    for (auto _ : state) {
        collection.OpenFile(file);
        QCoreApplication::processEvents();
        collection.repaint();
        ShowReckonedChances(state, collection);
    }
    state.counters["animals"] = static_cast<double>(collection.Collection().Animals.size());
}

// Opening the file, wall time until every chance shows.
void BM_OpenCollectionUntilChances(benchmark::State& state)
{
    const QString file = ProgramFile(static_cast<int>(state.range(0)));
    clutchcast::ui::TfrmCollection collection(window.get(), ".");
    collection.show();
    for (auto _ : state) {
        collection.OpenFile(file);
        while (collection.Document().Reckoning()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
        QCoreApplication::processEvents();
        collection.repaint();
    }
}
BENCHMARK(BM_OpenCollectionUntilChances)->ArgName("animals")->Arg(1000)->Apply(Measured)->UseRealTime();
BENCHMARK(BM_OpenCollection)->ArgName("animals")->Arg(150)->Arg(1000)->Apply(Measured);

// One edit as the editor makes it, the GUI thread's time: the store's
// command, the window's reload with the row changed at once, then every
// chance as the worker reckoned it again, painted.
void BM_EditOneAnimal(benchmark::State& state)
{
    const QString file = ProgramFile(static_cast<int>(state.range(0)));
    clutchcast::ui::TfrmCollection collection(window.get(), ".");
    collection.show();
    collection.OpenFile(file);
    clutchcast::TCollectionStore store(file.toStdString());
    clutchcast::TAnimal animal = collection.Collection().Animals.back();
    int edits = 0;
    for (auto _ : state) {
        clutchcast::TAnimal edited = animal;
        edited.Notes = "edit " + std::to_string(++edits);
        store.EditAnimal(edited, animal);
        animal = edited;
        collection.Reload();
        QCoreApplication::processEvents();
        collection.repaint();
        ShowReckonedChances(state, collection);
    }
}
BENCHMARK(BM_EditOneAnimal)->ArgName("animals")->Arg(150)->Arg(1000)->Apply(Measured);

// The Planner tab's target picker.
clutchcast::ui::TCataloguePicker* Target(clutchcast::ui::TPlannerPage* page)
{
    return page->findChild<clutchcast::ui::TCataloguePicker*>(QStringLiteral("cpTarget"));
}

// The Planner tab, target Amel: from Plan to the ranked tables shown (the
// planning runs in a worker; the window blocks on its events meanwhile).
void BM_PlanInTheWindow(benchmark::State& state)
{
    const QString file = ProgramFile(static_cast<int>(state.range(0)));
    clutchcast::ui::TfrmCollection collection(window.get(), ".");
    collection.show();
    collection.OpenFile(file);
    auto* page = collection.findChild<clutchcast::ui::TPlannerPage*>();
    collection.findChild<QTabWidget*>(QStringLiteral("tabs"))->setCurrentWidget(page);
    Target(page)->SetClaims(clutchcast::ReadCatalogueWords(clutchcast::RecordCatalogue(), "Amel", "the target"));
    const auto finish = [page] {
        while (page->Planning()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        QCoreApplication::processEvents();
    };
    page->Plan();
    finish();
    for (auto _ : state) {
        page->Plan();
        finish();
        collection.repaint();
    }
}
BENCHMARK(BM_PlanInTheWindow)->ArgName("animals")->Arg(150)->Arg(1000)->Apply(Measured);

// The Planner tab as a keeper uses it: from ticking "Snow" (the page
// plans once the click's event is done) to the ranked tables shown. The
// wait blocks on the window's events, as its event loop would, rather than
// polling: a poll takes a core from the planning.
void BM_SnowClickInTheWindow(benchmark::State& state)
{
    const QString file = ProgramFile(static_cast<int>(state.range(0)));
    clutchcast::ui::TfrmCollection collection(window.get(), ".");
    collection.show();
    collection.OpenFile(file);
    auto* page = collection.findChild<clutchcast::ui::TPlannerPage*>();
    collection.findChild<QTabWidget*>(QStringLiteral("tabs"))->setCurrentWidget(page);
    auto* target = Target(page);
    const clutchcast::TAnimalClaims snow =
        clutchcast::ReadCatalogueWords(clutchcast::RecordCatalogue(), "Snow", "the target");
    const auto* pairings = page->findChild<QTableView*>(QStringLiteral("tvPairings"));
    const auto* status = page->findChild<QLabel*>(QStringLiteral("lbPlanStatus"));
    const auto shown = [&] {
        return !page->Planning() &&
               (pairings->model()->rowCount() > 0 || status->text().startsWith(QStringLiteral("No pairing")));
    };
    for (auto _ : state) {
        state.PauseTiming();
        if (!target->Claims().empty()) {
            target->SetClaims({});
            page->Plan();  // the empty target's answer at once
        }
        QCoreApplication::processEvents();
        state.ResumeTiming();
        target->SetClaims(snow);
        while (!shown()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        collection.repaint();
    }
    state.counters["pairings"] = pairings->model()->rowCount();
}
BENCHMARK(BM_SnowClickInTheWindow)->ArgName("animals")->Arg(1000)->Apply(Measured)->UseRealTime();

long PeakResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    }
    return -1;
}

int PeakRss()
{
    Prepare(AllHets(QStringLiteral("cbHetFemale")) + AllHets(QStringLiteral("cbHetMale")), 1);
    ClickItem("rgResult1", 0);
    Settle();
    ClickItem("rgResult2", 1);
    Settle();
    std::printf("peak resident memory after the largest cross: %ld KiB (%.1f MiB)\n", PeakResidentKiB(),
                static_cast<double>(PeakResidentKiB()) / 1024.0);
    return 0;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const bool peakRss = argc > 1 && std::strcmp(argv[1], "--peak-rss") == 0;
    if (!peakRss) {
        benchmark::Initialize(&argc, argv);
    }
    QApplication app(argc, argv);
    clutchcast::ui::look::InstallFontSubstitutes();
    clutchcast::ui::SetErrorReporter(
        [](const QString& message) { std::fprintf(stderr, "ui_bench: %s\n", qPrintable(message)); });
    // The collection window remembers its file: in a folder of our own.
    collections = std::make_unique<QTemporaryDir>();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, collections->filePath(QStringLiteral("config")));
    window = std::make_unique<TfrmMain>();
    window->show();
    Settle();

    int status = 0;
    if (peakRss) {
        status = PeakRss();
    } else {
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    window.reset();
    collections.reset();
    return status;
}

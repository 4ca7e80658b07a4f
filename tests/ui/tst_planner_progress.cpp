// The Planner tab's progress on a generated program: the bar counts the
// planner's steps up to their total, and Cancel pressed while it counts
// stops the planning and shows nothing of it.

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <cstddef>
#include <memory>

#include "breeding_program.h"
#include "collection_driver.h"
#include "engine/family/family_chances.h"
#include "engine/planner/pairing_planner.h"
#include "store/collection_store.h"
#include "ui/collection/collection_window.h"
#include "ui/collection/planner_page.h"
#include "window_driver.h"

using namespace collection_driver;
using clutchcast::ui::TfrmCollection;
using clutchcast::ui::TPlannerPage;

// Drives the real collection window through mouse clicks and reads the planning page's widgets
// back. Before each test, init builds a window over a program file in a temporary folder, and
// cleanup takes it down again, so no test sees another's data or settings. Both tests tick the
// same target and press the plan button, then let the event loop run until the page reports that
// planning is over. One compares the bar with a direct engine run, the other clicks from inside
// the bar's own signal.
class TestPlannerProgress : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<window_driver::TEnvironmentOverride> dataHome_;
    std::unique_ptr<TfrmCollection> window_;

    // Makes the page current first, because widgets on a hidden tab report isVisible() as false
    // and the bar checks would then mean nothing.
    TPlannerPage* PlannerTab()
    {
        auto* page = In<TPlannerPage>(window_.get(), QStringLiteral("planner"));
        In<QTabWidget>(window_.get(), QStringLiteral("tabs"))->setCurrentWidget(page);
        return page;
    }

private slots:
    void initTestCase() { window_driver::PrepareWindowTests(); }

    // The window open on a generated program of about 150 animals, every
    // chance in.
    void init()
    {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
        // Must come before any QSettings object is made, since setPath does not affect existing
        // ones; the clear() below then acts on the temporary folder.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder_->filePath(QStringLiteral("config")));
        QSettings().clear();
        dataHome_ = std::make_unique<window_driver::TEnvironmentOverride>(
            std::initializer_list<std::pair<const char*, const char*>>{
                {"XDG_DATA_HOME", qPrintable(folder_->filePath(QStringLiteral("data")))}});
        const QString file = folder_->filePath(QStringLiteral("program.sqlite"));
        // The store is a temporary, destroyed at the end of this statement, before the window
        // opens the same file.
        static_cast<void>(clutchcast::TCollectionStore(file.toStdString())
                              .Import(clutchcast::MakeBreedingProgram(1, clutchcast::SmallProgram())));
        window_ = std::make_unique<TfrmCollection>(nullptr, ".");
        window_->show();
        QVERIFY(window_->OpenFile(file));
        FinishBackgroundWork();
    }

    void cleanup()
    {
        // The window goes first and the folder last, so background work still running finishes
        // while its files exist.
        window_.reset();
        FinishBackgroundWork();
        dataHome_.reset();
        folder_.reset();
    }

    // The bar leaves its busy look for the planner's count, ends at the
    // count the engine gives for the same target, and goes with the tables.
    void theBarCountsThePlanningToItsEnd()
    {
        TPlannerPage* page = PlannerTab();
        auto* bar = In<QProgressBar>(page, QStringLiteral("pbPlanning"));
        const QAbstractItemModel* pairings = In<QTableView>(page, QStringLiteral("tvPairings"))->model();
        // Attached before the click so that the first value is recorded too.
        QSignalSpy values(bar, &QProgressBar::valueChanged);
        Tick(page, QStringLiteral("cpTarget"), QStringLiteral("Amel"));
        QTest::mouseClick(In<QPushButton>(page, QStringLiteral("btnPlan")), Qt::LeftButton);
        QVERIFY(bar->isVisible());
        QTRY_VERIFY(!page->Planning());
        QVERIFY(pairings->rowCount() > 0);
        QVERIFY(!bar->isVisible());

        std::size_t total = 0;
        const clutchcast::TFamilyChances chances(window_->Collection(), {}, &clutchcast::BuiltInGeneticsCatalogue());
        // The callback overwrites total at each report, so the last one stands; with no report it
        // stays 0 and the next check fails.
        static_cast<void>(clutchcast::PlanPairings(
            window_->Collection(), chances, clutchcast::ReadTarget(clutchcast::BuiltInGeneticsCatalogue(), "Amel"),
            clutchcast::kDefaultClutch, {}, 0, [&total](std::size_t, std::size_t all) { total = all; }));
        QVERIFY(total > 1);
        QCOMPARE(bar->minimum(), 0);
        QCOMPARE(bar->maximum(), static_cast<int>(total));
        // With a total of 3, the values 1, 2, 3 pass, while a lone jump to 3 fails here.
        QVERIFY(values.size() >= 2);
        QVERIFY(values.front().at(0).toInt() < bar->maximum());
        for (qsizetype i = 1; i < values.size(); ++i) {
            QVERIFY(values.at(i - 1).at(0).toInt() <= values.at(i).at(0).toInt());
        }
        QCOMPARE(values.back().at(0).toInt(), bar->maximum());
    }

    // Cancel pressed when the bar first counts: the page stops at once,
    // says so, and the stopped run's rows never show, even once it has ended.
    void cancellingWhileTheBarCountsStopsThePlanning()
    {
        TPlannerPage* page = PlannerTab();
        auto* bar = In<QProgressBar>(page, QStringLiteral("pbPlanning"));
        auto* cancel = In<QPushButton>(page, QStringLiteral("btnCancelPlan"));
        const QAbstractItemModel* pairings = In<QTableView>(page, QStringLiteral("tvPairings"))->model();
        bool cancelled = false;
        connect(bar, &QProgressBar::valueChanged, this, [&](int value) {
            // With a maximum of 5, values 1 to 4 trigger the click. The flag is set before the
            // click, so a value change caused by cancelling cannot click again, and the second
            // planning below runs undisturbed.
            if (!cancelled && value > 0 && value < bar->maximum()) {
                cancelled = true;
                QTest::mouseClick(cancel, Qt::LeftButton);
            }
        });
        Tick(page, QStringLiteral("cpTarget"), QStringLiteral("Amel"));
        QTest::mouseClick(In<QPushButton>(page, QStringLiteral("btnPlan")), Qt::LeftButton);
        // A run that ends before any click also ends the wait, and the next line then reports it.
        QTRY_VERIFY(cancelled || !page->Planning());
        QVERIFY(cancelled);
        QVERIFY(!page->Planning());
        QVERIFY(!bar->isVisible());
        QVERIFY(!cancel->isEnabled());
        const auto* status = In<QLabel>(page, QStringLiteral("lbPlanStatus"));
        QCOMPARE(status->text(), QStringLiteral("Planning stopped."));
        // Lets the stopped run finish, so that a late result would show up in the rows or the
        // status.
        FinishBackgroundWork();
        QCOMPARE(pairings->rowCount(), 0);
        QCOMPARE(status->text(), QStringLiteral("Planning stopped."));

        // Planned again, it runs to its end.
        QTest::mouseClick(In<QPushButton>(page, QStringLiteral("btnPlan")), Qt::LeftButton);
        QTRY_VERIFY(!page->Planning());
        QVERIFY(pairings->rowCount() > 0);
    }
};

QTEST_MAIN(TestPlannerProgress)
#include "tst_planner_progress.moc"

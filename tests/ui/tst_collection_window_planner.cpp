// The Planner tab: the pairings ranked as the engine plans them and checked
// by hand, a row asking for its odds, a run cancelled or overtaken, the
// window closed mid-run, Tab through the tab, and what it could not reckon.

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <cmath>

#include "collection_window_fixture.h"
#include "engine/cross/catalogue.h"
#include "engine/family/family_chances.h"
#include "engine/planner/pairing_planner.h"
#include "ui/collection/planner_models.h"
#include "ui/odds_model.h"

using namespace collection_driver;
using namespace collection_window_tests;
using namespace window_driver;
using clutchcast::ui::TfrmCollection;

class TestPlannerTab : public TCollectionWindowFixture {
    Q_OBJECT

private slots:
    void thePlannerRanksThePairingsAndARowAsksForItsOdds()
    {
        TfrmCollection* window = Open();
        AddFamily(window);
        auto* page = PlannerTab(window);
        auto* pairings = In<QTableView>(page, QStringLiteral("tvPairings"));
        auto* plans = In<QTableView>(page, QStringLiteral("tvPlans"));
        const QAbstractItemModelTester pairingsTester(pairings->model(),
                                                      QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QAbstractItemModelTester plansTester(plans->model(),
                                                   QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(In<QSpinBox>(page, QStringLiteral("seClutch"))->value(), clutchcast::kDefaultClutch);

        Tick(page, QStringLiteral("cpTarget"), QStringLiteral("Amel"));
        QCOMPARE(page->TargetWords(), QStringLiteral("Amel"));
        QTRY_VERIFY(!page->Planning() && pairings->model()->rowCount() > 0);

        // By hand: Rose and Flint are proven hets, Bolt is Amel, Peach (their
        // normal daughter) a 2/3 het. Per egg: Rose x Bolt 1/2, Peach x Bolt
        // 1/3, Rose x Flint 1/4, Peach x Flint 1/6. In a clutch of 15 the
        // sure pairings' eggs are independent: 1 - 2^-15; Peach x Bolt only
        // if she carries: 2/3 (1 - 2^-15).
        const QAbstractItemModel* model = pairings->model();
        QCOMPARE(model->rowCount(), 4);
        QCOMPARE(RowTexts(model, 0), (QStringList{"Rose", "Bolt", "1/2", "50.00%", ">99.99%"}));
        QCOMPARE(RowTexts(model, 1), (QStringList{"Peach", "Bolt", "1/3", "33.33%", "66.66%"}));
        QCOMPARE(RowTexts(model, 2).mid(0, 3), (QStringList{"Rose", "Flint", "1/4"}));
        QCOMPARE(RowTexts(model, 3).mid(0, 3), (QStringList{"Peach", "Flint", "1/6"}));
        QCOMPARE(model->index(1, clutchcast::ui::TPairingTableModel::Percent)
                     .data(clutchcast::ui::TOddsModel::ChanceRole)
                     .toDouble(),
                 1.0 / 3);
        QVERIFY(qAbs(model->index(1, clutchcast::ui::TPairingTableModel::AtLeastOne)
                         .data(clutchcast::ui::TOddsModel::ChanceRole)
                         .toDouble() -
                     2.0 / 3 * (1 - std::pow(0.5, 15))) < 1e-12);

        // Every row as the engine plans it, the two generations included.
        const clutchcast::TFamilyChances chances(window->Collection(), {}, &clutchcast::BuiltInGeneticsCatalogue());
        const clutchcast::TPlanResult plan = clutchcast::PlanPairings(
            window->Collection(), chances, clutchcast::ReadTarget(clutchcast::BuiltInGeneticsCatalogue(), "Amel"), 15);
        QCOMPARE(model->rowCount(), static_cast<int>(plan.Pairings.size()));
        for (std::size_t row = 0; row < plan.Pairings.size(); ++row) {
            const QModelIndex index = model->index(static_cast<int>(row), 0);
            QCOMPARE(index.data(clutchcast::ui::TPairingTableModel::FemaleRole).toLongLong(),
                     plan.Pairings[row].Female);
            QCOMPARE(index.data(clutchcast::ui::TPairingTableModel::MaleRole).toLongLong(), plan.Pairings[row].Male);
        }
        QCOMPARE(plans->model()->rowCount(), static_cast<int>(plan.Plans.size()));
        for (std::size_t row = 0; row < plan.Plans.size(); ++row) {
            QCOMPARE(plans->model()
                         ->index(static_cast<int>(row), clutchcast::ui::THoldbackPlanTableModel::Chance)
                         .data()
                         .toString()
                         .toStdString(),
                     plan.Plans[row].Chance.Text());
            QCOMPARE(plans->model()
                         ->index(static_cast<int>(row), clutchcast::ui::THoldbackPlanTableModel::PlanChance)
                         .data(clutchcast::ui::TOddsModel::ChanceRole)
                         .toDouble(),
                     plan.Plans[row].PlanChance);
        }
        QVERIFY(!In<QLabel>(page, QStringLiteral("lbNotReckoned"))->isVisible());

        // Enter on a row asks for that pair's odds.
        QSignalSpy chosen(page, &clutchcast::ui::TPlannerPage::pairChosen);
        window->activateWindow();
        pairings->setFocus();
        QTRY_VERIFY(pairings->hasFocus());
        pairings->setCurrentIndex(model->index(1, 0));
        QTest::keyClick(pairings, Qt::Key_Return);
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.at(0).at(0).toLongLong(), IdOf(window, QStringLiteral("Peach")));
        QCOMPARE(chosen.at(0).at(1).toLongLong(), IdOf(window, QStringLiteral("Bolt")));
        // The window shows that pair's odds.
        auto* tabs = In<QTabWidget>(window, QStringLiteral("tabs"));
        QCOMPARE(tabs->currentWidget()->objectName(), QStringLiteral("pairs"));
        QCOMPARE(In<QComboBox>(window, QStringLiteral("cmbFemale"))->currentText(), QStringLiteral("Peach"));
        QCOMPARE(In<QComboBox>(window, QStringLiteral("cmbMale"))->currentText(), QStringLiteral("Bolt"));

        // A smaller clutch plans again.
        tabs->setCurrentWidget(page);
        In<QSpinBox>(page, QStringLiteral("seClutch"))->setValue(1);
        QTRY_COMPARE(model->index(0, clutchcast::ui::TPairingTableModel::AtLeastOne).data().toString(),
                     QStringLiteral("50.00%"));
    }

    void aPlanCanBeCancelledAndAnOlderAnswerIsDropped()
    {
        TfrmCollection* window = Open();
        AddFamily(window);
        auto* page = PlannerTab(window);
        const QAbstractItemModel* model = In<QTableView>(page, QStringLiteral("tvPairings"))->model();
        auto* status = In<QLabel>(page, QStringLiteral("lbPlanStatus"));
        auto* cancel = In<QPushButton>(page, QStringLiteral("btnCancelPlan"));
        QVERIFY(!cancel->isEnabled());
        Tick(page, QStringLiteral("cpTarget"), QStringLiteral("Amel"));
        QTest::mouseClick(In<QPushButton>(page, QStringLiteral("btnPlan")), Qt::LeftButton);
        QVERIFY(page->Planning());
        QVERIFY(In<QWidget>(page, QStringLiteral("pbPlanning"))->isVisible());
        QVERIFY(cancel->isEnabled());
        QTest::mouseClick(cancel, Qt::LeftButton);
        QVERIFY(!page->Planning());
        QVERIFY(!cancel->isEnabled());
        QCOMPARE(status->text(), QStringLiteral("Planning stopped."));
        // Whatever the run had reckoned by then never shows, even once the
        // stopped run has ended and its end reached the window.
        FinishBackgroundWork();
        QCOMPARE(model->rowCount(), 0);
        QCOMPARE(status->text(), QStringLiteral("Planning stopped."));

        // A run for Amel, then Anery A ticked as well: only the answer for
        // both shows (no kept animal carries Anery A).
        QTest::mouseClick(In<QPushButton>(page, QStringLiteral("btnPlan")), Qt::LeftButton);
        Tick(page, QStringLiteral("cpTarget"), QStringLiteral("Anery A"));
        QTRY_VERIFY(!page->Planning() && status->text().startsWith(QStringLiteral("No pairing")));
        QCOMPARE(status->text(), QStringLiteral("No pairing of the kept animals gives Snow directly."));
        FinishBackgroundWork();
        QCOMPARE(model->rowCount(), 0);

        // A collection changed under a run: the answer is for the new one.
        Tick(page, QStringLiteral("cpTarget"), QStringLiteral("Anery A"));
        QTRY_VERIFY(!page->Planning() && model->rowCount() == 4);
        QTest::mouseClick(In<QPushButton>(page, QStringLiteral("btnPlan")), Qt::LeftButton);
        Add(window, Entry(QStringLiteral("Blaze"), QStringLiteral("male"), {QStringLiteral("Amel")}));
        QTRY_VERIFY(!page->Planning() && model->rowCount() == 6);
        PlannerTab(window);  // the new animal was shown on its tab

        // Nothing ticked: nothing to plan, and saying so.
        Tick(page, QStringLiteral("cpTarget"), QStringLiteral("Amel"));
        QTRY_COMPARE(model->rowCount(), 0);
        QCOMPARE(status->text(), QStringLiteral("Tick what the baby must show or carry."));
    }

    void closingTheWindowWhilePlanningIsSafe()
    {
        TfrmCollection* window = Open();
        AddFamily(window);
        auto* page = PlannerTab(window);
        Tick(page, QStringLiteral("cpTarget"), QStringLiteral("Amel"));
        QTest::mouseClick(In<QPushButton>(page, QStringLiteral("btnPlan")), Qt::LeftButton);
        QVERIFY(page->Planning());
        window->close();
        main_.reset();  // the window goes with the main window, mid-run
        FinishBackgroundWork();
    }

    void plannerTabReachesEveryControlAndComesBack()
    {
        TfrmCollection* window = Open();
        AddFamily(window);
        auto* page = PlannerTab(window);
        window->activateWindow();
        auto* first = In<QWidget>(page, QStringLiteral("cpTargetFilter"));
        first->setFocus();
        QTRY_VERIFY(first->hasFocus());
        const QStringList reached = TabRound(first, 40);
        QCOMPARE(QApplication::focusWidget(), first);
        for (const char* name : {"cpTargetTree", "seClutch", "btnPlan", "tvPairings", "tvPlans"}) {
            QVERIFY2(reached.contains(QLatin1String(name)), qPrintable(reached.join(' ')));
        }
    }

    void thePlannerSaysWhatItCouldNotReckon()
    {
        TfrmCollection* window = Open();
        AddFamily(window);
        Add(window, Entry(QStringLiteral("Plain"), QStringLiteral("female")));
        // An Amel baby of Plain, who cannot carry Amel: the Amel records of
        // her family with Bolt clash, and the planner leaves it out.
        WithDialog(Action(window, "actRecordClutch"), [&](QDialog* dialog) {
            Type(In<QComboBox>(dialog, QStringLiteral("cmbDam")), QStringLiteral("Plain"));
            Type(In<QComboBox>(dialog, QStringLiteral("cmbSire")), QStringLiteral("Bolt"));
            Tick(dialog, QStringLiteral("cpBabyLooks"), QStringLiteral("Amel"));
            In<QSpinBox>(dialog, QStringLiteral("seCount"))->setValue(1);
            QTest::mouseClick(In<QPushButton>(dialog, QStringLiteral("btnAddBabies")), Qt::LeftButton);
            PressOk(dialog);
            QVERIFY2(!dialog->isVisible(), qPrintable(In<QLabel>(dialog, QStringLiteral("lbError"))->text()));
        });
        auto* page = PlannerTab(window);
        Tick(page, QStringLiteral("cpTarget"), QStringLiteral("Amel"));
        const QAbstractItemModel* model = In<QTableView>(page, QStringLiteral("tvPairings"))->model();
        QTRY_VERIFY(!page->Planning() && model->rowCount() > 0);
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(RowTexts(model, 0).mid(0, 3), (QStringList{"Rose", "Flint", "1/4"}));
        QCOMPARE(RowTexts(model, 1).mid(0, 3), (QStringList{"Peach", "Flint", "1/6"}));
        auto* notReckoned = In<QLabel>(page, QStringLiteral("lbNotReckoned"));
        QVERIFY(notReckoned->isVisible());
        QVERIFY2(notReckoned->text().startsWith(QStringLiteral("Not reckoned: Amel")), qPrintable(notReckoned->text()));
    }
};

COLLECTION_WINDOW_TESTS(TestPlannerTab)
#include "tst_collection_window_planner.moc"

// The odds window driven from the main window as a keeper drives it: it opens
// on the current boxes, follows every tick once per event, keeps a certainty
// per ticked het gene, follows the clutch size, copies its table, and leaves
// the main window as it would be without it.

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include <memory>

#include "ui/odds_form.h"
#include "ui/odds_model.h"
#include "window_driver.h"

using namespace clutchcast;
using namespace window_driver;
using clutchcast::ui::TfrmOdds;
using clutchcast::ui::TOddsModel;

namespace {

// Looks, chance and possible hets of every row, as the table shows them.
QStringList Rows(const TfrmOdds& odds)
{
    const QAbstractItemModel* model = odds.findChild<QTableView*>(QStringLiteral("tvOdds"))->model();
    QStringList rows;
    for (int r = 0; r < model->rowCount(); ++r) {
        rows << model->index(r, TOddsModel::colLooks).data().toString() + " " +
                    model->index(r, TOddsModel::colChance).data().toString() + " " +
                    model->index(r, TOddsModel::colHets).data().toString();
    }
    return rows;
}

QString Cell(const TfrmOdds& odds, int row, int column)
{
    return odds.Model().index(row, column).data().toString();
}

QComboBox* Certainty(const TfrmOdds& odds, const QString& name)
{
    auto* list = odds.findChild<QComboBox*>(name);
    if (list == nullptr) {
        qFatal("no certainty list %s", qPrintable(name));
    }
    return list;
}

// The certainty lists the keeper can see.
QStringList ShownCertainties(const TfrmOdds& odds)
{
    QStringList names;
    for (const QComboBox* list : odds.findChildren<QComboBox*>()) {
        if (list->isVisible()) {
            names << list->objectName() + "=" + list->currentText();
        }
    }
    names.sort();
    return names;
}

// Picks an item as a keeper does: focus on the closed list, arrow keys.
void PickCertainty(QComboBox* list, int item)
{
    list->setFocus();
    while (list->currentIndex() < item) {
        QTest::keyClick(list, Qt::Key_Down);
    }
    while (list->currentIndex() > item) {
        QTest::keyClick(list, Qt::Key_Up);
    }
}

}  // namespace

class TestOddsWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { window_driver::PrepareWindowTests(); }

    void init()
    {
        window_ = std::make_unique<TfrmMain>();
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

    void cleanup()
    {
        tester_.reset();
        window_.reset();
    }

    void opensNonModalOnTheCurrentBoxes()
    {
        ClickBoxes(*window_, {"cbHetFemale1", "cbHetMale1"});
        TfrmOdds& odds = Open();
        QCOMPARE(odds.windowTitle(), QStringLiteral("Offspring odds"));
        QVERIFY(odds.isWindow());
        QVERIFY(!odds.isModal());
        QCOMPARE(Rows(odds), QStringList({"normal 3/4 66.67% het Amel", "Amel 1/4 "}));
        QCOMPARE(Cell(odds, 0, TOddsModel::colPercent), QStringLiteral("75.00%"));
        QCOMPARE(Cell(odds, 0, TOddsModel::colExpected), QStringLiteral("11.25"));
        QCOMPARE(Cell(odds, 0, TOddsModel::colAtLeastOne), QStringLiteral(">99.99%"));
        QCOMPARE(Cell(odds, 1, TOddsModel::colAtLeastOne), QStringLiteral("98.66%"));
        // The main window goes on by itself.
        ClickBox(*window_, "cbMale1");
        QCOMPARE(Rows(odds), QStringList({"normal 1/2 het Amel", "Amel 1/2 "}));
    }

    void followsEveryEventOnce_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("gene box") << QStringList({"cbFemale7"}) << QStringList({"normal 1 het Hypo"});
        QTest::newRow("Butter ticks two genes")
            << QStringList({"cbHetFemale10"}) << QStringList({"normal 1 50.00% het Amel, 50.00% het Caramel"});
        QTest::newRow("het Snow over visual Snow, six calculations")
            << QStringList({"cbMale13", "cbHetMale13"})
            << QStringList({"normal 1 50.00% het Amel, 50.00% het Anery A"});
        QTest::newRow("untick") << QStringList({"cbFemale1", "cbMale1", "cbMale1"})
                                << QStringList({"normal 1 het Amel"});
        QTest::newRow("Snow by Snow") << QStringList({"cbFemale13", "cbMale13"}) << QStringList({"Snow 1 "});
    }

    void followsEveryEventOnce()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QStringList, rows);
        TfrmOdds& odds = Open();
        for (const QString& box : clicks) {
            const int before = odds.CalculationCount();
            ClickBox(*window_, box);
            QCOMPARE(odds.CalculationCount(), before + 1);
        }
        QCOMPARE(Rows(odds), rows);
    }

    void certaintyPerTickedHetGene()
    {
        TfrmOdds& odds = Open();
        QCOMPARE(ShownCertainties(odds), QStringList());
        ClickBoxes(*window_, {"cbHetFemale13", "cbHetMale1"});
        QCOMPARE(ShownCertainties(odds),
                 QStringList({"cmbHetFemale1=100 %", "cmbHetFemale2=100 %", "cmbHetMale1=100 %"}));

        int before = odds.CalculationCount();
        PickCertainty(Certainty(odds, "cmbHetFemale1"), 1);
        QCOMPARE(odds.CalculationCount(), before + 1);
        QCOMPARE(Rows(odds),
                 QStringList({"normal 5/6 60.00% het Amel, 50.00% het Anery A", "Amel 1/6 50.00% het Anery A"}));
        PickCertainty(Certainty(odds, "cmbHetMale1"), 2);
        QCOMPARE(Rows(odds),
                 QStringList({"normal 11/12 45.45% het Amel, 50.00% het Anery A", "Amel 1/12 50.00% het Anery A"}));
        QCOMPARE(odds.Certainties().Female[0], TFraction(2, 3));
        QCOMPARE(odds.Certainties().Male[0], TFraction(1, 2));

        // A tick elsewhere keeps them; unticking the box forgets.
        ClickBox(*window_, "cbMale7");
        QCOMPARE(Certainty(odds, "cmbHetMale1")->currentText(), QStringLiteral("50 %"));
        ClickBox(*window_, "cbHetMale1");
        QCOMPARE(ShownCertainties(odds), QStringList({"cmbHetFemale1=66 %", "cmbHetFemale2=100 %"}));
        ClickBox(*window_, "cbHetMale1");
        QCOMPARE(Certainty(odds, "cmbHetMale1")->currentText(), QStringLiteral("100 %"));
        QCOMPARE(odds.Certainties().Male[0], TFraction(1));

        // A visual tick unticks the het box: forgotten too.
        ClickBox(*window_, "cbFemale1");
        ClickBox(*window_, "cbHetFemale1");
        QCOMPARE(Certainty(odds, "cmbHetFemale1")->currentText(), QStringLiteral("100 %"));

        // Clear forgets all.
        PickCertainty(Certainty(odds, "cmbHetFemale2"), 2);
        before = odds.CalculationCount();
        ClickButton(*window_, "btnClear");
        QCOMPARE(odds.CalculationCount(), before + 1);
        QCOMPARE(ShownCertainties(odds), QStringList());
        QCOMPARE(Rows(odds), QStringList({"normal 1 "}));
        ClickBox(*window_, "cbHetFemale2");
        QCOMPARE(ShownCertainties(odds), QStringList({"cmbHetFemale2=100 %"}));
    }

    void followsTheClutchSize()
    {
        ClickBoxes(*window_, {"cbHetFemale1", "cbHetMale1"});
        TfrmOdds& odds = Open();
        auto* clutch = odds.findChild<QSpinBox*>(QStringLiteral("seClutch"));
        QCOMPARE(clutch->value(), 15);
        clutch->setFocus();
        clutch->selectAll();
        QTest::keyClicks(clutch, "4");
        QCOMPARE(odds.Model().Odds().Clutch, 4);
        QCOMPARE(Cell(odds, 0, TOddsModel::colExpected), QStringLiteral("3.00"));
        QCOMPARE(Cell(odds, 1, TOddsModel::colAtLeastOne), QStringLiteral("68.36%"));  // 1 - (3/4)^4
        QTest::keyClick(clutch, Qt::Key_Up);
        QCOMPARE(Cell(odds, 1, TOddsModel::colExpected), QStringLiteral("1.25"));
        // The size stays when the boxes change.
        ClickBox(*window_, "cbMale1");
        QCOMPARE(Cell(odds, 0, TOddsModel::colExpected), QStringLiteral("2.50"));
    }

    void copiesTheTableAsTabSeparatedText()
    {
        ClickBoxes(*window_, {"cbHetFemale1", "cbMale1"});
        TfrmOdds& odds = Open();
        QApplication::clipboard()->clear();
        QTest::mouseClick(odds.findChild<QPushButton*>(QStringLiteral("btnCopy")), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("Looks like\tChance\t%\tPossible hets\tExpected in the clutch\tAt least one\n"
                                "normal\t1/2\t50.00%\thet Amel\t7.50\t>99.99%\n"
                                "Amel\t1/2\t50.00%\t\t7.50\t>99.99%\n"));
    }

    void leavesTheMainWindowAlone()
    {
        ClickBoxes(*window_, {"cbHetFemale1", "cbMale7"});
        const QStringList memo = MemoLines(*window_);
        const int calculations = window_->CalculationCount();
        TfrmOdds& odds = Open();
        QCOMPARE(window_->CalculationCount(), calculations);
        QCOMPARE(MemoLines(*window_), memo);
        PickCertainty(Certainty(odds, "cmbHetFemale1"), 1);
        odds.findChild<QSpinBox*>(QStringLiteral("seClutch"))->setValue(9);
        QCOMPARE(window_->CalculationCount(), calculations);
        QCOMPARE(MemoLines(*window_), memo);
        QCOMPARE(ClickBoxes(*window_, {"cbMale13"}), 3);  // as without the odds window
        odds.close();
        QCOMPARE(MemoLines(*window_).size(), 5);
    }

    void hiddenWindowForgetsAndCatchesUp()
    {
        ClickBoxes(*window_, {"cbHetFemale1"});
        TfrmOdds& odds = Open();
        PickCertainty(Certainty(odds, "cmbHetFemale1"), 1);
        odds.close();
        const int before = odds.CalculationCount();
        ClickBoxes(*window_, {"cbHetFemale1", "cbHetFemale1", "cbHetMale1"});
        QCOMPARE(odds.CalculationCount(), before);  // nothing reckoned unseen
        ClickButton(*window_, "btnOdds");
        QVERIFY(odds.isVisible());
        QCOMPARE(odds.CalculationCount(), before + 1);
        QCOMPARE(Rows(odds), QStringList({"normal 3/4 66.67% het Amel", "Amel 1/4 "}));
    }

    void closesWithTheMainWindow()
    {
        TfrmOdds& odds = Open();
        QVERIFY(odds.isVisible());
        window_->close();
        QVERIFY(!odds.isVisible());
    }

private:
    TfrmOdds& Open()
    {
        ClickButton(*window_, "btnOdds");
        auto* odds = window_->findChild<TfrmOdds*>(QStringLiteral("frmOdds"));
        if (odds == nullptr) {
            qFatal("the odds window did not open");
        }
        if (!tester_) {
            tester_ = std::make_unique<QAbstractItemModelTester>(
                odds->findChild<QTableView*>(QStringLiteral("tvOdds"))->model(),
                QAbstractItemModelTester::FailureReportingMode::QtTest);
        }
        return *odds;
    }

    std::unique_ptr<TfrmMain> window_;
    std::unique_ptr<QAbstractItemModelTester> tester_;
};

QTEST_MAIN(TestOddsWindow)
#include "tst_odds_window.moc"

// The odds window driven from the main window as a keeper drives it: it opens
// on the current boxes, follows every tick once per event, keeps a certainty
// per ticked het gene, follows the clutch size, copies its table, and leaves
// the main window as it would be without it.

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include <array>
#include <memory>

#include "cli_runner.h"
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
    // Goes through the view's model, so the rows come in the order the keeper sees, sorted or not.
    // A look with no possible hets leaves an empty last cell and so a trailing space, which is why
    // the expected texts read "Amel 1/4 " and "normal 1 ".
    const QAbstractItemModel* model = odds.findChild<QTableView*>(QStringLiteral("tvOdds"))->model();
    QStringList rows;
    for (int r = 0; r < model->rowCount(); ++r) {
        rows << model->index(r, TOddsModel::colLooks).data().toString() + " " +
                    model->index(r, TOddsModel::colChance).data().toString() + " " +
                    model->index(r, TOddsModel::colHets).data().toString();
    }
    return rows;
}

// Reads the window's own model, which lies under the sorted one of the view. The row number
// therefore counts in the engine's order and matches a row of Rows or ShownLooks only while no
// heading sorts the table.
QString Cell(const TfrmOdds& odds, int row, int column)
{
    return odds.Model().index(row, column).data().toString();
}

// Finds a certainty list by object name, whether it is visible or not. A wrong name ends the whole
// run through qFatal, because QVERIFY returns without a value and cannot be used in a function
// that returns a pointer.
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
    // A widget counts as visible only while its window is shown too, so a closed odds window gives
    // an empty list here.
    for (const QComboBox* list : odds.findChildren<QComboBox*>()) {
        if (list->isVisible()) {
            names << list->objectName() + "=" + list->currentText();
        }
    }
    // findChildren follows the object tree, not the screen. Sorting by name makes the result
    // independent of the order of creation and puts the female's lists before the male's.
    names.sort();
    return names;
}

// Picks an item as a keeper does: focus on the closed list, arrow keys.
void PickCertainty(QComboBox* list, int item)
{
    list->setFocus();
    // Each key press moves one item and reports its own change, so going from "100 %" to item 2
    // passes through item 1 and sets off two changes. The item must exist in the list: past either
    // end the key no longer moves the index and the loop would not finish.
    while (list->currentIndex() < item) {
        QTest::keyClick(list, Qt::Key_Down);
    }
    while (list->currentIndex() > item) {
        QTest::keyClick(list, Qt::Key_Up);
    }
}

// Every het box of the given parents.
QStringList AllHets(bool female, bool male)
{
    QStringList boxes;
    // Boxes 1 to 9 stand for one gene each. Higher numbers, such as 10 and 13 in the tests below,
    // tick several genes at once and are left out, so the number of names equals the number of
    // ticked het genes.
    for (int n = 1; n <= 9; ++n) {
        if (female) {
            boxes << QStringLiteral("cbHetFemale%1").arg(n);
        }
        if (male) {
            boxes << QStringLiteral("cbHetMale%1").arg(n);
        }
    }
    return boxes;
}

QTableView* Table(const TfrmOdds& odds)
{
    return odds.findChild<QTableView*>(QStringLiteral("tvOdds"));
}

// The looks in the order the table shows them.
QStringList ShownLooks(const TfrmOdds& odds)
{
    const QAbstractItemModel* model = Table(odds)->model();
    QStringList looks;
    for (int r = 0; r < model->rowCount(); ++r) {
        looks << model->index(r, TOddsModel::colLooks).data().toString();
    }
    return looks;
}

// A click on a heading, as the keeper's mouse does it.
void ClickHeading(const TfrmOdds& odds, int column)
{
    QHeaderView* header = Table(odds)->horizontalHeader();
    // The middle of the section keeps the click away from its edges, where a header takes a press
    // as the start of a resize. sectionViewportPosition allows for scrolling, and the click goes
    // to the viewport because that is the widget of a header that receives the mouse.
    const QPoint centre(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
}

}  // namespace

// Each test, and each data row of a test, works on a main window of its own. Most of the flow is
// the same: tick boxes in the main window, call Open to show the odds through the button, then
// compare the table or the calculation counter with values worked out by hand. Ticking before Open
// tests the state the window opens on; ticking after it tests how it follows.
class TestOddsWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { window_driver::PrepareWindowTests(); }

    // Qt runs init and cleanup around every data row as well, so no tick, certainty, sort order or
    // window position carries over from one row to the next.
    void init()
    {
        window_ = std::make_unique<TfrmMain>();
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

    void cleanup()
    {
        // The testers watch models that belong to the odds window, which is a child of the main
        // window and dies with it, so they go first. Emptying them also tells Open to attach new
        // ones to the next test's window.
        tester_.reset();
        sourceTester_.reset();
        window_.reset();
    }

    void opensNonModalOnTheCurrentBoxes()
    {
        ClickBoxes(*window_, {"cbHetFemale1", "cbHetMale1"});
        TfrmOdds& odds = Open();
        QCOMPARE(odds.windowTitle(), QStringLiteral("Offspring odds"));
        QVERIFY(odds.isWindow());
        QVERIFY(!odds.isModal());
        // Two hets give 1/4 Amel and 3/4 normal-looking babies. Of those three quarters two carry
        // the gene, hence 2/3 or 66.67%.
        QCOMPARE(Rows(odds), QStringList({"normal 3/4 66.67% het Amel", "Amel 1/4 "}));
        QCOMPARE(Cell(odds, 0, TOddsModel::colPercent), QStringLiteral("75.00%"));
        // The clutch starts at 15 eggs: 15 x 3/4 = 11.25 expected. At least one Amel is 1 -
        // (3/4)^15 = 98.66%, while at least one normal, 1 - (1/4)^15, is too near to certain for
        // two decimals and reads ">99.99%".
        QCOMPARE(Cell(odds, 0, TOddsModel::colExpected), QStringLiteral("11.25"));
        QCOMPARE(Cell(odds, 0, TOddsModel::colAtLeastOne), QStringLiteral(">99.99%"));
        QCOMPARE(Cell(odds, 1, TOddsModel::colAtLeastOne), QStringLiteral("98.66%"));
        // The main window goes on by itself.
        ClickBox(*window_, "cbMale1");
        // The male now shows Amel and passes it to each baby, so every normal-looking one is a
        // certain het and its text carries no percentage.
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
            // The count is taken afresh before each click, since opening the window may have
            // reckoned already. Asking for exactly one more catches both a missed change and a
            // click that ticks several boxes and reckons for each of them.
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
        // Box 13 ticks two het genes, so one click brings up two lists for the female.
        ClickBoxes(*window_, {"cbHetFemale13", "cbHetMale1"});
        QCOMPARE(ShownCertainties(odds),
                 QStringList({"cmbHetFemale1=100 %", "cmbHetFemale2=100 %", "cmbHetMale1=100 %"}));

        int before = odds.CalculationCount();
        // At 66 % the female carries Amel with chance 2/3, so an Amel baby has 2/3 x 1/4 = 1/6.
        // She passes the gene on with chance 1/3 and the male with 1/2, so a baby has one copy
        // with 1/3 x 1/2 + 2/3 x 1/2 = 1/2, and 1/2 out of 5/6 is 60%.
        PickCertainty(Certainty(odds, "cmbHetFemale1"), 1);
        QCOMPARE(odds.CalculationCount(), before + 1);
        QCOMPARE(Rows(odds),
                 QStringList({"normal 5/6 60.00% het Amel, 50.00% het Anery A", "Amel 1/6 50.00% het Anery A"}));
        // With the male at 50 % the two pass the gene on with chances 1/3 and 1/4. Both do so in
        // 1/12 of the babies; exactly one does in 1/3 x 3/4 + 2/3 x 1/4 = 5/12, and 5/12 out of
        // 11/12 is 45.45%.
        PickCertainty(Certainty(odds, "cmbHetMale1"), 2);
        QCOMPARE(Rows(odds),
                 QStringList({"normal 11/12 45.45% het Amel, 50.00% het Anery A", "Amel 1/12 50.00% het Anery A"}));
        // The item that reads "66 %" stands for exactly 2/3, not for 66/100. The arrays count
        // genes from 0 while the box and list names count from 1, so Female[0] belongs to
        // cmbHetFemale1.
        QCOMPARE(odds.Certainties().Female[0], TFraction(2, 3));
        QCOMPARE(odds.Certainties().Male[0], TFraction(1, 2));

        // A tick elsewhere keeps them; unticking the box forgets.
        ClickBox(*window_, "cbMale7");
        QCOMPARE(Certainty(odds, "cmbHetMale1")->currentText(), QStringLiteral("50 %"));
        ClickBox(*window_, "cbHetMale1");
        QCOMPARE(ShownCertainties(odds), QStringList({"cmbHetFemale1=66 %", "cmbHetFemale2=100 %"}));
        // Ticking the same box again shows whether the 50 % was dropped or only hidden along with
        // its list.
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
        // Clear empties several boxes at once and still has to cost a single calculation, like any
        // other event.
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
        // Without the selection the typed digit would be added to the 15 already there instead of
        // replacing it.
        clutch->selectAll();
        QTest::keyClicks(clutch, "4");
        // The new size counts as soon as it is typed, without Enter or a change of focus. The
        // expected number of normal babies is then 4 x 3/4 = 3.00, and one step up makes 5 x 1/4 =
        // 1.25 Amel.
        QCOMPARE(odds.Model().Odds().Clutch, 4);
        QCOMPARE(Cell(odds, 0, TOddsModel::colExpected), QStringLiteral("3.00"));
        QCOMPARE(Cell(odds, 1, TOddsModel::colAtLeastOne), QStringLiteral("68.36%"));  // 1 - (3/4)^4
        QTest::keyClick(clutch, Qt::Key_Up);
        QCOMPARE(Cell(odds, 1, TOddsModel::colExpected), QStringLiteral("1.25"));
        // The size stays when the boxes change.
        ClickBox(*window_, "cbMale1");
        // Still five eggs, but a het by an Amel now gives 1/2 of each look: 5 x 1/2 = 2.50. A
        // clutch size set back to 15 would read 7.50.
        QCOMPARE(Cell(odds, 0, TOddsModel::colExpected), QStringLiteral("2.50"));
    }

    void copiesTheTableAsTabSeparatedText()
    {
        ClickBoxes(*window_, {"cbHetFemale1", "cbMale1"});
        TfrmOdds& odds = Open();
        // Emptied first, so that text left over from an earlier copy cannot pass for this one.
        QApplication::clipboard()->clear();
        QTest::mouseClick(odds.findChild<QPushButton*>(QStringLiteral("btnCopy")), Qt::LeftButton);
        // The chance as no spreadsheet takes for a date ("1/2" is the 1st of
        // February), and as a number.
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("Looks like\tChance\tChance (decimal)\t%\tPossible hets\tExpected in the clutch\t"
                                "At least one\n"
                                "normal\t1 in 2\t0.5\t50.00%\thet Amel\t7.50\t>99.99%\n"
                                "Amel\t1 in 2\t0.5\t50.00%\t\t7.50\t>99.99%\n"));
        QCOMPARE(odds.findChild<QLabel*>(QStringLiteral("lbCopied"))->text(), QStringLiteral("Copied 2 rows"));
    }

    void leavesTheMainWindowAlone()
    {
        ClickBoxes(*window_, {"cbHetFemale1", "cbMale7"});
        // Both the report and the counter are taken before the odds window opens, so that the
        // opening itself is covered as well as the changes made inside it.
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
        // The reference is used again after this, so the test relies on close hiding the window
        // and not deleting it.
        odds.close();
        const int before = odds.CalculationCount();
        // The first click unticks the box and the second ticks it again, which must drop the 66 %
        // chosen before, even out of sight. The third adds the male.
        ClickBoxes(*window_, {"cbHetFemale1", "cbHetFemale1", "cbHetMale1"});
        QCOMPARE(odds.CalculationCount(), before);  // nothing reckoned unseen
        ClickButton(*window_, "btnOdds");
        QVERIFY(odds.isVisible());
        // Three changes while hidden cost one calculation on showing. The rows are those of two
        // certain hets: had the 66 % survived, they would read 5/6 and 60.00%, as in
        // certaintyPerTickedHetGene.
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

    // --- layout and placement ----------------------------------------------

    void staysNarrowAtNineHets_data()
    {
        QTest::addColumn<bool>("female");
        QTest::addColumn<bool>("male");
        QTest::newRow("female") << true << false;
        QTest::newRow("male") << false << true;
        QTest::newRow("both") << true << true;
    }

    void staysNarrowAtNineHets()
    {
        QFETCH(bool, female);
        QFETCH(bool, male);
        ClickBoxes(*window_, AllHets(female, male));
        TfrmOdds& odds = Open();
        QCOMPARE(ShownCertainties(odds).size(), (female ? 9 : 0) + (male ? 9 : 0));
        // The hint is what the layout needs for its contents, minimumWidth what is set on the
        // window itself. Either could force the window wide, so both are held to the limit.
        QVERIFY2(odds.minimumSizeHint().width() <= 720, qPrintable(QString::number(odds.minimumSizeHint().width())));
        QVERIFY(odds.minimumWidth() <= 720);
        // One row per gene: a parent's list beside the other's, in a column.
        for (int n = 1; n <= 9; ++n) {
            // With both parents ticked this is the female's list, and the male's is compared with
            // it below.
            const QWidget* shown = Certainty(odds, QStringLiteral("cmbHet%1%2").arg(female ? "Female" : "Male").arg(n));
            const auto* label = odds.findChild<QLabel*>(QStringLiteral("lbCertainty%1").arg(n));
            QVERIFY(label->isVisible());
            // The label is shared by the two parents, so its buddy, the widget its shortcut leads
            // to, has to be a list that is shown: the male's when only he has hets, the female's
            // otherwise.
            QCOMPARE(label->buddy(), shown);
            QCOMPARE(label->geometry().center().y(), shown->geometry().center().y());
            if (female && male) {
                const QWidget* other = Certainty(odds, QStringLiteral("cmbHetMale%1").arg(n));
                QCOMPARE(other->geometry().center().y(), shown->geometry().center().y());
                QVERIFY(other->geometry().left() > shown->geometry().right());
            }
        }
        // A parent with no het ticked has no lists, and a note takes their place. It has to go as
        // soon as that parent has one.
        QCOMPARE(odds.findChild<QLabel*>(QStringLiteral("lbNoHetFemale"))->isVisible(), !female);
        QCOMPARE(odds.findChild<QLabel*>(QStringLiteral("lbNoHetMale"))->isVisible(), !male);
    }

    void opensBesideTheMainWindowAsItsToolWindow()
    {
        TfrmOdds& odds = Open();
        QCOMPARE(odds.parentWidget(), window_.get());
        QCOMPARE(odds.windowType(), Qt::Tool);
        const QRect area = window_->screen()->availableGeometry();
        // frameGeometry takes in the title bar and borders, so the frame must fit on the screen as
        // well as the contents.
        QVERIFY2(
            area.contains(odds.frameGeometry()),
            qPrintable(QStringLiteral("%1,%2 %3x%4").arg(odds.x()).arg(odds.y()).arg(odds.width()).arg(odds.height())));
        // Every heading in sight, none cut below its own width.
        const QHeaderView* header = Table(odds)->horizontalHeader();
        for (int column = 0; column < TOddsModel::ColumnCount; ++column) {
            QVERIFY(header->sectionViewportPosition(column) + header->sectionSize(column) <=
                    header->viewport()->width());
            // A stretched column takes the width that is left over and may be narrower than its
            // hint, so it is let off. The others must show their whole heading.
            QVERIFY(header->sectionSize(column) >= header->sectionSizeHint(column) ||
                    header->sectionResizeMode(column) == QHeaderView::Stretch);
        }
        // Where the keeper moves it, it opens again.
        odds.move(area.topLeft() + QPoint(10, 20));
        // The position is read back rather than assumed, since the window system may put the
        // window a little off the place asked for. What counts is that it reopens where it really
        // stood.
        const QPoint moved = odds.pos();
        odds.close();
        ClickButton(*window_, "btnOdds");
        QCOMPARE(odds.pos(), moved);
    }

    // --- keyboard -----------------------------------------------------------

    void tableIsOneTabStop_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Tab") << int(Qt::Key_Tab);
        // Qt delivers Shift+Tab as a key of its own, Key_Backtab, so the row sends that and no
        // modifier.
        QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab);
    }

    void tableIsOneTabStop()
    {
        QFETCH(int, key);
        ClickBoxes(*window_, AllHets(true, true));
        TfrmOdds& odds = Open();
        // A widget has the keyboard focus only while its window is active, so the activation must
        // be awaited before setFocus can be checked.
        odds.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&odds));
        QTableView* table = Table(odds);
        table->setFocus();
        QTRY_VERIFY(table->hasFocus());
        // The arrows move within it.
        table->setCurrentIndex(table->model()->index(0, 0));
        QTest::keyClick(table, Qt::Key_Down);
        QCOMPARE(table->currentIndex().row(), 1);
        QTest::keyClick(table, Qt::Key(key));
        QVERIFY(!table->hasFocus());
        // Focus has to land on another widget of the same window. If nothing held it, focusWidget
        // would be null and this check would fail as well.
        QVERIFY(odds.isAncestorOf(QApplication::focusWidget()));
        // A table view by default uses Tab to step from cell to cell. The row staying at 1 shows
        // that the key left the table and moved nothing inside it.
        QCOMPARE(table->currentIndex().row(), 1);
    }

    void escapeAndCtrlWClose_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("focus");
        // The rows differ in the focused widget because a table, a spin box or a list sees the key
        // first and might keep it. The shortcut has to work from each of them.
        QTest::newRow("Escape on the table") << int(Qt::Key_Escape) << int(Qt::NoModifier) << "tvOdds";
        QTest::newRow("Escape on the clutch") << int(Qt::Key_Escape) << int(Qt::NoModifier) << "seClutch";
        QTest::newRow("Ctrl+W on the table") << int(Qt::Key_W) << int(Qt::ControlModifier) << "tvOdds";
        QTest::newRow("Ctrl+W on a certainty") << int(Qt::Key_W) << int(Qt::ControlModifier) << "cmbHetFemale1";
    }

    void escapeAndCtrlWClose()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, focus);
        ClickBoxes(*window_, {"cbHetFemale1"});
        TfrmOdds& odds = Open();
        odds.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&odds));
        auto* widget = odds.findChild<QWidget*>(focus);
        widget->setFocus();
        QTRY_VERIFY(widget->hasFocus());
        QTest::keyClick(widget, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(!odds.isVisible());
        QVERIFY(window_->isVisible());
    }

    // --- what the table says ----------------------------------------------

    // At nine certain hets per parent a look showing k genes has chance
    // 3^(9-k)/4^9; below 1/20000 (k >= 7: 36 + 9 + 1 looks) it would round
    // to 0.00%.
    void rareLooksReadBelowAHundredth()
    {
        ClickBoxes(*window_, AllHets(true, true));
        TfrmOdds& odds = Open();
        // Each of nine genes either shows or does not: 2^9 = 512 looks.
        QCOMPARE(odds.Model().rowCount(), 512);
        int rare = 0;
        for (int r = 0; r < odds.Model().rowCount(); ++r) {
            const TPhenotypeOdds& look = odds.Model().Odds().Phenotypes.at(static_cast<std::size_t>(r));
            // 1/20000 is 0.005%, the point below which two decimals round to 0.00%. Six genes
            // showing give 27/262144, about 0.0103%, which still reads as a number; seven give
            // 9/262144, about 0.0034%. The comparison is done in exact fractions, so no rounding
            // blurs the border.
            const bool below = look.Chance * TFraction(20000) < TFraction(1);
            rare += below ? 1 : 0;
            const QString percent = Cell(odds, r, TOddsModel::colPercent);
            // Comparing two truth values checks both directions: a rare look must have the short
            // form, and a look above the border must not.
            QCOMPARE(percent == QStringLiteral("<0.01%"), below);
            QVERIFY(percent != QStringLiteral("0.00%"));
        }
        QCOMPARE(rare, 46);
    }

    // Nine genes at 66 % on both sides: a normal-looking baby is
    // (8/9)^9 = 134217728/387420489, nine digits a side: the cell reads
    // "≈ 1 in 2.89", the tooltip keeps the fraction.
    void longFractionsReadAsOneInN()
    {
        ClickBoxes(*window_, AllHets(true, true));
        TfrmOdds& odds = Open();
        for (int gene = 1; gene <= clutchcast::kGeneCount; ++gene) {
            // Item 1 is "66 %", or 2/3. Such a parent passes the gene on with chance 1/3, so a
            // baby shows it with 1/9 and looks normal for that gene with 8/9.
            Certainty(odds, QStringLiteral("cmbHetFemale%1").arg(gene))->setCurrentIndex(1);
            Certainty(odds, QStringLiteral("cmbHetMale%1").arg(gene))->setCurrentIndex(1);
        }
        const QAbstractItemModel& model = odds.Model();
        QCOMPARE(model.index(0, TOddsModel::colLooks).data().toString(), QStringLiteral("normal"));
        QCOMPARE(model.index(0, TOddsModel::colChance).data().toString(), QStringLiteral("\u2248 1 in 2.89"));
        QCOMPARE(model.index(0, TOddsModel::colChance).data(Qt::ToolTipRole).toString(),
                 QStringLiteral("134217728/387420489"));
        // Asked once more through the view's model, because that is where the keeper's tooltip
        // comes from: the sorting layer has to hand on the tooltip and not only the text.
        QCOMPARE(Table(odds)->model()->index(0, TOddsModel::colChance).data(Qt::ToolTipRole).toString(),
                 QStringLiteral("134217728/387420489"));
    }

    void tooltipsExplain()
    {
        // Nine hets on the female's side make the list of possible hets long enough to be cut,
        // while the single het of the male keeps the first chance at a plain 3/4. The tooltip of
        // each cell checked can therefore equal its text, unlike the shortened chances of
        // longFractionsReadAsOneInN.
        ClickBoxes(*window_, AllHets(true, false));
        ClickBox(*window_, "cbHetMale1");
        TfrmOdds& odds = Open();
        const QAbstractItemModel* model = Table(odds)->model();
        for (int column = 0; column < TOddsModel::ColumnCount; ++column) {
            const QString heading = model->headerData(column, Qt::Horizontal).toString();
            QVERIFY(model->headerData(column, Qt::Horizontal, Qt::ToolTipRole)
                        .toString()
                        .startsWith(heading + QStringLiteral(": ")));
        }
        // A size other than the 15 the window starts with, so the heading's tooltip must follow
        // the spin box to pass.
        odds.findChild<QSpinBox*>(QStringLiteral("seClutch"))->setValue(12);
        QCOMPARE(model->headerData(TOddsModel::colAtLeastOne, Qt::Horizontal, Qt::ToolTipRole).toString(),
                 QStringLiteral("At least one: the chance that a clutch of 12 eggs holds at least one baby of this "
                                "look"));
        // The whole text of a cell that may be cut.
        for (const int column : {int(TOddsModel::colLooks), int(TOddsModel::colChance), int(TOddsModel::colHets)}) {
            const QModelIndex cell = model->index(0, column);
            QCOMPARE(cell.data(Qt::ToolTipRole).toString(), cell.data().toString());
        }
        QVERIFY(model->index(0, TOddsModel::colHets).data().toString().size() > 100);
        for (const QComboBox* list : {Certainty(odds, "cmbHetFemale9"), Certainty(odds, "cmbHetMale1")}) {
            QCOMPARE(list->toolTip(), QStringLiteral("100 % = proven het; 66 % = a normal-looking baby of two hets; "
                                                     "50 % = a baby of a het and a normal animal"));
        }
    }

    // --- sorting --------------------------------------------------------------

    void sortsByAHeadingClick_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("firstClick");
        QTest::addColumn<QStringList>("secondClick");
        const QStringList engine = {"normal", "Amel", "Hypo", "Amel, Hypo"};
        QTest::newRow("looks, A to Z first")
            << int(TOddsModel::colLooks) << QStringList({"Amel", "Amel, Hypo", "Hypo", "normal"})
            << QStringList({"normal", "Hypo", "Amel, Hypo", "Amel"});
        // By value, not by text: "6.25%" comes before "18.75%".
        QTest::newRow("percent, largest first")
            << int(TOddsModel::colPercent) << engine << QStringList({"Amel, Hypo", "Amel", "Hypo", "normal"});
        QTest::newRow("at least one") << int(TOddsModel::colAtLeastOne) << engine
                                      << QStringList({"Amel, Hypo", "Amel", "Hypo", "normal"});
    }

    void sortsByAHeadingClick()
    {
        QFETCH(int, column);
        QFETCH(QStringList, firstClick);
        QFETCH(QStringList, secondClick);
        ClickBoxes(*window_, {"cbHetFemale1", "cbHetFemale7", "cbHetMale1", "cbHetMale7"});
        TfrmOdds& odds = Open();
        const QStringList engine = ShownLooks(odds);
        QCOMPARE(engine, QStringList({"normal", "Amel", "Hypo", "Amel, Hypo"}));
        QHeaderView* header = Table(odds)->horizontalHeader();

        // The clicks on one heading go round in three steps: sorted, sorted the other way, then
        // back to the engine's order with no sort indicator, which the header reports as section
        // -1.
        ClickHeading(odds, column);
        QCOMPARE(ShownLooks(odds), firstClick);
        QCOMPARE(header->sortIndicatorSection(), column);
        ClickHeading(odds, column);
        QCOMPARE(ShownLooks(odds), secondClick);
        ClickHeading(odds, column);
        QCOMPARE(ShownLooks(odds), engine);
        QCOMPARE(header->sortIndicatorSection(), -1);

        // New odds come in the engine's order too.
        ClickHeading(odds, column);
        ClickHeading(odds, column);
        // The male carries nothing of gene 9, so it shows in no baby and the four looks stay the
        // same. Any change in their order could only come from the sorting.
        ClickBox(*window_, "cbFemale9");
        QCOMPARE(header->sortIndicatorSection(), -1);
        QCOMPARE(ShownLooks(odds), QStringList({"normal", "Amel", "Hypo", "Amel, Hypo"}));
    }

    // The copy keeps the keeper's order, and each chance survives a paste into
    // a spreadsheet: not a bare "n/m" (a date there), and as a number too.
    void copyReadsInASpreadsheet()
    {
        ClickBoxes(*window_, AllHets(true, true));
        TfrmOdds& odds = Open();
        // Sorting from A to Z makes the shown order differ from the engine's, so the comparison
        // with the view below tells which of the two was copied.
        ClickHeading(odds, TOddsModel::colLooks);
        QTest::mouseClick(odds.findChild<QPushButton*>(QStringLiteral("btnCopy")), Qt::LeftButton);
        QCOMPARE(odds.findChild<QLabel*>(QStringLiteral("lbCopied"))->text(), QStringLiteral("Copied 512 rows"));
        QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'));
        // The text ends in a line break, so the split leaves one empty piece at the end. Without
        // it there remain 512 rows and the headings, 513 lines.
        QCOMPARE(lines.takeLast(), QString());
        QCOMPARE(lines.size(), 513);
        const QStringList headings = lines.takeFirst().split(QLatin1Char('\t'));
        QCOMPARE(headings.mid(1, 2), QStringList({"Chance", "Chance (decimal)"}));
        const QRegularExpression bareFraction(QStringLiteral("^\\d+/\\d+$"));
        const QAbstractItemModel* shown = Table(odds)->model();
        for (int r = 0; r < lines.size(); ++r) {
            const QStringList cells = lines.at(r).split(QLatin1Char('\t'));
            QCOMPARE(cells.size(), headings.size());
            QCOMPARE(cells.at(0), shown->index(r, TOddsModel::colLooks).data().toString());
            const QString fraction = shown->index(r, TOddsModel::colChance).data().toString();
            QVERIFY2(!bareFraction.match(cells.at(1)).hasMatch(), qPrintable(cells.at(1)));
            QCOMPARE(cells.at(1), QString(fraction).replace(QLatin1Char('/'), QStringLiteral(" in ")));
            // With certain hets the denominator is at most 4^9 = 262144, so each chance here is
            // short enough to be shown as n/m and splits into two parts. A shortened "1 in n"
            // chance would have no slash to split at.
            const QStringList parts = fraction.split(QLatin1Char('/'));
            bool ok = false;
            const double decimal = cells.at(2).toDouble(&ok);
            // The smallest chance is 1/262144, about 0.0000038, a size at which number formatting
            // often turns to an exponent. The copy must write it out in plain digits.
            QVERIFY2(ok && !cells.at(2).contains(QLatin1Char('e')), qPrintable(cells.at(2)));
            // QCOMPARE on doubles allows a relative difference of about one in 10^12, so the
            // decimal must carry nearly full precision even for the rarest look; a few rounded
            // places would fail.
            QCOMPARE(decimal, parts.at(0).toDouble() / parts.at(1).toDouble());
        }
    }

    // The odds reckon Motley and Stripe as two alleles of one gene, as a
    // keeper hatches them, and say so under the table; the report in the main
    // window keeps its two genes.
    void motleyWithStripeTakesOneGene()
    {
        ClickBoxes(*window_, {"cbFemale5", "cbMale4"});
        const QStringList report = MemoLines(*window_);
        TfrmOdds& odds = Open();
        // As two alleles of one gene, each baby gets Motley from one parent and Stripe from the
        // other, and Motley is what shows. Reckoned as two genes the same pair would give normal
        // babies het for both.
        QCOMPARE(Rows(odds), QStringList({"Motley 1 het Stripe"}));
        QCOMPARE(Cell(odds, 0, TOddsModel::colPercent), QStringLiteral("100.00%"));
        const auto* note = odds.findChild<QLabel*>(QStringLiteral("lbOddsNote"));
        QVERIFY(note->isVisible());
        QCOMPARE(note->text(), QStringLiteral("Motley and Stripe are two alleles of one gene: these odds take Motley "
                                              "over Stripe; the report counts them as two genes."));
        QCOMPARE(MemoLines(*window_), report);
        QVERIFY(report.join(QLatin1Char('\n')).contains(QStringLiteral("het. Stripe")));
        // Without Stripe in play the line goes.
        ClickBox(*window_, "cbMale4");
        // The male is now plain, so a baby has a single Motley copy and looks normal.
        QCOMPARE(Rows(odds), QStringList({"normal 1 het Motley"}));
        QVERIFY(!note->isVisible());
        // Boxes no snake can have: the report's two genes, and why.
        ClickBoxes(*window_, {"cbMale4", "cbMale5"});
        // These rows are the same as those of the first pair, though they are reached by counting
        // two genes. Only the text of the note tells the two cases apart, so it is checked as
        // well.
        QCOMPARE(Rows(odds), QStringList({"Motley 1 het Stripe"}));
        QVERIFY(note->isVisible());
        QVERIFY2(note->text().contains(QStringLiteral("no snake has the male's boxes")), qPrintable(note->text()));
    }

    // Without Motley with Stripe the catalogue answers as the report's genes
    // always did, with no line under the table.
    void plainPairsShowNoLine_data()
    {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("hets of one gene")
            << QStringList{"cbHetFemale1", "cbHetMale1"} << QStringList{"normal 3/4 66.67% het Amel", "Amel 1/4 "};
        // The female shows both genes and the male is het for both, so each shows in half of the
        // babies: 1/2 x 1/2 = 1/4 for each of the four looks. The male's visual Hypo makes every
        // baby het for it.
        QTest::newRow("Snow by hets") << QStringList{"cbFemale1", "cbFemale2", "cbHetMale1", "cbHetMale2", "cbMale7"}
                                      << QStringList{"normal 1/4 het Amel, het Anery A, het Hypo",
                                                     "Amel 1/4 het Anery A, het Hypo", "Anery A 1/4 het Amel, het Hypo",
                                                     "Snow 1/4 het Hypo"};
        // Hets in the catalogue's order, as the companion lists them.
        QTest::newRow("Motley alone") << QStringList{"cbFemale5", "cbHetMale5", "cbHetFemale8"}
                                      << QStringList{"normal 1/2 50.00% het Lavender, het Motley",
                                                     "Motley 1/2 50.00% het Lavender"};
    }

    void plainPairsShowNoLine()
    {
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, rows);
        ClickBoxes(*window_, boxes);
        TfrmOdds& odds = Open();
        QCOMPARE(Rows(odds), rows);
        QVERIFY(!odds.findChild<QLabel*>(QStringLiteral("lbOddsNote"))->isVisible());
    }

    // The window's table and the companion's --odds for the same two animals,
    // cell by cell, certainties and clutch included.
    void agreesWithTheCompanion_data()
    {
        QTest::addColumn<QStringList>("boxes");
        // Each entry names a list and the index of the item to pick: 1 for 66 %, 2 for 50 %. They
        // have to say the same as the percentages written in the female and male texts of the row.
        QTest::addColumn<QStringList>("certainties");  // list=item
        QTest::addColumn<QString>("female");
        QTest::addColumn<QString>("male");
        QTest::newRow("Motley x Stripe") << QStringList{"cbFemale5", "cbMale4"} << QStringList{}
                                         << QStringLiteral("Motley") << QStringLiteral("Stripe");
        QTest::newRow("Motley het Stripe, both")
            << QStringList{"cbFemale5", "cbHetFemale4", "cbMale5", "cbHetMale4"} << QStringList{}
            << QStringLiteral("Motley het Stripe") << QStringLiteral("Motley, het Stripe");
        QTest::newRow("possible hets") << QStringList{"cbHetFemale1", "cbFemale7", "cbHetMale1", "cbHetMale5",
                                                      "cbHetFemale4"}
                                       << QStringList{"cmbHetFemale1=1", "cmbHetMale1=2"}
                                       << QStringLiteral("66% het Amel, Hypo, het Stripe")
                                       << QStringLiteral("50% het Amel, het Motley");
        QTest::newRow("Fire and Plasma") << QStringList{"cbFemale1",  "cbHetFemale9", "cbHetFemale8",
                                                        "cbHetMale1", "cbMale9",      "cbHetMale8"}
                                         << QStringList{} << QStringLiteral("Amel, het Bloodred, het Lavender")
                                         << QStringLiteral("het Amel, Bloodred, het Lavender");
    }

    void agreesWithTheCompanion()
    {
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, certainties);
        QFETCH(QString, female);
        QFETCH(QString, male);
        ClickBoxes(*window_, boxes);
        TfrmOdds& odds = Open();
        // The picks come after the ticks, because a box that is newly ticked starts its list at
        // 100 %.
        for (const QString& pick : certainties) {
            const QStringList parts = pick.split(QLatin1Char('='));
            PickCertainty(Certainty(odds, parts.at(0)), parts.at(1).toInt());
        }
        auto* clutch = odds.findChild<QSpinBox*>(QStringLiteral("seClutch"));
        clutch->setFocus();
        clutch->selectAll();
        QTest::keyClicks(clutch, "12");
        const QStringList lines =
            clutchcast::test::CliLines({"--odds", "--female", female, "--male", male, "--clutch", "12"});
        // The companion prints one line more than there are looks, so row r of the table is its
        // line r + 1. Both are in the engine's order, as Cell reads the model under the sorted
        // view.
        QCOMPARE(lines.size(), odds.Model().rowCount() + 1);
        // The order in which the companion prints its columns, which is not the order of the
        // table.
        const std::array<int, 6> columns = {TOddsModel::colPercent,    TOddsModel::colChance, TOddsModel::colExpected,
                                            TOddsModel::colAtLeastOne, TOddsModel::colLooks,  TOddsModel::colHets};
        for (int r = 0; r < odds.Model().rowCount(); ++r) {
            QStringList shown;
            for (const int column : columns) {
                shown << Cell(odds, r, column);
            }
            // Trimming a printed line with no possible hets leaves no last column at all, so the
            // empty cell is dropped here to keep the two lists equally long.
            if (shown.back().isEmpty()) {
                shown.removeLast();
            }
            // Columns are parted by two or more spaces. Single spaces occur inside a cell, as in
            // "het Amel" or "Amel, Hypo", and must not split it.
            QCOMPARE(lines.at(r + 1).trimmed().split(QRegularExpression(QStringLiteral("\\s{2,}"))), shown);
        }
    }

private:
    // Shows the odds window by the keeper's own button and hands it out by reference. The search
    // comes after the click, and a missing window ends the run, since there would be nothing to
    // refer to.
    TfrmOdds& Open()
    {
        ClickButton(*window_, "btnOdds");
        auto* odds = window_->findChild<TfrmOdds*>(QStringLiteral("frmOdds"));
        if (odds == nullptr) {
            qFatal("the odds window did not open");
        }
        // Attached once per test and kept until cleanup. From then on every change of the models
        // is checked for consistent signals and indexes, and a breach counts as a failure of the
        // running test, so the tests of ticks, clutch and sorting check this on the side.
        if (!tester_) {
            // The sorted view's model and the odds under it.
            tester_ = std::make_unique<QAbstractItemModelTester>(
                Table(*odds)->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
            sourceTester_ = std::make_unique<QAbstractItemModelTester>(
                odds->findChild<TOddsModel*>(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        }
        return *odds;
    }

    // Declared before the testers, so it is destroyed after them, the same order that cleanup
    // keeps.
    std::unique_ptr<TfrmMain> window_;
    std::unique_ptr<QAbstractItemModelTester> tester_;
    std::unique_ptr<QAbstractItemModelTester> sourceTester_;
};

QTEST_MAIN(TestOddsWindow)
#include "tst_odds_window.moc"

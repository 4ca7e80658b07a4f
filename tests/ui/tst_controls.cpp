// The control layer on its own: click semantics of check boxes and radio
// groups, the component list, alignment, error handling at the outermost
// handler, one redraw per event, and the grid's item model.

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <stdexcept>

#include "engine/cross/grid_store.h"
#include "engine/cross/string_list.h"
#include "ui/controls.h"

using namespace clutchcast;
using namespace clutchcast::ui;

namespace {

// A form with a few controls, built as the window builds its own.
class TTestForm : public TForm {
public:
    // The order of the Create calls is part of the contract:
    // componentsInCreationOrderAndFoundByName compares the component list with exactly this
    // sequence, so a control added or moved here means changing that list too. The parent does not
    // matter for it: Fixed sits in Rest, yet is listed before A and B in Top.
    TTestForm()
    {
        Top = Create<TPanel>(this, "Top");
        Top->setGeometry(0, 0, 300, 40);
        SetAlign(Top, TAlign::Top);
        Left = Create<TPanel>(this, "Left");
        Left->setGeometry(0, 40, 50, 100);
        SetAlign(Left, TAlign::Left);
        Right = Create<TPanel>(this, "Right");
        Right->setGeometry(250, 40, 30, 100);
        SetAlign(Right, TAlign::Right);
        Rest = Create<TPanel>(this, "Rest");
        // Rest gets no geometry of its own because Client takes what the aligned panels leave
        // over. At 300 x 200 that is x 50, y 40, 220 wide and 160 high.
        SetAlign(Rest, TAlign::Client);
        Fixed = Create<TCheckBox>(Rest, "Fixed");
        Fixed->setGeometry(5, 6, 70, 17);
        A = Create<TCheckBox>(Top, "A");
        B = Create<TCheckBox>(Top, "B");
        Group = Create<TRadioGroup>(Rest, "Group");
        Group->setGeometry(5, 30, 98, 54);
        Group->SetItems({QStringLiteral("One"), QStringLiteral("Two")});
        // Selected before a test can attach a handler, so the click counters start at 0 with item
        // 0 already chosen.
        Group->SetItemIndex(0);
        Memo = Create<TMemo>(Rest, "Memo");
        Grid = Create<TStringGrid>(Rest, "Grid");
        // From here on the handlers write to Lines and Store, and the tests read the outcome back
        // through Memo and Grid.
        Memo->BindLines(&Lines);
        Grid->BindStore(&Store);
        // Qt holds back the resize event of a hidden widget until it is shown, and several tests
        // never show the form, so the alignment is asked for outright once the panels and the size
        // are set.
        resize(300, 200);
        RealignAll();
    }
    TTestForm(const TTestForm&) = delete;
    TTestForm& operator=(const TTestForm&) = delete;
    TTestForm(TTestForm&&) = delete;
    TTestForm& operator=(TTestForm&&) = delete;
    // Lines and Store are destroyed as soon as this body ends, while the controls live on until
    // the base class part of the form goes. Unbinding first keeps Memo and Grid from holding
    // pointers to dead members.
    ~TTestForm() override
    {
        Memo->BindLines(nullptr);
        Grid->BindStore(nullptr);
    }

    TPanel* Top;
    TPanel* Left;
    TPanel* Right;
    TPanel* Rest;
    TCheckBox* Fixed;
    TCheckBox* A;
    TCheckBox* B;
    TRadioGroup* Group;
    TMemo* Memo;
    TStringGrid* Grid;
    TStringList Lines;
    TStringGridStore Store;
};

}  // namespace

class TestControls : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this before each test function, and before each data row of one. The reporter
    // is global and captures this test object; clearing the list first keeps one test's errors out
    // of the next one's comparison.
    void init()
    {
        errors_.clear();
        SetErrorReporter([this](const QString& message) { errors_ << message; });
    }
    // Takes the reporter away again so that the captured pointer to the test object is not left
    // behind in global state.
    void cleanup() { SetErrorReporter(nullptr); }

    void checkBoxRaisesOnEveryChangeAndOnlyOnAChange()
    {
        TTestForm form;
        QList<bool> seen;
        form.A->OnClick = [&](QObject* sender) {
            QCOMPARE(sender, form.A);
            seen << form.A->Checked();
        };
        form.A->SetChecked(true);
        QCOMPARE(seen, QList<bool>({true}));  // inside the setter, new state
        form.A->SetChecked(true);
        QCOMPARE(seen.size(), 1);
        form.show();
        // The point lies near the left edge, over the box itself. The default would be the middle
        // of the widget, which can miss the clickable part when the widget is wider than its
        // contents.
        QTest::mouseClick(form.A, Qt::LeftButton, Qt::NoModifier, QPoint(8, form.A->height() / 2));
        QCOMPARE(seen, QList<bool>({true, false}));
        QTest::keyClick(form.A, Qt::Key_Space);
        QCOMPARE(seen, QList<bool>({true, false, true}));
    }

    void nestedHandlersRunInsideTheSetter()
    {
        TTestForm form;
        QStringList order;
        // The order list tells a direct call from a deferred one: were B's event queued until A's
        // handler was done, "B" would come after "A ends".
        form.A->OnClick = [&](QObject*) {
            order << QStringLiteral("A begins");
            form.B->SetChecked(true);
            order << QStringLiteral("A ends");
        };
        form.B->OnClick = [&](QObject*) { order << QStringLiteral("B"); };
        form.A->SetChecked(true);
        QCOMPARE(order, QStringList({"A begins", "B", "A ends"}));
    }

    // A control that no form owns still raises its events, straight to the
    // handler.
    void controlsWithoutAFormCallTheirHandlersDirectly()
    {
        TCheckBox loose(nullptr);
        TButton button(nullptr);
        int checks = 0;
        int clicks = 0;
        loose.OnClick = [&](QObject* sender) {
            QCOMPARE(sender, &loose);
            ++checks;
        };
        button.OnClick = [&](QObject*) { ++clicks; };
        loose.SetChecked(true);
        loose.SetChecked(false);
        button.click();
        // A new box starts unchecked, so setting it to true and then to false makes two changes
        // and two calls.
        QCOMPARE(checks, 2);
        QCOMPARE(clicks, 1);
    }

    void radioGroupRaisesOnlyWhenTheSelectionMoves()
    {
        TTestForm form;
        int clicks = 0;
        form.Group->OnClick = [&](QObject* sender) {
            QCOMPARE(sender, form.Group);
            ++clicks;
        };
        form.show();
        // setFocus takes effect only in an active window, and the keyboard step below depends on
        // it.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QCOMPARE(form.Group->ItemIndex(), 0);
        QCOMPARE(clicks, 0);  // loading raised nothing

        QRadioButton* one = form.Group->Button(0);
        QRadioButton* two = form.Group->Button(1);
        QTest::mouseClick(one, Qt::LeftButton, Qt::NoModifier, QPoint(6, one->height() / 2));
        QCOMPARE(clicks, 0);  // the selected item again
        QTest::mouseClick(two, Qt::LeftButton, Qt::NoModifier, QPoint(6, two->height() / 2));
        QCOMPARE(clicks, 1);
        QCOMPARE(form.Group->ItemIndex(), 1);
        two->setFocus();
        // Up in a group of exclusive radio buttons moves both focus and selection to the button
        // before, here from item 1 to item 0. That is a real move, so it counts as the second
        // click; setting index 0 again afterwards adds none.
        QTest::keyClick(two, Qt::Key_Up);  // the keyboard moves it back
        QCOMPARE(clicks, 2);
        QCOMPARE(form.Group->ItemIndex(), 0);
        form.Group->SetItemIndex(0);
        QCOMPARE(clicks, 2);
    }

    void componentsInCreationOrderAndFoundByName()
    {
        TTestForm form;
        QStringList names;
        for (int i = 0; i < form.ComponentCount(); ++i) {
            names << form.Components(i)->objectName();
        }
        QCOMPARE(names, QStringList({"Top", "Left", "Right", "Rest", "Fixed", "A", "B", "Group", "Memo", "Grid"}));
        QCOMPARE(form.FindComponent(u"Group"), form.Group);
        QCOMPARE(form.FindComponent(u"Missing"), nullptr);
    }

    void alignmentFollowsTheForm_data()
    {
        // The form is built at 300 x 200, so the first row checks the layout as constructed and
        // the other two check it after growing and shrinking.
        QTest::addColumn<QSize>("size");
        QTest::newRow("stored") << QSize(300, 200);
        QTest::newRow("larger") << QSize(640, 480);
        QTest::newRow("smaller") << QSize(200, 120);
    }
    void alignmentFollowsTheForm()
    {
        QFETCH(QSize, size);
        TTestForm form;
        form.resize(size);
        form.show();
        // The pending resize and layout events have been handled once the window is exposed;
        // geometry read earlier could still be the old one.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const int w = size.width();
        const int h = size.height();
        // Top takes the full width first, and the side panels share the height below it. Rest
        // loses 50 + 30 = 80 in width: at 200 x 120, Right starts at x 170 and Rest is 120 x 80 at
        // (50, 40).
        QCOMPARE(form.Top->geometry(), QRect(0, 0, w, 40));
        QCOMPARE(form.Left->geometry(), QRect(0, 40, 50, h - 40));
        QCOMPARE(form.Right->geometry(), QRect(w - 30, 40, 30, h - 40));
        QCOMPARE(form.Rest->geometry(), QRect(50, 40, w - 80, h - 40));
        QCOMPARE(form.Fixed->geometry(), QRect(5, 6, 70, 17));  // no alignment: stays put
    }

    void outermostHandlerReportsAnErrorAndTheFormGoesOn()
    {
        TTestForm form;
        bool fail = true;
        form.A->OnClick = [&](QObject*) {
            form.Lines.Add("written before the failure");
            if (fail) {
                throw std::runtime_error("the calculation failed");
            }
        };
        // The exception must not escape from this setter, or the test would end here. It is caught
        // on the way out, and only its message reaches the reporter.
        form.A->SetChecked(true);
        QCOMPARE(errors_, QStringList({"the calculation failed"}));
        QCOMPARE(form.Memo->Lines(), QStringList({"written before the failure"}));  // kept and shown
        fail = false;
        // Unchecking is a change, so the handler runs once more, now without throwing. A second
        // line in the memo and still one error show that the failed event left nothing stuck that
        // would block later events or redraws.
        form.A->SetChecked(false);
        QCOMPARE(errors_.size(), 1);
        QCOMPARE(form.Memo->Lines().size(), 2);
    }

    void nestedHandlerErrorGoesToTheOutermostOnly()
    {
        TTestForm form;
        bool outerFinished = false;
        form.A->OnClick = [&](QObject*) {
            form.B->SetChecked(true);
            outerFinished = true;
        };
        form.B->OnClick = [&](QObject*) { throw std::runtime_error("inner"); };
        // B's handler runs inside A's, so the error passes through two levels. One entry in
        // errors_ shows that the inner level lets it through unreported; reporting at both levels
        // would give two.
        form.A->SetChecked(true);
        QVERIFY(!outerFinished);  // the error went on through the outer handler
        QCOMPARE(errors_, QStringList({"inner"}));
    }

    void viewsRedrawOncePerEvent()
    {
        TTestForm form;
        // The spies count what the views do, not what the handler does: a view that followed every
        // Add or SetCell would emit a thousand signals or more instead of one.
        QSignalSpy memoChanges(form.Memo, &QPlainTextEdit::textChanged);
        QSignalSpy gridResets(form.Grid->GridModel(), &QAbstractItemModel::modelReset);
        form.A->OnClick = [&](QObject*) {
            for (int i = 0; i < 1000; ++i) {
                form.Lines.Add("line " + std::to_string(i));
            }
            form.Store.SetRowCount(1);
            form.Store.SetColCount(1);
            // SetCell takes the column first. Column i and row i are added just before their
            // header cells are written, so the last pass, i = 20, leaves a store of 21 x 21.
            for (int i = 1; i <= 20; ++i) {
                form.Store.SetColCount(i + 1);
                // Appended rather than "c" + ...: GCC 12 warns falsely (-Wrestrict) on that.
                const std::string number = std::to_string(i);
                form.Store.SetCell(i, 0, std::string("c").append(number));
                form.Store.SetRowCount(i + 1);
                form.Store.SetCell(0, i, std::string("r").append(number));
            }
            // Fixed cells are set last because shrinking to one row and one column drops them, and
            // growing again does not bring them back. With one of each fixed, the model shows 21 -
            // 1 = 20 columns, and its section 19 is store column 20, "c20".
            form.Store.SetFixedRows(1);
            form.Store.SetFixedCols(1);
        };
        form.A->SetChecked(true);
        QCOMPARE(memoChanges.count(), 1);
        QCOMPARE(gridResets.count(), 1);
        QCOMPARE(form.Memo->document()->blockCount(), 1000);
        QCOMPARE(form.Grid->GridModel()->columnCount(), 20);
        QCOMPARE(form.Grid->GridModel()->headerData(19, Qt::Horizontal).toString(), QStringLiteral("c20"));
        QCOMPARE(form.Grid->currentIndex(), form.Grid->GridModel()->index(0, 0));

        // The same text again leaves the document alone.
        form.A->OnClick = [&](QObject*) {
            // A copy is needed because Clear empties the list that the lines are read from.
            std::vector<std::string> keep(form.Lines.begin(), form.Lines.end());
            form.Lines.Clear();
            for (std::string& line : keep) {
                form.Lines.Add(std::move(line));
            }
        };
        form.A->SetChecked(false);
        QCOMPARE(memoChanges.count(), 1);
    }

    // A new report replaces whatever the user did to the old one: caret and
    // view back at the first line, no selection, nothing to undo.
    void memoShowsANewReportFromItsStart()
    {
        TTestForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Toggling A makes every call a change whatever its state was, so the handler is sure to
        // run. The word is captured by value because the handler stays in OnClick after this
        // helper has returned.
        const auto report = [&](const std::string& word) {
            form.A->OnClick = [&form, word](QObject*) {
                form.Lines.Clear();
                for (int i = 0; i < 300; ++i) {
                    form.Lines.Add(word + " " + std::to_string(i));
                }
            };
            form.A->SetChecked(!form.A->Checked());
        };
        report("old");
        // Going to the end and selecting back to the start of the line makes the typed text
        // replace "old 299". This leaves a scrolled view, a moved caret and an undo step, and the
        // two checks below make sure there really is something for the next report to reset.
        form.Memo->moveCursor(QTextCursor::End);
        form.Memo->moveCursor(QTextCursor::StartOfLine, QTextCursor::KeepAnchor);
        QTest::keyClicks(form.Memo, "typed");
        QVERIFY(form.Memo->verticalScrollBar()->value() > 0);
        QVERIFY(form.Memo->document()->isUndoAvailable());

        report("new");
        QCOMPARE(form.Memo->Lines().size(), 300);
        QCOMPARE(form.Memo->Lines().constLast(), QStringLiteral("new 299"));
        QCOMPARE(form.Memo->textCursor().position(), 0);
        QVERIFY(!form.Memo->textCursor().hasSelection());
        QCOMPARE(form.Memo->verticalScrollBar()->value(), 0);
        QVERIFY(!form.Memo->document()->isUndoAvailable());
        QVERIFY(!form.Memo->document()->isModified());
        QCOMPARE(form.Memo->font(), form.font());
    }

    void gridModelFollowsTheStore()
    {
        TStringGridStore store;
        TStringGridModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The model is bound straight to a store here, with no grid or form to refresh it, so the
        // test calls Reset itself after changing the store.
        model.Bind(&store);
        QCOMPARE(model.rowCount(), 4);  // 5 x 5 less the fixed row and column
        QCOMPARE(model.columnCount(), 4);
        QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));

        // Store cells are addressed column first and include the fixed ones; model indexes are row
        // first and leave them out. Thus (0, 2) is vertical header 1, (3, 0) is horizontal header
        // 2, and (3, 2) is index (1, 2).
        store.SetCell(0, 2, "aB");
        store.SetCell(3, 0, "Ab");
        store.SetCell(3, 2, "aABb");
        model.Reset();
        QCOMPARE(model.headerData(1, Qt::Vertical).toString(), QStringLiteral("aB"));
        QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Ab"));
        QCOMPARE(model.data(model.index(1, 2)).toString(), QStringLiteral("aABb"));

        // Without fixed cells row 0 and column 0 are ordinary cells.
        store.SetRowCount(1);
        store.SetColCount(1);
        model.Reset();
        QCOMPARE(model.FixedRowShown(), 0);
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.columnCount(), 1);
        // The fixed row and column do not return with the larger size, so all three rows count,
        // not two, and model index (2, 0) is now store cell (0, 2) with no shift.
        store.SetColCount(3);
        store.SetRowCount(3);
        model.Reset();
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.data(model.index(2, 0)).toString(), QStringLiteral("aB"));  // kept beyond the shrink
        model.Bind(nullptr);
        QCOMPARE(model.rowCount(), 0);
    }

    void gridHasFixedSizedHeadersAndNoEditing()
    {
        TTestForm form;
        TStringGrid* grid = form.Grid;
        // The mode of section 0 can be asked for because a fresh store already shows 4 x 4 cells;
        // a header without sections has no section 0.
        QCOMPARE(grid->horizontalHeader()->defaultSectionSize(), TStringGrid::kDefaultColWidth);
        QCOMPARE(grid->verticalHeader()->defaultSectionSize(), TStringGrid::kDefaultRowHeight);
        QCOMPARE(grid->horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
        QCOMPARE(grid->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
        QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    }

private:
    // Filled by the reporter set in init. Tests compare the whole list, so an extra report fails
    // them as surely as a missing one.
    QStringList errors_;
};

// Supplies main with the application object that must exist before any widget is built. The moc
// include after it is needed because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(TestControls)
#include "tst_controls.moc"

// The window for a keeper at the keyboard and the pointer: Tab leaves the
// memo and the grid, Enter presses buttons, the parent labels show whole
// genotypes down to the window's minimum size, and the square's cells explain
// themselves in tooltips.

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolTip>

#include <memory>

#include "window_driver.h"

using namespace window_driver;

namespace {

TStringGrid* Grid(const TfrmMain& window)
{
    return Control<TStringGrid>(window, QStringLiteral("stResult"));
}

// Counts from 1 as the window's box names do: Numbered("cbMale", 3) gives cbMale1, cbMale2 and
// cbMale3.
QStringList Numbered(const QString& prefix, int count)
{
    QStringList names;
    for (int n = 1; n <= count; ++n) {
        names << prefix + QString::number(n);
    }
    return names;
}

}  // namespace

// Works on one window per test or data row: init() builds and shows it, cleanup() destroys it, so
// ticks, focus and size do not carry over.
class TestKeyboardLabelsTooltips : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { PrepareWindowTests(); }

    void init()
    {
        window_ = std::make_unique<TfrmMain>();
        window_->show();
        // Focus, geometry and tooltips need a window that is really on screen. If this fails, Qt
        // Test skips the test function for that row.
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }
    void cleanup() { window_.reset(); }

    // --- keyboard ----------------------------------------------------------

    void tabLeavesTheMemoAndTheGrid_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::newRow("memo, Tab") << "mmResult" << int(Qt::Key_Tab);
        // Qt reports Shift+Tab as a key of its own, Key_Backtab, so no modifier is sent with it.
        // The keys are stored as int and cast back where they are pressed.
        QTest::newRow("memo, Shift+Tab") << "mmResult" << int(Qt::Key_Backtab);
        QTest::newRow("grid, Tab") << "stResult" << int(Qt::Key_Tab);
        QTest::newRow("grid, Shift+Tab") << "stResult" << int(Qt::Key_Backtab);
    }
    void tabLeavesTheMemoAndTheGrid()
    {
        QFETCH(QString, control);
        QFETCH(int, key);
        TfrmMain& w = *window_;
        // The grid is hidden at start and takes the memo's place when item 1 is chosen. It has to
        // be visible before it can get the focus.
        if (control == QLatin1String("stResult")) {
            ClickItem(w, "rgResult1", 1);
        }
        // Two genes give a square of four by four cells, so a Tab handled by the grid would have a
        // next cell to move to and would show up in the current index.
        ClickBoxes(w, {"cbHetFemale1", "cbHetFemale2", "cbHetMale1"});
        const QStringList report = MemoLines(w);
        auto* widget = Control<QWidget>(w, control);
        QVERIFY(widget->isVisible());
        widget->setFocus();
        QTRY_VERIFY(widget->hasFocus());
        // Read once the focus has arrived, so that a difference afterwards can come from the key
        // alone.
        const QModelIndex current = Grid(w)->currentIndex();

        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QVERIFY(!widget->hasFocus());
        QVERIFY(QApplication::focusWidget() != nullptr);
        // Losing the focus to a child of the same control would not count as leaving it.
        QVERIFY(!widget->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(MemoLines(w), report);  // no tab typed into the report
        QCOMPARE(Grid(w)->currentIndex(), current);
    }

    void memoStaysAnEditor()
    {
        auto* memo = Control<QPlainTextEdit>(*window_, "mmResult");
        memo->setFocus();
        QTRY_VERIFY(memo->hasFocus());
        memo->moveCursor(QTextCursor::End);
        QTest::keyClicks(memo, " note");
        // A fresh window's report ends with "Offspring is predicted :", and the typed " note" must
        // follow it directly. Letting Tab go must not make the memo refuse other keys.
        QVERIFY(memo->toPlainText().endsWith(QStringLiteral("Offspring is predicted : note")));
    }

    void enterPressesTheFocusedButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    }
    void enterPressesTheFocusedButton()
    {
        QFETCH(int, key);
        TfrmMain& w = *window_;
        ClickBoxes(w, {"cbHetFemale1"});
        auto* calc = Control<QPushButton>(w, "btnCalc");
        calc->setFocus();
        QTRY_VERIFY(calc->hasFocus());
        const int before = w.CalculationCount();
        // A real keypad Enter arrives with the keypad modifier, so the simulated one carries it
        // too.
        const Qt::KeyboardModifiers modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        QTest::keyClick(calc, Qt::Key(key), modifiers);
        // Exactly one more: a press handled both by the button and by the window would count
        // twice.
        QCOMPARE(w.CalculationCount(), before + 1);

        auto* clear = Control<QPushButton>(w, "btnClear");
        clear->setFocus();
        QTRY_VERIFY(clear->hasFocus());
        QTest::keyClick(clear, Qt::Key(key), modifiers);
        QVERIFY(TickedBoxes(w).isEmpty());
    }

    // --- parent labels and the minimum size -----------------------------------

    void labelsShowTheWholeGenotypeAtTheLargestCross_data()
    {
        QTest::addColumn<QStringList>("ticks");
        QTest::addColumn<QString>("female");
        QTest::addColumn<QString>("male");
        // Nine genes with two letters each make 18 letters after the parent's name, the longest
        // text the labels have to hold.
        QTest::newRow("all hets") << Numbered("cbHetFemale", 9) + Numbered("cbHetMale", 9)
                                  << "Female AaBbCcDdEeFfGgHhIi"
                                  << "Male AaBbCcDdEeFfGgHhIi";
        QTest::newRow("all visual") << Numbered("cbFemale", 9) + Numbered("cbMale", 9) << "Female aabbccddeeffgghhii"
                                    << "Male aabbccddeeffgghhii";
    }
    // Checks the text, that it fits the label, that the label ends before its neighbour, and that
    // the font is the largest that fits.
    void labelsShowTheWholeGenotypeAtTheLargestCross()
    {
        QFETCH(QStringList, ticks);
        QFETCH(QString, female);
        QFETCH(QString, male);
        TfrmMain& w = *window_;
        ClickBoxes(w, ticks);
        // At the smallest size the window can take, too.
        w.resize(1, 1);
        // The resize is answered through the event loop, so the size is polled until the window
        // has settled at its minimum.
        QTRY_COMPARE(w.size(), w.minimumSize());

        const QWidget* buttons = Control<QWidget>(w, "Panel6");
        const QWidget* femaleColumn = Control<QWidget>(w, "Panel4");
        for (const auto& [name, text] :
             {std::pair{QStringLiteral("lbFemale"), female}, {QStringLiteral("lbMale"), male}}) {
            const QLabel* label = Control<QLabel>(w, name);
            QCOMPARE(label->text(), text);
            const QFontMetrics metrics(label->font());
            QVERIFY2(metrics.horizontalAdvance(text) <= label->width(), qPrintable(name));
            // The first pixel the label may not use. The male label is bounded by the button panel
            // beside it, the female one by its own panel's inner edge; the 1 is added because
            // QRect::right() is the last pixel inside.
            const int right = name == QLatin1String("lbMale") ? buttons->x() : femaleColumn->contentsRect().right() + 1;
            QVERIFY2(label->geometry().right() < right, qPrintable(name));
            // Shrunk no more than needed: a pixel larger would not fit.
            const int size = label->font().pixelSize();
            QVERIFY(size >= 8 && size <= 19);
            if (size < 19) {
                QFont larger = label->font();
                larger.setPixelSize(size + 1);
                // At 19 pixels there is nothing larger to try. Otherwise one pixel more must come
                // within two pixels of the limit: with the label at x 78 and the buttons at x 311,
                // the larger text has to be at least 231 wide.
                QVERIFY(label->pos().x() + QFontMetrics(larger).horizontalAdvance(text) >= right - 2);
            }
        }
        // A short genotype gets the laid-out size back.
        ClickButton(w, "btnClear");
        // The size must be worked out anew for each text; a font that only ever shrank would stay
        // small here.
        ClickBoxes(w, {"cbFemale1"});
        QCOMPARE(LabelText(w, "lbFemale"), QStringLiteral("Female aa"));
        QCOMPARE(Control<QLabel>(w, "lbFemale")->font().pixelSize(), 19);
    }

    void noControlCoversAnotherAtTheMinimumSize()
    {
        TfrmMain& w = *window_;
        w.resize(1, 1);
        QTRY_COMPARE(w.size(), QSize(741, 508));
        const QWidget* buttons = Control<QWidget>(w, "Panel6");
        for (const QString& name : Numbered("cbMale", 16) + Numbered("cbHetMale", 16)) {
            // right() is the last pixel covered, so strictly less means no shared pixel. A box at
            // x 165 that is 145 wide ends at 309, left of the buttons at 311. Only the male boxes
            // share a panel with the buttons.
            QVERIFY2(Box(w, name)->geometry().right() < buttons->x(), qPrintable(name));
        }
        const QWidget* options = Control<QWidget>(w, "Panel3");
        for (const char* name : {"rgResult1", "rgResult2", "rgResult3", "rgResult4"}) {
            // Both rectangles are in the option panel's own coordinates, so a group that was cut
            // off at the bottom would fall outside.
            QVERIFY2(options->contentsRect().contains(Control<QWidget>(w, name)->geometry()), name);
        }
    }

    // --- tooltips ---------------------------------------------------------------

    void squareCellsExplainThemselves_data()
    {
        // het Snow x het Snow: female gametes AB aB Ab ab across, male down.
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("tip");
        QTest::newRow("normal") << 0 << 0 << "AABB: normal";
        QTest::newRow("two hets") << 0 << 3 << "AaBb: het. Amel, het. Anery A";
        // Row 1 is the male gamete aB and column 0 the female AB. The cell joins them gene by gene
        // with the male letter first, so it reads aABB, while the names are the same as for AaBB.
        QTest::newRow("raw letter order") << 1 << 0 << "aABB: het. Amel";
        QTest::newRow("visual and het") << 1 << 3 << "aaBb: Amel, het. Anery A";
        QTest::newRow("two visuals") << 3 << 3 << "aabb: Amel, Anery A";
    }
    void squareCellsExplainThemselves()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, tip);
        TfrmMain& w = *window_;
        ClickItem(w, "rgResult1", 1);
        // Box 13 is Snow, the combination of Amel and Anery A, so one click per parent makes a
        // cross of two genes.
        ClickBoxes(w, {"cbHetFemale13", "cbHetMale13"});
        const QAbstractItemModel* model = Grid(w)->model();
        QCOMPARE(model->index(row, column).data(Qt::ToolTipRole).toString(), tip);
    }

    void headersShowTheirGametes()
    {
        TfrmMain& w = *window_;
        ClickItem(w, "rgResult1", 1);
        // The male's third gene adds C to the female's gametes as well. Of the eight gametes the
        // first gene changes fastest, so column 1 is aBC, and in the last, row 7, all three
        // letters are small.
        ClickBoxes(w, {"cbHetFemale13", "cbHetMale1", "cbHetMale2", "cbHetMale3"});
        const QAbstractItemModel* model = Grid(w)->model();
        QCOMPARE(model->headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(), QStringLiteral("aBC"));
        QCOMPARE(model->headerData(7, Qt::Vertical, Qt::ToolTipRole).toString(), QStringLiteral("abc"));
        // The corner and the empty cells of a fresh window have none.
        ClickButton(w, "btnClear");
        QVERIFY(model->index(0, 0).data(Qt::ToolTipRole).isNull());
    }

    void hoveringACellShowsItsTooltip()
    {
        TfrmMain& w = *window_;
        ClickItem(w, "rgResult1", 1);
        ClickBoxes(w, {"cbHetFemale1", "cbHetFemale2", "cbHetFemale3", "cbHetMale1", "cbHetMale2", "cbHetMale3"});
        TStringGrid* grid = Grid(w);
        const QModelIndex cell = grid->model()->index(7, 7);
        const QString text = cell.data().toString();
        // Three genes with two letters each; the last cell joins abc with abc. The check also
        // makes sure that the text searched for below is not empty.
        QCOMPARE(text.size(), 6);
        // visualRect is in viewport coordinates, which is why the event goes to the viewport and
        // not to the grid itself.
        const QPoint at = grid->visualRect(cell).center();
        QHelpEvent hover(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid->viewport(), &hover);
        QTRY_VERIFY(QToolTip::isVisible());
        QVERIFY(QToolTip::text().startsWith(text + QStringLiteral(": ")));
        QCOMPARE(QToolTip::text(), cell.data(Qt::ToolTipRole).toString());
        // The tooltip belongs to the application and not to the window, so it is taken down before
        // the next test starts.
        QToolTip::hideText();
    }

private:
    // Owned here and replaced for each test; null between cleanup() and the next init().
    std::unique_ptr<TfrmMain> window_;
};

QTEST_MAIN(TestKeyboardLabelsTooltips)
#include "tst_keyboard_labels_tooltips.moc"

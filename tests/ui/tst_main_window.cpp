// The main window driven as a keeper drives it: start-up, layout, the rules
// that tie the boxes together with their calculation counts, Clear, the
// option groups, the Punnett-square grid and the decimal separator.

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <stdexcept>

#include "engine/cross/catalogue.h"
#include "engine/cross/cross.h"
#include "engine/cross/trait_boxes.h"
#include "window_driver.h"

using namespace clutchcast;
using namespace window_driver;

namespace {

// The whole memo when neither parent carries a trait: three lines with no offspring below them. It
// is seen at start and again after the last box has been unticked.
const QStringList kNormalHeader = {"Female is : normal", "Male is   : normal", "Offspring is predicted :"};

TStringGrid* Grid(const TfrmMain& window)
{
    return Control<TStringGrid>(window, QStringLiteral("stResult"));
}

// The grid as the user sees it: header texts and cells, row 0 first.
QList<QStringList> GridRows(const TfrmMain& window)
{
    const QAbstractItemModel* model = Grid(window)->model();
    QList<QStringList> rows;
    // The corner has no header of its own, so an empty text stands in for it. The result is one
    // larger than the model each way: a model of four by four cells gives five rows of five texts.
    QStringList header = {QString()};
    for (int c = 0; c < model->columnCount(); ++c) {
        header << model->headerData(c, Qt::Horizontal).toString();
    }
    rows << header;
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList row = {model->headerData(r, Qt::Vertical).toString()};
        for (int c = 0; c < model->columnCount(); ++c) {
            row << model->index(r, c).data().toString();
        }
        rows << row;
    }
    return rows;
}

// Genes are numbered from 0, so the nine single genes are 0 to 8, while the numbers in the box
// names start at 1.
TTraitSet Genes(std::initializer_list<unsigned> genes)
{
    TTraitSet set;
    for (const unsigned gene : genes) {
        set.Include(gene);
    }
    return set;
}

// The four sets in the order a keeper fills them in: female, then male.
TSelection Select(std::initializer_list<unsigned> femaleVisual, std::initializer_list<unsigned> femaleHet,
                  std::initializer_list<unsigned> maleVisual, std::initializer_list<unsigned> maleHet)
{
    // Designated initializers have to follow the order in which the struct declares its members,
    // male first, although the parameters come female first. All four parameters have one type, so
    // a swap would compile unnoticed.
    return {.MaleVisual = Genes(maleVisual),
            .MaleHet = Genes(maleHet),
            .FemaleVisual = Genes(femaleVisual),
            .FemaleHet = Genes(femaleHet)};
}

// The box of the model whose window name is name; the test's rows name boxes
// as the window does.
TBoxId BoxNamed(const QString& name)
{
    // Searches the slots one after the other and compares the names the model itself produces, so
    // the test does not repeat the naming rule.
    for (std::size_t slot = 0; slot < kBoxCount; ++slot) {
        if (QString::fromStdString(BoxName(BoxAtSlot(slot))) == name) {
            return BoxAtSlot(slot);
        }
    }
    // Throwing makes a mistyped row fail at once. Any box returned in its place would let the test
    // run on with the wrong one.
    throw std::invalid_argument("No box named " + name.toStdString());
}

}  // namespace

// Each test or data row gets its own window and a model tester that watches the grid's model from
// start to end, so a change that breaks the model's rules fails whichever test caused it.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { window_driver::PrepareWindowTests(); }

    void init()
    {
        window_ = std::make_unique<TfrmMain>();
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        // Attached after the window exists and before the test touches it. With the QtTest mode a
        // broken rule is reported as a failure of the running test.
        tester_ = std::make_unique<QAbstractItemModelTester>(Grid(*window_)->model(),
                                                             QAbstractItemModelTester::FailureReportingMode::QtTest);
    }

    void cleanup()
    {
        // Released before the window, because it observes a model that belongs to the window's
        // grid.
        tester_.reset();
        window_.reset();
        // Undoes the locale set in percentageUsesTheLocalesDecimalSeparator. It is done here
        // because cleanup() also runs when a test stops at a failed check.
        QLocale::setDefault(QLocale::c());
    }

    // --- start-up ----------------------------------------------------------

    void startsWithOneCalculationOfTwoNormalParents()
    {
        const TfrmMain& w = *window_;
        QCOMPARE(w.windowTitle(), QStringLiteral("Clutchcast 1.3"));
        // Building the window already calculates once. Tests that count either start from this 1
        // or compare with a count taken beforehand.
        QCOMPARE(w.CalculationCount(), 1);
        QCOMPARE(MemoLines(w), kNormalHeader);
        // The labels show the bare parent names until a first cross adds a genotype.
        QCOMPARE(LabelText(w, "lbFemale"), QStringLiteral("Female"));
        QCOMPARE(LabelText(w, "lbMale"), QStringLiteral("Male"));
        QVERIFY(Control<QWidget>(w, "mmResult")->isVisible());
        QVERIFY(!Grid(w)->isVisible());
        QVERIFY(TickedBoxes(w).isEmpty());
        for (const char* group : {"rgResult1", "rgResult2", "rgResult3", "rgResult4"}) {
            QCOMPARE(Control<TRadioGroup>(w, group)->ItemIndex(), 0);
        }
        // The default grid: 5 x 5, one fixed row and column, all empty.
        const QList<QStringList> empty(5, QStringList(5, QString()));
        QCOMPARE(GridRows(w), empty);
        QVERIFY(!Control<QPlainTextEdit>(w, "mmResult")->isReadOnly());
    }

    void decoratesEveryCaption_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("visual");
        QTest::addColumn<QString>("het");
        // Row n - 1 belongs to box n. Boxes 1 to 9 are single genes with the letters a to i; 10 to
        // 16 are combinations that join two of them, such as Butter, aaff, from Amel and Caramel.
        // Pewter is iicc, so the letters are not sorted.
        const char* const rows[16][2] = {
            {"Amelanistic = aa", "Het Amelanistic = Aa"},
            {"Anerytristic A = bb", "Het Anerytristic A = Bb"},
            {"Charcoal = cc", "Het Charcoal = Cc"},
            {"Stripe = dd", "Het Stripe = Dd"},
            {"Motley = ee", "Het Motley = Ee"},
            {"Caramel = ff", "Het Caramel = Ff"},
            {"Hypo = gg", "Het Hypo = Gg"},
            {"Lavender = hh", "Het Lavender = Hh"},
            {"Bloodred = ii", "Het Bloodred = Ii"},
            {"Butter = aaff", "Het Butter = AaFf"},
            {"Opal = aahh", "Het Opal = AaHh"},
            {"Amber = ffgg", "Het Amber = FfGg"},
            {"Snow = aabb", "Het Snow = AaBb"},
            {"Blizzard = aacc", "Het Blizzard = AaCc"},
            {"Pewter = iicc", "Het Pewter = IiCc"},
            {"Ghost = bbgg", "Het Ghost = BbGg"},
        };
        for (int n = 1; n <= 16; ++n) {
            QTest::addRow("box %d", n) << n << QString::fromLatin1(rows[n - 1][0])
                                       << QString::fromLatin1(rows[n - 1][1]);
        }
    }
    void decoratesEveryCaption()
    {
        QFETCH(int, number);
        QFETCH(QString, visual);
        QFETCH(QString, het);
        const QString n = QString::number(number);
        // The number names four boxes, two per parent, and both parents must show the same
        // captions.
        QCOMPARE(Box(*window_, "cbFemale" + n)->text(), visual);
        QCOMPARE(Box(*window_, "cbMale" + n)->text(), visual);
        QCOMPARE(Box(*window_, "cbHetFemale" + n)->text(), het);
        QCOMPARE(Box(*window_, "cbHetMale" + n)->text(), het);
    }

    // --- layout ------------------------------------------------------------

    void controlsStandWhereTheLayoutSays_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("geometry");
        // Geometries are relative to the parent named in the row. The two bands fill the window:
        // 285 for Panel2 and 223 for Panel1 make the height of 508.
        QTest::newRow("Panel1") << "Panel1"
                                << "frmMain" << QRect(0, 285, 741, 223);
        QTest::newRow("mmResult") << "mmResult"
                                  << "Panel1" << QRect(1, 1, 631, 221);
        QTest::newRow("Panel3") << "Panel3"
                                << "Panel1" << QRect(632, 1, 108, 221);
        QTest::newRow("rgResult2") << "rgResult2"
                                   << "Panel3" << QRect(3, 54, 98, 54);
        QTest::newRow("rgResult1") << "rgResult1"
                                   << "Panel3" << QRect(3, 2, 98, 53);
        QTest::newRow("rgResult3") << "rgResult3"
                                   << "Panel3" << QRect(3, 108, 98, 54);
        QTest::newRow("rgResult4") << "rgResult4"
                                   << "Panel3" << QRect(3, 162, 98, 54);
        // The same rectangle as mmResult: memo and grid share one place, and the first option
        // group decides which of them is visible.
        QTest::newRow("stResult") << "stResult"
                                  << "Panel1" << QRect(1, 1, 631, 221);
        QTest::newRow("Panel2") << "Panel2"
                                << "frmMain" << QRect(0, 0, 741, 285);
        QTest::newRow("Panel4") << "Panel4"
                                << "Panel2" << QRect(1, 1, 320, 283);
        // The widths add up inside Panel2: a one-pixel frame, 320 for Panel4, 419 for this panel
        // and one more pixel of frame make 741.
        QTest::newRow("Panel5") << "Panel5"
                                << "Panel2" << QRect(321, 1, 419, 283);
        QTest::newRow("Panel6") << "Panel6"
                                << "Panel5" << QRect(311, 1, 107, 281);
        QTest::newRow("btnAbout") << "btnAbout"
                                  << "Panel6" << QRect(17, 9, 72, 25);
        QTest::newRow("btnDisclaimer") << "btnDisclaimer"
                                       << "Panel6" << QRect(17, 38, 72, 25);
        QTest::newRow("btnCalc") << "btnCalc"
                                 << "Panel6" << QRect(17, 67, 72, 25);
        QTest::newRow("btnClear") << "btnClear"
                                  << "Panel6" << QRect(17, 96, 72, 25);
        QTest::newRow("btnOdds") << "btnOdds"
                                 << "Panel6" << QRect(17, 125, 72, 25);
        QTest::newRow("btnCollection") << "btnCollection"
                                       << "Panel6" << QRect(17, 154, 72, 25);
        QTest::newRow("cbFemale1") << "cbFemale1"
                                   << "Panel4" << QRect(24, 5, 136, 17);
        QTest::newRow("cbHetFemale2") << "cbHetFemale2"
                                      << "Panel4" << QRect(162, 20, 146, 17);
        QTest::newRow("cbHetFemale3") << "cbHetFemale3"
                                      << "Panel4" << QRect(162, 36, 146, 17);
        QTest::newRow("cbHetFemale16") << "cbHetFemale16"
                                       << "Panel4" << QRect(162, 241, 134, 17);
        QTest::newRow("cbMale6") << "cbMale6"
                                 << "Panel5" << QRect(19, 82, 127, 17);
        QTest::newRow("cbMale16") << "cbMale16"
                                  << "Panel5" << QRect(19, 239, 127, 17);
        QTest::newRow("cbHetMale2") << "cbHetMale2"
                                    << "Panel5" << QRect(165, 20, 145, 17);
        QTest::newRow("cbHetMale3") << "cbHetMale3"
                                    << "Panel5" << QRect(165, 36, 140, 17);
        QTest::newRow("cbHetMale13") << "cbHetMale13"
                                     << "Panel5" << QRect(165, 193, 133, 17);
    }
    void controlsStandWhereTheLayoutSays()
    {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QRect, geometry);
        const QWidget* control = Control<QWidget>(*window_, name);
        // The parent is checked along with the geometry because the same numbers inside another
        // panel would be a different place in the window.
        QCOMPARE(control->parentWidget()->objectName(), parent);
        QCOMPARE(control->geometry(), geometry);
    }

    void labelsStandAtTheirStoredPlace()
    {
        for (const char* name : {"lbFemale", "lbMale"}) {
            const QLabel* label = Control<QLabel>(*window_, name);
            QCOMPARE(label->pos(), QPoint(78, 255));
            // 19 pixels is the full size of the label font. A longer genotype may shrink it, so a
            // fresh window must show it unshrunk.
            QCOMPARE(label->font().pixelSize(), 19);
        }
    }

    void resizingKeepsTheBandsAndColumns_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("wider and taller") << QSize(1000, 700) << QSize(1000, 700);
        QTest::newRow("wider, not taller") << QSize(900, 508) << QSize(900, 508);
        // Below the layout's size controls would overlap: it is the minimum.
        QTest::newRow("narrower and lower") << QSize(700, 450) << QSize(741, 508);
        QTest::newRow("tiny") << QSize(1, 1) << QSize(741, 508);
    }
    // Extra height goes to the lower band and extra width to the right-hand parts, while the
    // female column, the buttons and the options keep their widths.
    void resizingKeepsTheBandsAndColumns()
    {
        QFETCH(QSize, size);
        QFETCH(QSize, expected);
        window_->resize(size);
        // Compared with the expected size and not the requested one, since a request below the
        // minimum is raised to 741 by 508. Polled because the resize may take effect later.
        QTRY_COMPARE(window_->size(), expected);
        const int w = expected.width();
        const int h = expected.height();
        QCOMPARE(Control<QWidget>(*window_, "Panel2")->geometry(), QRect(0, 0, w, 285));
        QCOMPARE(Control<QWidget>(*window_, "Panel1")->geometry(), QRect(0, 285, w, h - 285));
        QCOMPARE(Control<QWidget>(*window_, "Panel4")->geometry(), QRect(1, 1, 320, 283));
        // Takes the width left by the two frame pixels and Panel4: 1000 - 2 - 320 = 678 for a
        // window 1000 wide.
        QCOMPARE(Control<QWidget>(*window_, "Panel5")->geometry(), QRect(321, 1, w - 2 - 320, 283));
        QCOMPARE(Control<QWidget>(*window_, "Panel6")->width(), 107);
        // Keeps its 108 pixels and sticks to the right edge: x is 891 at a width of 1000 and 632
        // at 741, the value in the layout table. The height leaves out the upper band and two
        // frame pixels, so 700 gives 413.
        QCOMPARE(Control<QWidget>(*window_, "Panel3")->geometry(), QRect(w - 2 - 108 + 1, 1, 108, h - 285 - 2));
        QCOMPARE(Control<QWidget>(*window_, "mmResult")->geometry(), QRect(1, 1, w - 2 - 108, h - 285 - 2));
    }

    // Builds the expected names block by block: 11 controls, 32 female boxes, 2 controls, 32 male
    // boxes and 7 controls, 84 in all. The slices below start at the sums of these sizes.
    void componentsAndTabsFollowCreationOrder()
    {
        QStringList names;
        for (int i = 0; i < window_->ComponentCount(); ++i) {
            names << window_->Components(i)->objectName();
        }
        QCOMPARE(names.size(), 20 + 64);
        QCOMPARE(names.mid(0, 11), QStringList({"Panel1", "mmResult", "Panel3", "rgResult2", "rgResult1", "rgResult3",
                                                "rgResult4", "stResult", "Panel2", "Panel4", "lbFemale"}));
        // Not the numeric order: 3 comes after 8. Box 16 is missing because its visual and het
        // boxes come last, after the het boxes 1 to 15.
        const QStringList column = {"1", "2", "4", "5", "6", "7", "8", "3", "9", "10", "11", "12", "13", "14", "15"};
        QStringList female;
        QStringList male;
        for (const QString& n : column) {
            female << "cbFemale" + n;
            male << "cbMale" + n;
        }
        for (int n = 1; n <= 15; ++n) {
            female << "cbHetFemale" + QString::number(n);
            male << "cbHetMale" + QString::number(n);
        }
        female << "cbFemale16"
               << "cbHetFemale16";
        male << "cbMale16"
             << "cbHetMale16";
        QCOMPARE(names.mid(11, 32), female);
        QCOMPARE(names.mid(43, 2), QStringList({"Panel5", "lbMale"}));
        QCOMPARE(names.mid(45, 32), male);
        QCOMPARE(names.mid(77), QStringList({"Panel6", "btnAbout", "btnDisclaimer", "btnCalc", "btnClear", "btnOdds",
                                             "btnCollection"}));

        // Tab moves through the female boxes in the same order.
        QCheckBox* first = Box(*window_, "cbFemale1");
        first->setFocus();
        QTRY_VERIFY(first->hasFocus());
        QStringList tabbed = {first->objectName()};
        // The first box already has the focus, so 31 presses visit the other 31.
        for (int i = 1; i < 32; ++i) {
            // The key goes to whatever has the focus at that moment, so one wrong step shifts the
            // names that follow it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            tabbed << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(tabbed, female);
    }

    // --- the box rules -----------------------------------------------------

    void tickRunsTheRulesAndCalculations_data()
    {
        // The names in "before" are clicks and not states, and "calculations" counts the last
        // click alone. The names in "ticked" are sorted as text, which puts cbFemale10 ahead of
        // cbFemale6.
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("calculations");
        QTest::addColumn<QStringList>("ticked");
        QTest::newRow("gene box") << QStringList() << "cbMale7" << 1 << QStringList({"cbMale7"});
        // One calculation for Butter and one for each component it ticks: 1 + 2 = 3.
        QTest::newRow("Butter ticks Amel and Caramel")
            << QStringList() << "cbFemale10" << 3 << QStringList({"cbFemale1", "cbFemale10", "cbFemale6"});
        // Visual Snow has ticked Amel and Anery A too. The click ticks three het boxes and each
        // pushes out its visual opposite, so 3 + 3 = 6.
        QTest::newRow("het Snow over visual Snow") << QStringList({"cbMale13"}) << "cbHetMale13" << 6
                                                   << QStringList({"cbHetMale1", "cbHetMale13", "cbHetMale2"});
        // Ticking visual Amel unticks het Amel, which makes two calculations. Het Butter stays
        // ticked although one of its components has gone.
        QTest::newRow("visual Amel beside het Butter") << QStringList({"cbHetFemale10"}) << "cbFemale1" << 2
                                                       << QStringList({"cbFemale1", "cbHetFemale10", "cbHetFemale6"});
        // Both components are ticked already, so Snow's own box is the only change.
        QTest::newRow("combo with its components ticked") << QStringList({"cbFemale1", "cbFemale2"}) << "cbFemale13"
                                                          << 1 << QStringList({"cbFemale1", "cbFemale13", "cbFemale2"});
        // The clicks on Amel and Anery A have removed their het boxes but left het Snow. Ticking
        // visual Snow then changes two boxes: its own and het Snow.
        QTest::newRow("combo with its components and its opposite ticked")
            << QStringList({"cbHetMale13", "cbMale1", "cbMale2"}) << "cbMale13" << 2
            << QStringList({"cbMale1", "cbMale13", "cbMale2"});
        // Amel is there from Snow, so Blizzard adds its own box and Charcoal: two calculations.
        QTest::newRow("Blizzard after Snow shares Amel")
            << QStringList({"cbFemale13"}) << "cbFemale14" << 2
            << QStringList({"cbFemale1", "cbFemale13", "cbFemale14", "cbFemale2", "cbFemale3"});
        // Four changes: Pewter on, Bloodred on, het Bloodred off as its opposite, and Charcoal on.
        QTest::newRow("Pewter ticks Bloodred then Charcoal")
            << QStringList({"cbHetMale9"}) << "cbMale15" << 4 << QStringList({"cbMale15", "cbMale3", "cbMale9"});
        QTest::newRow("untick a combo keeps its components")
            << QStringList({"cbFemale10"}) << "cbFemale10" << 1 << QStringList({"cbFemale1", "cbFemale6"});
        QTest::newRow("untick a component keeps the combo")
            << QStringList({"cbHetMale16"}) << "cbHetMale2" << 1 << QStringList({"cbHetMale16", "cbHetMale7"});
    }
    // Runs the same clicks through TTraitBoxes and through the window. The model confirms the
    // row's count, then supplies the selection from which the expected report and labels are
    // calculated.
    void tickRunsTheRulesAndCalculations()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, box);
        QFETCH(int, calculations);
        QFETCH(QStringList, ticked);
        TfrmMain& w = *window_;

        // The window-less model of the boxes predicts the same.
        TTraitBoxes oracle;
        for (const QString& name : before) {
            const TBoxId id = BoxNamed(name);
            // Sets the opposite of the current state, as a click does, so naming a ticked box
            // unticks it here as well.
            oracle.SetChecked(id, !oracle.Checked(id));
        }
        const TBoxId clicked = BoxNamed(box);
        QCOMPARE(oracle.SetChecked(clicked, !oracle.Checked(clicked)), calculations);

        ClickBoxes(w, before);
        QCOMPARE(ClickBoxes(w, {box}), calculations);
        QCOMPARE(TickedBoxes(w), ticked);

        // The last calculation saw the final boxes.
        TCrossView expected;
        // Default options match a fresh window, where the four option groups stand at item 0. With
        // another choice in the window the memo texts could not be compared.
        CalcCross(oracle.Selection(), TReportOptions{}, expected);
        QStringList lines;
        for (const std::string& line : expected.Memo) {
            lines << QString::fromStdString(line);
        }
        QCOMPARE(MemoLines(w), lines);
        QCOMPARE(LabelText(w, "lbFemale"), QString::fromStdString(expected.FemaleCaption));
        QCOMPARE(LabelText(w, "lbMale"), QString::fromStdString(expected.MaleCaption));
    }

    void captionsNeverChangeAfterStart()
    {
        ClickBoxes(*window_, {"cbFemale15", "cbHetMale12"});
        ClickButton(*window_, "btnClear");
        QCOMPARE(Box(*window_, "cbFemale15")->text(), QStringLiteral("Pewter = iicc"));
        QCOMPARE(Box(*window_, "cbHetMale12")->text(), QStringLiteral("Het Amber = FfGg"));
    }

    void crossShowsHeaderAndGenotypes()
    {
        TfrmMain& w = *window_;
        // Three genes take part: Amel, Caramel and Hypo. Both labels list all three, with capitals
        // where a parent is normal, so the female ends in GG and the male starts with AAFF.
        ClickBoxes(w, {"cbFemale1", "cbHetFemale6", "cbMale7"});
        // The double spaces and the one after Hypo belong to the report's format and are compared
        // as they are.
        QCOMPARE(MemoLines(w).mid(0, 3),
                 QStringList({"Female is :  Amel  het. Caramel", "Male is   :  Hypo ", "Offspring is predicted :"}));
        QCOMPARE(LabelText(w, "lbFemale"), QStringLiteral("Female aaFfGG"));
        QCOMPARE(LabelText(w, "lbMale"), QStringLiteral("Male AAFFgg"));

        // The last untick shows two normal parents; labels and grid stay
        // with the last cross, male Hypo alone.
        ClickBoxes(w, {"cbFemale1", "cbHetFemale6"});
        const QList<QStringList> square = GridRows(w);
        // A header and two male gametes. A parent with gg gives the gamete g twice, and equal
        // gametes keep a row each.
        QCOMPARE(square.size(), 3);
        ClickBoxes(w, {"cbMale7"});
        QCOMPARE(MemoLines(w), kNormalHeader);
        QCOMPARE(LabelText(w, "lbFemale"), QStringLiteral("Female GG"));
        QCOMPARE(LabelText(w, "lbMale"), QStringLiteral("Male gg"));
        QCOMPARE(GridRows(w), square);
    }

    // --- Clear -------------------------------------------------------------

    void clearEmptiesEverythingButTheLastCross()
    {
        TfrmMain& w = *window_;
        ClickBoxes(w, {"cbHetFemale1", "cbHetFemale2", "cbHetMale1"});
        // Two genes give four gametes, and the header makes five rows. The male has to be ticked
        // for one of the two only.
        QCOMPARE(GridRows(w).size(), 5);

        const int before = w.CalculationCount();
        ClickButton(w, "btnClear");
        QCOMPARE(w.CalculationCount() - before, 3);  // one per ticked box
        QVERIFY(TickedBoxes(w).isEmpty());
        QCOMPARE(MemoLines(w), kNormalHeader);
        // The last cross was made during the walk, with only het Amel left on
        // the male; the grid keeps its shape with every cell blank.
        QCOMPARE(LabelText(w, "lbFemale"), QStringLiteral("Female AA"));
        QCOMPARE(LabelText(w, "lbMale"), QStringLiteral("Male Aa"));
        QCOMPARE(GridRows(w), QList<QStringList>(3, QStringList(3, QString())));

        ClickButton(w, "btnClear");
        QCOMPARE(w.CalculationCount() - before, 3);  // nothing ticked: no calculation
        // The first Clear still left the three header lines, written by the calculation of the
        // last untick. With nothing ticked no calculation follows, so the memo stays blank.
        QVERIFY(MemoLines(w).isEmpty());
        QCOMPARE(LabelText(w, "lbFemale"), QStringLiteral("Female AA"));
        QCOMPARE(GridRows(w), QList<QStringList>(3, QStringList(3, QString())));
    }

    void clearAtStartLeavesTheMemoEmpty()
    {
        TfrmMain& w = *window_;
        ClickButton(w, "btnClear");
        // The one calculation is the one made while the window was built.
        QCOMPARE(w.CalculationCount(), 1);
        QVERIFY(MemoLines(w).isEmpty());
        QCOMPARE(LabelText(w, "lbFemale"), QStringLiteral("Female"));
        QCOMPARE(GridRows(w), QList<QStringList>(5, QStringList(5, QString())));
    }

    // --- option groups -----------------------------------------------------

    void optionGroupsRecalculateOnlyOnAMove_data()
    {
        QTest::addColumn<QString>("group");
        QTest::newRow("Memo/Grid") << "rgResult1";
        QTest::newRow("Ratio/Perc.") << "rgResult2";
        QTest::newRow("Sep. traits/Combo's") << "rgResult3";
        QTest::newRow("Genotype/Phenotype") << "rgResult4";
    }
    // Moves the group from item 0 to 1 and back, once by mouse and once by keyboard, and counts: a
    // move costs one calculation, a click on the item already chosen costs none.
    void optionGroupsRecalculateOnlyOnAMove()
    {
        QFETCH(QString, group);
        TfrmMain& w = *window_;
        ClickBoxes(w, {"cbHetFemale13", "cbHetMale10"});
        const QStringList report = MemoLines(w);
        const int before = w.CalculationCount();

        ClickItem(w, group, 0);  // already selected
        QCOMPARE(w.CalculationCount(), before);
        ClickItem(w, group, 1);
        QCOMPARE(w.CalculationCount(), before + 1);
        ClickItem(w, group, 1);
        QCOMPARE(w.CalculationCount(), before + 1);
        QRadioButton* second = Control<TRadioGroup>(w, group)->Button(1);
        second->setFocus();
        // In a group of radio buttons an arrow key moves the selection too, so it must trigger the
        // calculation just as a click does.
        QTest::keyClick(second, Qt::Key_Up);  // back by keyboard
        QCOMPARE(Control<TRadioGroup>(w, group)->ItemIndex(), 0);
        QCOMPARE(w.CalculationCount(), before + 2);
        // With the group back at item 0 the report must match the one taken before the moves, so
        // no option leaves a trace.
        QCOMPARE(MemoLines(w), report);
    }

    void memoAndGridSwap()
    {
        TfrmMain& w = *window_;
        ClickItem(w, "rgResult1", 1);
        QVERIFY(Grid(w)->isVisible());
        QVERIFY(!Control<QWidget>(w, "mmResult")->isVisible());
        // Choosing the grid calculates, but two normal parents make no square, so the start grid
        // is still there with its five by five empty texts.
        QCOMPARE(GridRows(w), QList<QStringList>(5, QStringList(5, QString())));
        ClickItem(w, "rgResult1", 0);
        QVERIFY(!Grid(w)->isVisible());
        QCOMPARE(MemoLines(w), kNormalHeader);
    }

    void optionsChangeTheReport_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QStringList>("report");
        // het Amel x het Amel
        QTest::newRow("ratio") << QString() << QStringList({"1/4 normal ", "1/2  het. Amel", "1/4  Amel"});
        QTest::newRow("percentage") << "rgResult2"
                                    << QStringList({"25.00%  normal ", "50.00%   het. Amel", "25.00%   Amel"});
        QTest::newRow("phenotype") << "rgResult4" << QStringList({"1/1 normal ", "1/4  Amel"});
    }
    void optionsChangeTheReport()
    {
        QFETCH(QString, group);
        QFETCH(QStringList, report);
        TfrmMain& w = *window_;
        ClickBoxes(w, {"cbHetFemale1", "cbHetMale1"});
        if (!group.isEmpty()) {
            ClickItem(w, group, 1);
        }
        // Skips the three header lines, which are the same for all rows here.
        QCOMPARE(MemoLines(w).mid(3), report);
    }

    void percentageUsesTheLocalesDecimalSeparator()
    {
        // The C library's setting counts; Qt's default locale does not. The
        // program reads it once, when its window is built.
        const TEnvironmentOverride numeric({{"LC_ALL", ""}, {"LC_NUMERIC", "de_DE.UTF-8"}});
        QLocale::setDefault(QLocale(QLocale::French, QLocale::Switzerland));
        // A window of its own, since window_ was built by init() before the setting changed and
        // has already read its separator.
        TfrmMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        ClickItem(w, "rgResult2", 1);
        ClickBoxes(w, {"cbHetFemale1", "cbHetMale1"});
        QCOMPARE(MemoLines(w).mid(3), QStringList({"25,00%  normal ", "50,00%   het. Amel", "25,00%   Amel"}));
        ClickItem(w, "rgResult2", 0);  // ratios are unaffected
        QCOMPARE(MemoLines(w).mid(3), QStringList({"1/4 normal ", "1/2  het. Amel", "1/4  Amel"}));
    }

    // --- the grid ----------------------------------------------------------

    void gridShowsTheSquare_data()
    {
        // The first list of each square holds the female gametes across, after the empty corner.
        // The others start with the male gamete of their row.
        QTest::addColumn<QStringList>("ticks");
        QTest::addColumn<QList<QStringList>>("rows");
        // The female's Aa gives A and a, the male's aa gives a twice. Cells put the male letter
        // first, so row a under column A reads aA.
        QTest::newRow("het Amel x Amel") << QStringList({"cbHetFemale1", "cbMale1"})
                                         << QList<QStringList>({{"", "A", "a"}, {"a", "aA", "aa"}, {"a", "aA", "aa"}});
        // The female aaBB has four equal gametes and the male AABb two different ones, each twice.
        // Two genes still make a square of four by four: the size follows the number of genes, not
        // the number of different gametes.
        QTest::newRow("Amel x het Anery A") << QStringList({"cbFemale1", "cbHetMale2"})
                                            << QList<QStringList>({{"", "aB", "aB", "aB", "aB"},
                                                                   {"AB", "AaBB", "AaBB", "AaBB", "AaBB"},
                                                                   {"AB", "AaBB", "AaBB", "AaBB", "AaBB"},
                                                                   {"Ab", "AabB", "AabB", "AabB", "AabB"},
                                                                   {"Ab", "AabB", "AabB", "AabB", "AabB"}});
        QTest::newRow("het Snow x het Snow") << QStringList({"cbHetFemale13", "cbHetMale13"})
                                             << QList<QStringList>({{"", "AB", "aB", "Ab", "ab"},
                                                                    {"AB", "AABB", "AaBB", "AABb", "AaBb"},
                                                                    {"aB", "aABB", "aaBB", "aABb", "aaBb"},
                                                                    {"Ab", "AAbB", "AabB", "AAbb", "Aabb"},
                                                                    {"ab", "aAbB", "aabB", "aAbb", "aabb"}});
    }
    void gridShowsTheSquare()
    {
        QFETCH(QStringList, ticks);
        QFETCH(QList<QStringList>, rows);
        TfrmMain& w = *window_;
        ClickItem(w, "rgResult1", 1);
        ClickBoxes(w, ticks);
        QCOMPARE(GridRows(w), rows);
        TStringGrid* grid = Grid(w);
        QVERIFY(grid->horizontalHeader()->isVisible());
        QVERIFY(grid->verticalHeader()->isVisible());
        // A new square starts with its top left cell as the current one.
        QCOMPARE(grid->currentIndex(), grid->model()->index(0, 0));
    }

    void smallerCrossShrinksTheGrid()
    {
        TfrmMain& w = *window_;
        ClickItem(w, "rgResult1", 1);
        ClickBoxes(w, {"cbHetFemale1", "cbHetFemale2", "cbHetFemale3"});
        // Three genes give 2 x 2 x 2 = 8 columns.
        QCOMPARE(Grid(w)->model()->columnCount(), 8);
        // The second click on these boxes unticks them, so Amel alone remains and no rows or
        // columns of the larger square may be left over.
        ClickBoxes(w, {"cbHetFemale2", "cbHetFemale3"});
        QCOMPARE(GridRows(w), QList<QStringList>({{"", "A", "a"}, {"A", "AA", "Aa"}, {"A", "AA", "Aa"}}));
    }

    void crossSendsTheGridBackHome()
    {
        TfrmMain& w = *window_;
        ClickItem(w, "rgResult1", 1);
        ClickBoxes(w, {"cbHetFemale1", "cbHetFemale2", "cbHetFemale3", "cbHetFemale4", "cbHetFemale5", "cbHetFemale6"});
        TStringGrid* grid = Grid(w);
        // Six genes give 2 to the power of 6 = 64 gametes, on the male side too although he is
        // normal. A square this large does not fit the view and can be scrolled.
        QCOMPARE(grid->model()->rowCount(), 64);
        // Moves both the current cell and the view away from the start. The two checks that follow
        // make sure of it, because finding zeros after the next cross would otherwise prove
        // nothing.
        grid->setCurrentIndex(grid->model()->index(60, 60));
        grid->scrollToBottom();
        QVERIFY(grid->verticalScrollBar()->value() > 0);
        QVERIFY(grid->horizontalScrollBar()->value() > 0);

        ClickBoxes(w, {"cbMale1"});
        QCOMPARE(grid->verticalScrollBar()->value(), 0);
        QCOMPARE(grid->horizontalScrollBar()->value(), 0);
        QCOMPARE(grid->currentIndex(), grid->model()->index(0, 0));
    }

    // The button recalculates each time it is clicked, even with the same boxes. The count must
    // rise by two, while report and square are replaced and not added to.
    void calcAgainChangesNothing()
    {
        TfrmMain& w = *window_;
        ClickBoxes(w, {"cbFemale12", "cbHetMale4"});
        const QStringList report = MemoLines(w);
        const QList<QStringList> square = GridRows(w);
        const int before = w.CalculationCount();
        ClickButton(w, "btnCalc");
        ClickButton(w, "btnCalc");
        QCOMPARE(w.CalculationCount(), before + 2);
        QCOMPARE(MemoLines(w), report);
        QCOMPARE(GridRows(w), square);
    }

    // --- setting a whole pair ----------------------------------------------

    void setSelectionEndsAsTickingBoxByBox_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<TSelection>("selection");
        QTest::newRow("nothing to nothing") << QStringList() << TSelection{};
        QTest::newRow("one het female") << QStringList() << Select({}, {0}, {}, {});
        // The arguments are female visual, female het, male visual, male het. Gene 0 is visual in
        // the female and het in the male, so mixing up the parents would show.
        QTest::newRow("parents kept apart") << QStringList() << Select({0, 1}, {6}, {5}, {0, 8});
        // Gene 2 in the female and gene 7 in the male are asked for both as visual and as het.
        // Ticking a box unticks its opposite, so the two cannot stay together, and both ways must
        // settle this alike.
        QTest::newRow("a gene in both sets ends het") << QStringList() << Select({2}, {2, 3}, {7}, {7});
        QTest::newRow("all nine on both")
            << QStringList() << Select({}, {0, 1, 2, 3, 4, 5, 6, 7, 8}, {0, 1, 2, 3, 4, 5, 6, 7, 8}, {});
        // Starts with a combination box ticked, which SetSelection has to remove along with its
        // components.
        QTest::newRow("over a combo") << QStringList({"cbFemale13", "cbHetMale9"}) << Select({}, {}, {3}, {1});
        QTest::newRow("over a cross to nothing") << QStringList({"cbHetFemale1", "cbMale1"}) << TSelection{};
    }
    // Sets the pair in one window with SetSelection and in a second one by clicks, both from the
    // same start, then compares boxes, selection, memo, labels and square.
    void setSelectionEndsAsTickingBoxByBox()
    {
        QFETCH(QStringList, before);
        QFETCH(TSelection, selection);
        TfrmMain& set = *window_;
        ClickBoxes(set, before);
        const int calculations = set.CalculationCount();
        set.SetSelection(selection);
        // One calculation for the whole pair, however many boxes change, while the clicks in the
        // other window calculate box by box.
        QCOMPARE(set.CalculationCount(), calculations + 1);

        // The same start, then every ticked box unticked and every box of the
        // selection ticked, one click each, in slot order.
        TfrmMain ticked;
        ClickBoxes(ticked, before);
        QStringList clicks;
        for (std::size_t slot = 0; slot < kBoxCount; ++slot) {
            const QString name = QString::fromStdString(BoxName(BoxAtSlot(slot)));
            // Each ticked box needs a click of its own, because unticking a combination leaves its
            // components ticked and the other way round. The list is complete before the first
            // click changes any state.
            if (Box(ticked, name)->isChecked()) {
                clicks << name;
            }
        }
        for (std::size_t slot = 0; slot < kBoxCount; ++slot) {
            const TBoxId box = BoxAtSlot(slot);
            const auto gene = static_cast<unsigned>(TraitOfBox(box));
            const bool female = box.Parent == TParent::Female;
            const TTraitSet visual = female ? selection.FemaleVisual : selection.MaleVisual;
            const TTraitSet het = female ? selection.FemaleHet : selection.MaleHet;
            // Picks the set that matches the box's kind, so a gene wanted as het leads to the het
            // box and not to the visual one.
            if ((box.Kind == TBoxKind::Visual ? visual : het).Contains(gene)) {
                clicks << QString::fromStdString(BoxName(box));
            }
        }
        ClickBoxes(ticked, clicks);
        QCOMPARE(TickedBoxes(set), TickedBoxes(ticked));
        QCOMPARE(set.BoxSelection(), ticked.BoxSelection());
        QCOMPARE(MemoLines(set), MemoLines(ticked));
        if (selection == TSelection{} && !before.isEmpty()) {
            // Two normal parents leave the labels and the square of the last
            // cross calculated: for the clicks that is a half-way one.
            return;
        }
        QCOMPARE(LabelText(set, "lbFemale"), LabelText(ticked, "lbFemale"));
        QCOMPARE(LabelText(set, "lbMale"), LabelText(ticked, "lbMale"));
        QCOMPARE(GridRows(set), GridRows(ticked));
    }

    // A follower hears of each event that changed the gene boxes once, with
    // the selection the calculation used.
    void followersHearOncePerEvent()
    {
        TfrmMain& w = *window_;
        // Records the arguments of each signal sent from here on, so the selection can be read
        // back as it was at that moment.
        QSignalSpy spy(&w, &TfrmMain::selectionChanged);
        ClickBox(w, "cbHetFemale15");  // Pewter: three boxes, four calculations
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<TSelection>(), w.BoxSelection());
        ClickItem(w, "rgResult2", 1);  // the report changes, the boxes do not
        ClickButton(w, "btnCalc");
        QCOMPARE(spy.count(), 1);
        w.SetSelection(Select({0}, {}, {}, {6}));
        QCOMPARE(spy.count(), 2);
        // The signal must carry the pair just set, not the one that was there before.
        QCOMPARE(spy.at(1).at(0).value<TSelection>(), Select({0}, {}, {}, {6}));
        ClickButton(w, "btnClear");
        // One signal for the whole Clear, although it unticks more than one box on the way.
        QCOMPARE(spy.count(), 3);
        QCOMPARE(spy.at(2).at(0).value<TSelection>(), TSelection{});
    }

private:
    std::unique_ptr<TfrmMain> window_;
    // Declared after window_, so it is also destroyed before the window if the members are
    // released by the destructor.
    std::unique_ptr<QAbstractItemModelTester> tester_;
};

// Supplies main() with a QApplication, which the widgets need, and runs the private slots in order
// of declaration. The include below brings in the meta-object code for the Q_OBJECT class defined
// in this source file.
QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"

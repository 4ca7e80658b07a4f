// Random click sequences on the real window. Every sequence starts a fresh
// window and clicks trait boxes (mouse or space bar), the option groups and
// Clear at random; a window-less model of the 64 boxes (TTraitBoxes), clicked
// in step, predicts the boxes and the number of calculations, and the engine
// run on the model's selection predicts the memo, the labels and the grid.
// A sample of the states is also checked against the command-line companion.
//
// CLUTCHCAST_CLICK_SEED sets the first sequence's seed (a fixed one when
// unset; sequence i uses seed + i, so a failing sequence replays alone with
// its own seed and a count of 1); CLUTCHCAST_CLICK_SEQUENCES sets how many sequences run;
// CLUTCHCAST_CLICK_SECONDS bounds the run time (no new sequence starts after
// it).

#include <QElapsedTimer>
#include <QLocale>
#include <QRandomGenerator>

#include <bit>
#include <vector>

#include "cli_runner.h"
#include "engine/cross/catalogue.h"
#include "engine/cross/cross.h"
#include "engine/cross/trait_boxes.h"
#include "window_driver.h"

using namespace clutchcast;
using namespace window_driver;

namespace {

// Most sequences keep the cross at six genes or fewer so that many clicks fit
// in a short run; every fourth one may reach all nine.
constexpr int kSmallCrossGenes = 6;
constexpr int kSequencesPerLargeOne = 4;
constexpr int kMinClicks = 20;
constexpr int kMaxClicks = 40;
constexpr int kCliEvery = 10;
constexpr int kLargeCrossGenes = 8;

const QStringList kNormalHeader = {"Female is : normal", "Male is   : normal", "Offspring is predicted :"};

int EnvironmentNumber(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

// The order in which Clear meets the boxes: the form's creation order, female
// column first; in each column visual 1, 2, 4..8, 3, 9..15, het 1..15, then
// visual 16 and het 16.
std::vector<TBoxId> ClearOrder()
{
    std::vector<TBoxId> order;
    for (const TParent parent : {TParent::Female, TParent::Male}) {
        for (const int number : {1, 2, 4, 5, 6, 7, 8, 3, 9, 10, 11, 12, 13, 14, 15}) {
            order.push_back({parent, TBoxKind::Visual, number});
        }
        for (int number = 1; number <= 15; ++number) {
            order.push_back({parent, TBoxKind::Het, number});
        }
        order.push_back({parent, TBoxKind::Visual, 16});
        order.push_back({parent, TBoxKind::Het, 16});
    }
    return order;
}

std::vector<TBoxId> AllBoxes()
{
    std::vector<TBoxId> boxes;
    for (const TParent parent : {TParent::Female, TParent::Male}) {
        for (const TBoxKind kind : {TBoxKind::Visual, TBoxKind::Het}) {
            for (int number = 1; number <= kTraitCount; ++number) {
                boxes.push_back({parent, kind, number});
            }
        }
    }
    return boxes;
}

QString Name(TBoxId box)
{
    return QString::fromStdString(BoxName(box));
}

// How many genes the cross of this selection spans: the square has 2^n + 1
// rows and columns.
int CrossGenes(const TSelection& selection)
{
    const unsigned bits = selection.FemaleVisual.Bits() | selection.FemaleHet.Bits() | selection.MaleVisual.Bits() |
                          selection.MaleHet.Bits();
    return std::popcount(bits);
}

QStringList Lines(const TStringList& list)
{
    QStringList lines;
    for (const std::string& line : list) {
        lines << QString::fromStdString(line);
    }
    return lines;
}

// The companion's words for one parent's ticked gene boxes.
QString Words(const TTraitBoxes& boxes, TParent parent)
{
    QStringList words;
    for (int number = 1; number <= kGeneCount; ++number) {
        const QString name = QString::fromLatin1(TraitName[static_cast<std::size_t>(number - 1)]);
        if (boxes.Checked({parent, TBoxKind::Visual, number})) {
            words << name;
        }
        if (boxes.Checked({parent, TBoxKind::Het, number})) {
            words << QStringLiteral("het ") + name;
        }
    }
    return words.join(QStringLiteral(", "));
}

using clutchcast::test::CliLines;

// What a run checked, for its closing line.
struct TRunFigures {
    int Sequences = 0;
    int Clicks = 0;
    int CliChecks = 0;
    int LargeCrossStates = 0;  // states showing a square of 8 or 9 genes
};

// The option groups as the model of the window keeps them.
struct TOptions {
    int View = 0;  // rgResult1
    TReportOptions Report;

    [[nodiscard]] int ItemIndex(int group) const
    {
        switch (group) {
        case 1:
            return View;
        case 2:
            return Report.ResultForm == TResultForm::Ratio ? 0 : 1;
        case 3:
            return Report.Combos ? 1 : 0;
        default:
            return Report.Phenotype ? 1 : 0;
        }
    }
    void SetItemIndex(int group, int item)
    {
        switch (group) {
        case 1:
            View = item;
            break;
        case 2:
            Report.ResultForm = item == 0 ? TResultForm::Ratio : TResultForm::Percentage;
            break;
        case 3:
            Report.Combos = item == 1;
            break;
        default:
            Report.Phenotype = item == 1;
            break;
        }
    }
    [[nodiscard]] QStringList CliArgs() const
    {
        QStringList args;
        if (Report.ResultForm == TResultForm::Percentage) {
            args << QStringLiteral("--perc");
        }
        if (Report.Combos) {
            args << QStringLiteral("--combos");
        }
        if (Report.Phenotype) {
            args << QStringLiteral("--phenotype");
        }
        return args;
    }
};

// One random sequence against one fresh window. Every check failure names the
// seed and the actions so far, which replay the sequence exactly.
class TClickSequence {
public:
    TClickSequence(TfrmMain& window, quint32 seed, int geneLimit)
        : window_(window), random_(seed), seed_(seed), geneLimit_(geneLimit)
    {
        Calculate();  // the window's start-up calculation
    }

    // Runs the sequence; false after the first mismatch, with Failure() set.
    bool Run(int clicks, TRunFigures& figures)
    {
        for (int click = 1; click <= clicks; ++click) {
            const bool last = click == clicks;
            if (!Step() || !CheckWindow()) {
                return false;
            }
            ++figures.Clicks;
            if (crossGenes_ >= kLargeCrossGenes) {
                ++figures.LargeCrossStates;
            }
            if ((click % kCliEvery == 0 || last) && memoFromCalculation_) {
                ++figures.CliChecks;
                if (!CheckCli()) {
                    return false;
                }
            }
        }
        return true;
    }

    [[nodiscard]] const QString& Failure() const { return failure_; }

private:
    bool Step()
    {
        const quint32 roll = random_.bounded(100U);
        if (roll < 5) {
            return PressClear();
        }
        if (roll < 15) {
            return ClickOption();
        }
        return ClickTraitBox();
    }

    // A box chosen at random; when ticking it would grow the cross beyond the
    // sequence's limit, a ticked box is unticked instead.
    bool ClickTraitBox()
    {
        static const std::vector<TBoxId> boxes = AllBoxes();
        TBoxId box = boxes[random_.bounded(static_cast<quint32>(boxes.size()))];
        if (geneLimit_ == kGeneCount && random_.bounded(2U) == 0) {
            // Lean towards het gene boxes so that large squares come up.
            box = {random_.bounded(2U) == 0 ? TParent::Female : TParent::Male, TBoxKind::Het,
                   1 + static_cast<int>(random_.bounded(static_cast<quint32>(kGeneCount)))};
        }
        TTraitBoxes trial = model_;
        trial.SetChecked(box, !trial.Checked(box));
        if (CrossGenes(trial.Selection()) > geneLimit_) {
            std::vector<TBoxId> ticked;
            for (const TBoxId candidate : boxes) {
                if (model_.Checked(candidate)) {
                    ticked.push_back(candidate);
                }
            }
            box = ticked[random_.bounded(static_cast<quint32>(ticked.size()))];
        }

        const bool checked = !model_.Checked(box);
        const int predicted = model_.SetChecked(box, checked);
        const bool bySpace = random_.bounded(4U) == 0;
        Log(QStringLiteral("%1 %2%3").arg(checked ? "tick" : "untick", Name(box), bySpace ? " (space)" : ""));

        QCheckBox* widget = Box(window_, Name(box));
        const int before = window_.CalculationCount();
        if (bySpace) {
            QTest::keyClick(widget, Qt::Key_Space);
        } else {
            Click(widget);
        }
        const int calculations = window_.CalculationCount() - before;
        if (calculations < 1 || calculations > 6) {
            return Fail(QStringLiteral("%1 calculations for one click").arg(calculations));
        }
        if (calculations != predicted) {
            return Fail(QStringLiteral("%1 calculations, the rules predict %2").arg(calculations).arg(predicted));
        }
        // Ticking leaves at least the ticked gene box; unticking changes only
        // the unticked box: the one calculation of the final state is what
        // the window shows.
        Calculate();
        return true;
    }

    // Sometimes the item already selected, which must do nothing.
    bool ClickOption()
    {
        const int group = 1 + static_cast<int>(random_.bounded(4U));
        const int item = random_.bounded(3U) == 0 ? options_.ItemIndex(group) : 1 - options_.ItemIndex(group);
        const int predicted = item == options_.ItemIndex(group) ? 0 : 1;
        options_.SetItemIndex(group, item);
        Log(QStringLiteral("rgResult%1 item %2").arg(group).arg(item));

        const int before = window_.CalculationCount();
        ClickItem(window_, QStringLiteral("rgResult%1").arg(group), item);
        const int calculations = window_.CalculationCount() - before;
        if (calculations != predicted) {
            return Fail(QStringLiteral("%1 calculations, expected %2").arg(calculations).arg(predicted));
        }
        if (predicted == 1) {
            Calculate();
        }
        return true;
    }

    // Clear unticks the boxes in the form's order, one calculation for each
    // that was ticked; the last cross made on the way keeps the labels and the
    // shape of the grid, whose cells are then blanked.
    bool PressClear()
    {
        static const std::vector<TBoxId> order = ClearOrder();
        Log(QStringLiteral("Clear"));
        int predicted = 0;
        expected_.Memo.Clear();
        for (const TBoxId box : order) {
            if (model_.Checked(box)) {
                predicted += model_.SetChecked(box, false);
                Calculate();
            }
        }
        memoFromCalculation_ = predicted > 0;
        for (int col = 0; col < expected_.Grid.ColCount(); ++col) {
            for (int row = 0; row < expected_.Grid.RowCount(); ++row) {
                expected_.Grid.SetCell(col, row, "");
            }
        }

        const int before = window_.CalculationCount();
        ClickButton(window_, QStringLiteral("btnClear"));
        const int calculations = window_.CalculationCount() - before;
        if (calculations != predicted) {
            return Fail(QStringLiteral("Clear ran %1 calculations, expected %2").arg(calculations).arg(predicted));
        }
        const QStringList memo = MemoLines(window_);
        if (memo != (predicted > 0 ? kNormalHeader : QStringList())) {
            return Fail(QStringLiteral("memo after Clear: %1").arg(memo.join(QLatin1Char('|'))));
        }
        const TStringGridStore& grid = window_.CrossView().Grid;
        for (int col = 0; col < grid.ColCount(); ++col) {
            for (int row = 0; row < grid.RowCount(); ++row) {
                if (!grid.Cell(col, row).empty()) {
                    return Fail(QStringLiteral("cell (%1, %2) not blank after Clear").arg(col).arg(row));
                }
            }
        }
        return true;
    }

    // One calculation of the model's state, as the window makes it.
    void Calculate()
    {
        const TSelection selection = model_.Selection();
        CalcCross(selection, options_.Report, expected_);
        if (NeedsCross(selection)) {
            crossGenes_ = CrossGenes(selection);
        }
        memoFromCalculation_ = true;
    }

    bool CheckWindow()
    {
        static const std::vector<TBoxId> boxes = AllBoxes();
        for (const TBoxId box : boxes) {
            QCheckBox* widget = Box(window_, Name(box));
            if (box.Kind == TBoxKind::Visual && widget->isChecked() &&
                Box(window_, Name(OppositeBox(box)))->isChecked()) {
                return Fail(QStringLiteral("%1 and its het box are both ticked").arg(Name(box)));
            }
            if (widget->isChecked() != model_.Checked(box)) {
                return Fail(QStringLiteral("%1 is %2, the rules say %3")
                                .arg(Name(box), widget->isChecked() ? "ticked" : "unticked",
                                     model_.Checked(box) ? "ticked" : "unticked"));
            }
        }

        const QStringList memo = MemoLines(window_);
        const QStringList engine = Lines(expected_.Memo);
        if (memo != engine) {
            return Fail(QStringLiteral("memo:\n  %1\nengine:\n  %2")
                            .arg(memo.join(QStringLiteral("\n  ")), engine.join(QStringLiteral("\n  "))));
        }
        const QString female = QString::fromStdString(expected_.FemaleCaption);
        const QString male = QString::fromStdString(expected_.MaleCaption);
        if (LabelText(window_, QStringLiteral("lbFemale")) != female ||
            LabelText(window_, QStringLiteral("lbMale")) != male) {
            return Fail(QStringLiteral("labels \"%1\" / \"%2\", last cross \"%3\" / \"%4\"")
                            .arg(LabelText(window_, QStringLiteral("lbFemale")),
                                 LabelText(window_, QStringLiteral("lbMale")), female, male));
        }

        // The store and the view both have the last cross's shape: 2^n + 1
        // square, or the 5 x 5 of a new grid before any cross.
        const int side = crossGenes_ == 0 ? 5 : (1 << crossGenes_) + 1;
        const TStringGridStore& grid = window_.CrossView().Grid;
        const auto* model = Control<TStringGrid>(window_, QStringLiteral("stResult"))->GridModel();
        const int viewCols = model->columnCount() + model->FixedColShown();
        const int viewRows = model->rowCount() + model->FixedRowShown();
        if (grid.ColCount() != side || grid.RowCount() != side || grid.FixedCols() != 1 || grid.FixedRows() != 1 ||
            viewCols != side || viewRows != side) {
            return Fail(QStringLiteral("grid %1 x %2 (view %3 x %4), expected %5 x %5")
                            .arg(grid.ColCount())
                            .arg(grid.RowCount())
                            .arg(viewCols)
                            .arg(viewRows)
                            .arg(side));
        }
        if (grid.ColCount() != expected_.Grid.ColCount() || grid.RowCount() != expected_.Grid.RowCount()) {
            return Fail(QStringLiteral("grid shape differs from the engine's"));
        }
        return true;
    }

    bool CheckCli()
    {
        const QStringList args = QStringList({QStringLiteral("--female"), Words(model_, TParent::Female),
                                              QStringLiteral("--male"), Words(model_, TParent::Male)}) +
                                 options_.CliArgs();
        const QStringList cli = CliLines(args);
        const QStringList memo = MemoLines(window_);
        if (memo != cli) {
            return Fail(QStringLiteral("memo differs from clutchcast-cli %1:\n  %2\ncli:\n  %3")
                            .arg(args.join(QLatin1Char(' ')), memo.join(QStringLiteral("\n  ")),
                                 cli.join(QStringLiteral("\n  "))));
        }
        return true;
    }

    void Log(const QString& action) { actions_ << action; }

    bool Fail(const QString& what)
    {
        failure_ = QStringLiteral("seed %1, after %2:\n%3").arg(seed_).arg(actions_.join(QStringLiteral(", ")), what);
        return false;
    }

    TfrmMain& window_;
    QRandomGenerator random_;
    quint32 seed_;
    int geneLimit_;
    TTraitBoxes model_;
    TOptions options_;
    TCrossView expected_;
    int crossGenes_ = 0;  // genes of the last cross computed, 0 before any
    bool memoFromCalculation_ = true;
    QStringList actions_;
    QString failure_;
};

}  // namespace

class TestRandomClicks : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { window_driver::PrepareWindowTests(); }

    void randomSequencesFollowTheRules()
    {
        // A fixed default keeps every run, CI's included, repeatable.
        constexpr int kDefaultSeed = 20261216;
        const auto firstSeed = static_cast<quint32>(EnvironmentNumber("CLUTCHCAST_CLICK_SEED", kDefaultSeed));
        const int sequences = EnvironmentNumber("CLUTCHCAST_CLICK_SEQUENCES", 40);
        const int seconds = EnvironmentNumber("CLUTCHCAST_CLICK_SECONDS", 45);
        qInfo("seed %u, up to %d sequences, at most %d s (CLUTCHCAST_CLICK_SEED, CLUTCHCAST_CLICK_SEQUENCES, "
              "CLUTCHCAST_CLICK_SECONDS)",
              firstSeed, sequences, seconds);

        QElapsedTimer clock;
        clock.start();
        TRunFigures figures;
        for (int i = 0; i < sequences && clock.elapsed() < seconds * 1000LL; ++i) {
            const quint32 seed = firstSeed + static_cast<quint32>(i);
            QRandomGenerator lengths(seed ^ 0x5eedU);
            const int length = kMinClicks + static_cast<int>(lengths.bounded(kMaxClicks - kMinClicks + 1U));
            const int geneLimit = seed % kSequencesPerLargeOne == 0 ? kGeneCount : kSmallCrossGenes;

            TfrmMain window;
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            TClickSequence sequence(window, seed, geneLimit);
            QVERIFY2(sequence.Run(length, figures), qPrintable(sequence.Failure()));
            ++figures.Sequences;
        }
        qInfo("%d sequences, %d clicks (%d showing a square of 8 or 9 genes), %d states checked against "
              "clutchcast-cli, %lld ms",
              figures.Sequences, figures.Clicks, figures.LargeCrossStates, figures.CliChecks, clock.elapsed());
        QVERIFY(figures.Sequences > 0);
    }
};

QTEST_MAIN(TestRandomClicks)
#include "tst_random_clicks.moc"

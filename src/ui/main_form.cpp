/*
 * Runs the calculator window: builds its controls, turns the check boxes into a selection and has
 * the engine write the report into view_, which the memo, the labels and the grid display. A tick
 * goes through TraitBoxClick, which applies the engine's TickRule to the real boxes and ends in
 * btnCalcClick; a changed option ends there too. The boxes hold the truth, and btnCalcClick
 * rebuilds the four selection sets from them. RefreshViews compares the boxes with what followers
 * were last told and sends selectionChanged to the odds window.
 */
#include "ui/main_form.h"

#include <QLabel>
#include <QSignalBlocker>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

#include "engine/cross/catalogue.h"
#include "engine/cross/decimal_separator.h"
#include "engine/cross/trait_boxes.h"
#include "ui/about_form.h"
#include "ui/collection/collection_window.h"
#include "ui/disclaimer_form.h"
#include "ui/odds_form.h"
#include "ui/save_and_copy.h"

namespace clutchcast::ui {

namespace {

// Where the boxes of one column stand: left and width by kind, the top of
// each box number (index 0 is box 1), and the box numbers in creation order.
struct TColumnLayout {
    int visualLeft;
    int visualWidth;
    int hetLeft;
    int hetWidth;
    int hetWidth2;  // box 2
    int hetWidth3;  // box 3
    std::array<int, kTraitCount> visualTops;
    std::array<int, kTraitCount> hetTops;
};

// The values fill TColumnLayout in field order. Visual boxes span 24 to 160 and het boxes start at
// 162, so the two do not overlap; the widest het box ends at 162 + 146 = 308, inside Panel4's
// width of 320.
constexpr TColumnLayout kFemaleColumn{
    24,
    136,
    162,
    134,
    146,
    146,
    {5, 20, 36, 51, 67, 83, 98, 114, 130, 145, 161, 177, 193, 208, 224, 240},
    {5, 20, 36, 52, 67, 83, 99, 114, 130, 146, 162, 178, 193, 209, 225, 241},
};

// Tighter than the female column because Panel6 shares Panel5: het box 2 ends at 165 + 145 = 310,
// and Panel6 begins at 311.
constexpr TColumnLayout kMaleColumn{
    19,
    127,
    165,
    133,
    145,
    140,
    {5, 20, 36, 51, 67, 82, 98, 113, 129, 144, 160, 176, 191, 207, 223, 239},
    {5, 20, 36, 52, 67, 83, 99, 114, 130, 146, 162, 178, 193, 209, 225, 241},
};

// The tab and creation order of a column: visual boxes 1 to 15 with Charcoal
// after Lavender, het boxes 1 to 15, then the two Ghost boxes.
struct TBoxSlot {
    TBoxKind kind;
    int number;
};
// Must name all 32 boxes of a column once each: BuildTraitColumn fills traitBoxes_ from this list,
// and a slot left out would stay nullptr and be dereferenced in WireEvents.
constexpr std::array<TBoxSlot, 32> kColumnOrder = {{
    {TBoxKind::Visual, 1},  {TBoxKind::Visual, 2},  {TBoxKind::Visual, 4},  {TBoxKind::Visual, 5},
    {TBoxKind::Visual, 6},  {TBoxKind::Visual, 7},  {TBoxKind::Visual, 8},  {TBoxKind::Visual, 3},
    {TBoxKind::Visual, 9},  {TBoxKind::Visual, 10}, {TBoxKind::Visual, 11}, {TBoxKind::Visual, 12},
    {TBoxKind::Visual, 13}, {TBoxKind::Visual, 14}, {TBoxKind::Visual, 15}, {TBoxKind::Het, 1},
    {TBoxKind::Het, 2},     {TBoxKind::Het, 3},     {TBoxKind::Het, 4},     {TBoxKind::Het, 5},
    {TBoxKind::Het, 6},     {TBoxKind::Het, 7},     {TBoxKind::Het, 8},     {TBoxKind::Het, 9},
    {TBoxKind::Het, 10},    {TBoxKind::Het, 11},    {TBoxKind::Het, 12},    {TBoxKind::Het, 13},
    {TBoxKind::Het, 14},    {TBoxKind::Het, 15},    {TBoxKind::Visual, 16}, {TBoxKind::Het, 16},
}};

QString Latin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

std::string Std(const QString& text)
{
    return text.toStdString();
}

// The smallest client area: the male het boxes end where the button column
// begins, and the option groups fill the lower band. Any smaller and
// controls would cover or cut one another.
constexpr QSize kMinimumClientSize{741, 508};
// Room between a parent's label and what stands right of it.
constexpr int kLabelMargin = 2;

// A square cell's tooltip: a gamete as it stands, an offspring genotype in
// full with the report's words for it.
QString SquareCellHint(std::string_view text, bool fixed)
{
    if (fixed) {
        return FromStore(text);
    }
    return FromStore(text) + QStringLiteral(": ") + FromStore(DescribeGenotype(text));
}

// The visual or het pair code shown after a box's caption.
std::string CaptionCode(TBoxId box)
{
    const int trait = TraitOfBox(box);
    const bool visual = box.Kind == TBoxKind::Visual;
    if (IsComboTrait(trait)) {
        return ComboCode(trait, visual);
    }
    const auto index = static_cast<std::size_t>(trait);
    return std::string(visual ? VisualCode[index] : HetCode[index]);
}

}  // namespace

TfrmMain::TfrmMain(QWidget* parent, std::string decimalSeparator)
    : TForm(parent), decimalSeparator_(std::move(decimalSeparator))
{
    // The controls must exist before they are wired, and the views are bound before FormCreate
    // runs the first calculation, so that its report has somewhere to appear.
    BuildLayout();
    WireEvents();
    mmResult->BindLines(&view_.Memo);
    lbFemale->BindCaption(&view_.FemaleCaption);
    lbMale->BindCaption(&view_.MaleCaption);
    stResult->BindStore(&view_.Grid);
    RealignAll();
    setMinimumSize(kMinimumClientSize);
    // The largest cross's genotypes fit their columns in a smaller font.
    lbFemale->SetFitWidth(Panel4->contentsRect().right() + 1 - kLabelMargin - lbFemale->x());
    // With the places given in BuildLayout this is 311 - 2 - 78 = 231 pixels, from the label's
    // left edge to just short of the button column.
    lbMale->SetFitWidth(Panel6->x() - kLabelMargin - lbMale->x());
    stResult->GridModel()->SetCellHint(SquareCellHint);
    AddReportActions(mmResult, *this);
    AddSquareActions(stResult, view_.Grid, *this);
    Dispatch([this] { FormCreate(nullptr); });
}

TfrmMain::~TfrmMain()
{
    // The views point into view_, which goes before the child widgets do.
    mmResult->BindLines(nullptr);
    lbFemale->BindCaption(nullptr);
    lbMale->BindCaption(nullptr);
    stResult->BindStore(nullptr);
}

// Each control is created after the parent it stands in. The sizes add up to the 741 by 508 client
// area: Panel2 takes the top 285 pixels and Panel1 the remaining 223.
void TfrmMain::BuildLayout()
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Clutchcast 1.3"));
    move(161, 111);
    resize(741, 508);

    const auto panel = [this](QWidget* parent, const char* name, QRect geometry, TAlign align) {
        auto* control = Create<TPanel>(parent, name);
        control->setGeometry(geometry);
        SetAlign(control, align);
        return control;
    };
    Panel1 = panel(this, "Panel1", {0, 285, 741, 223}, TAlign::Client);

    mmResult = Create<TMemo>(Panel1, "mmResult");
    mmResult->setGeometry(1, 1, 631, 221);
    SetAlign(mmResult, TAlign::Client);

    Panel3 = panel(Panel1, "Panel3", {632, 1, 108, 221}, TAlign::Right);

    const auto radioGroup = [this](const char* name, int top, int height, const QString& item0, const QString& item1) {
        auto* group = Create<TRadioGroup>(Panel3, name);
        group->setGeometry(3, top, 98, height);
        group->SetItems({item0, item1});
        // Chosen before WireEvents sets OnClick, so this starts no calculation. Item 0 in each
        // group makes the first report a memo of ratios, separate traits and genotypes.
        group->SetItemIndex(0);
        return group;
    };
    rgResult2 = radioGroup("rgResult2", 54, 54, QStringLiteral("Ratio"), QStringLiteral("Perc."));
    rgResult1 = radioGroup("rgResult1", 2, 53, QStringLiteral("Memo"), QStringLiteral("Grid"));
    rgResult3 = radioGroup("rgResult3", 108, 54, QStringLiteral("Sep. traits"), QStringLiteral("Combo's"));
    rgResult4 = radioGroup("rgResult4", 162, 54, QStringLiteral("Genotype"), QStringLiteral("Phenotype"));

    stResult = Create<TStringGrid>(Panel1, "stResult");
    stResult->setGeometry(1, 1, 631, 221);
    SetAlign(stResult, TAlign::Client);
    stResult->SetFixedColor(look::GradientActiveCaption());
    // The grid covers the same rectangle as the memo, so one of the two has to be hidden;
    // rgResult1Click swaps them.
    stResult->hide();

    Panel2 = panel(this, "Panel2", {0, 0, 741, 285}, TAlign::Top);

    // A parent's column: its label below, then its 32 trait boxes.
    const auto parentLabel = [this](QWidget* column, const char* name, int width, const QString& caption) {
        auto* label = Create<TLabel>(column, name);
        label->setGeometry(78, 255, width, 24);
        label->setFont(look::SansSerif(19));
        label->SetCaption(caption);
        return label;
    };
    Panel4 = panel(Panel2, "Panel4", {1, 1, 320, 283}, TAlign::Left);
    lbFemale = parentLabel(Panel4, "lbFemale", 64, QStringLiteral("Female"));
    BuildTraitColumn(Panel4, TParent::Female);

    Panel5 = panel(Panel2, "Panel5", {321, 1, 419, 283}, TAlign::Client);
    lbMale = parentLabel(Panel5, "lbMale", 41, QStringLiteral("Male"));
    BuildTraitColumn(Panel5, TParent::Male);

    Panel6 = panel(Panel5, "Panel6", {311, 1, 107, 281}, TAlign::Right);

    const auto button = [this](const char* name, int top, const QString& caption) {
        auto* control = Create<TButton>(Panel6, name);
        control->setGeometry(17, top, 72, 25);
        control->setText(caption);
        return control;
    };
    btnAbout = button("btnAbout", 9, QStringLiteral("About"));
    btnDisclaimer = button("btnDisclaimer", 38, QStringLiteral("Disclaimer"));
    btnCalc = button("btnCalc", 67, QStringLiteral("Calc"));
    btnClear = button("btnClear", 96, QStringLiteral("Clear"));
    btnOdds = button("btnOdds", 125, QStringLiteral("Odds\u2026"));
    btnCollection = button("btnCollection", 154, QStringLiteral("Collection\u2026"));

    lbPossibleHets = new QLabel(QStringLiteral("Possible hets are not ticked: see the Odds window."), Panel6);
    lbPossibleHets->setObjectName(QStringLiteral("lbPossibleHets"));
    lbPossibleHets->setGeometry(6, 185, 98, 90);
    lbPossibleHets->setWordWrap(true);
    lbPossibleHets->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbPossibleHets->hide();
}

void TfrmMain::BuildTraitColumn(QWidget* column, TParent parent)
{
    const TColumnLayout& layout = parent == TParent::Female ? kFemaleColumn : kMaleColumn;
    for (const TBoxSlot slot : kColumnOrder) {
        const TBoxId id{parent, slot.kind, slot.number};
        // The name stays on the widget for FindComponent and the tests; the
        // window itself reaches its boxes through traitBoxes_.
        auto* box = Create<TCheckBox>(column, BoxName(id).c_str());
        // Stored by BoxSlot, not by creation position, so that TraitBox finds a box directly from
        // its id and BoxAtSlot can turn the array position back into the id.
        traitBoxes_[BoxSlot(id)] = box;
        const auto index = static_cast<std::size_t>(TraitOfBox(id));
        if (slot.kind == TBoxKind::Visual) {
            box->setGeometry(layout.visualLeft, layout.visualTops[index], layout.visualWidth, 17);
            box->setText(Latin1(VisualCaption[index]));
        } else {
            // Het boxes 2 and 3 have widths of their own: in the male column box 2 gets 145, box 3
            // gets 140 and the rest 133.
            const int width = slot.number == 2   ? layout.hetWidth2
                              : slot.number == 3 ? layout.hetWidth3
                                                 : layout.hetWidth;
            box->setGeometry(layout.hetLeft, layout.hetTops[index], width, 17);
            box->setText(Latin1(HetCaption[index]));
        }
    }
}

void TfrmMain::ForEachTraitBox(const std::function<void(TCheckBox*, TBoxId)>& visit) const
{
    for (std::size_t slot = 0; slot < kBoxCount; ++slot) {
        visit(traitBoxes_[slot], BoxAtSlot(slot));
    }
}

TCheckBox* TfrmMain::TraitBox(TBoxId box) const
{
    return traitBoxes_[BoxSlot(box)];
}

std::optional<TBoxId> TfrmMain::TraitBoxOf(const QObject* sender) const
{
    // Without this test a null sender would match the first slot not yet filled.
    if (sender == nullptr) {
        return std::nullopt;
    }
    const auto found = std::find(traitBoxes_.begin(), traitBoxes_.end(), sender);
    if (found == traitBoxes_.end()) {
        return std::nullopt;
    }
    return BoxAtSlot(static_cast<std::size_t>(found - traitBoxes_.begin()));
}

void TfrmMain::WireEvents()
{
    ForEachTraitBox([this](TCheckBox* box, TBoxId id) {
        using THandler = void (TfrmMain::*)(QObject*);
        const bool visual = id.Kind == TBoxKind::Visual;
        // The handler follows from parent and kind: a male het box, for example, gets
        // cbHetMale1Click. All four end in TraitBoxClick.
        const THandler handler = id.Parent == TParent::Female
                                     ? (visual ? &TfrmMain::cbFemale1Click : &TfrmMain::cbHetFemale1Click)
                                     : (visual ? &TfrmMain::cbMale1Click : &TfrmMain::cbHetMale1Click);
        box->OnClick = [this, handler](QObject* sender) { (this->*handler)(sender); };
    });
    rgResult1->OnClick = [this](QObject* sender) { rgResult1Click(sender); };
    for (TRadioGroup* group : {rgResult2, rgResult3, rgResult4}) {
        group->OnClick = [this](QObject* sender) { rgResult2Click(sender); };
    }
    btnAbout->OnClick = [this](QObject* sender) { btnAboutClick(sender); };
    btnDisclaimer->OnClick = [this](QObject* sender) { btnDisclaimerClick(sender); };
    btnCalc->OnClick = [this](QObject* sender) { btnCalcClick(sender); };
    btnClear->OnClick = [this](QObject* sender) { btnClearClick(sender); };
    btnOdds->OnClick = [this](QObject* sender) { btnOddsClick(sender); };
    btnCollection->OnClick = [this](QObject* sender) { btnCollectionClick(sender); };
}

void TfrmMain::FormCreate(QObject* /*Sender*/)
{
    // Shows the memo or the grid as rgResult1 stands and runs the first calculation, so
    // CalculationCount is already 1 when FormCreate returns.
    rgResult1Click(nullptr);
    DecorateCaptions();
}

void TfrmMain::rgResult1Click(QObject* /*Sender*/)
{
    stResult->setVisible(rgResult1->ItemIndex() == 1);
    mmResult->setVisible(rgResult1->ItemIndex() == 0);
    btnCalcClick(nullptr);
}

void TfrmMain::rgResult2Click(QObject* /*Sender*/)
{
    btnCalcClick(nullptr);
}

void TfrmMain::ResetSelection()
{
    view_.Memo.Clear();
    MaleVisual.ClearAll();
    MaleHet.ClearAll();
    FemaleVisual.ClearAll();
    FemaleHet.ClearAll();
}

// Also the last step of the option and trait box handlers. Selection and options are read from the
// controls at the time of the call, so callers must set the controls first.
void TfrmMain::btnCalcClick(QObject* /*Sender*/)
{
    ResetSelection();
    const TSelection selection = BoxSelection();
    MaleVisual = selection.MaleVisual;
    MaleHet = selection.MaleHet;
    FemaleVisual = selection.FemaleVisual;
    FemaleHet = selection.FemaleHet;
    ++calculationCount_;
    CalcCross(selection, ReportOptions(), view_);
}

// Percentage is taken for anything but item 0, while combos and phenotype need item 1 exactly.
// With Perc., Combo's and Genotype chosen, the result is Percentage, Combos true and Phenotype
// false.
TReportOptions TfrmMain::ReportOptions() const
{
    TReportOptions options;
    options.ResultForm = rgResult2->ItemIndex() == 0 ? TResultForm::Ratio : TResultForm::Percentage;
    options.Combos = rgResult3->ItemIndex() == 1;
    options.Phenotype = rgResult4->ItemIndex() == 1;
    options.DecimalSeparator = decimalSeparator_;
    return options;
}

// Asks the check boxes and not the four member sets, so the answer holds even in the middle of a
// rule, before btnCalcClick has caught up.
TSelection TfrmMain::BoxSelection() const
{
    return SelectionOfBoxes([this](TBoxId box) { return TraitBox(box)->Checked(); });
}

void TfrmMain::SetSelection(const TSelection& selection)
{
    // The engine's box model works out where the rules leave the boxes; the
    // real boxes take that state quietly, and one calculation follows.
    TTraitBoxes boxes;
    for (const TParent parent : {TParent::Female, TParent::Male}) {
        const bool female = parent == TParent::Female;
        const TTraitSet visual = female ? selection.FemaleVisual : selection.MaleVisual;
        const TTraitSet het = female ? selection.FemaleHet : selection.MaleHet;
        // Visual goes before het because the later tick wins: a gene in both sets is ticked
        // visual, then het, and ends het.
        for (const auto& [kind, set] : {std::pair{TBoxKind::Visual, visual}, std::pair{TBoxKind::Het, het}}) {
            for (int gene = 0; gene < kGeneCount; ++gene) {
                if (set.Contains(static_cast<unsigned>(gene))) {
                    (void)boxes.SetChecked({.Parent = parent, .Kind = kind, .Number = BoxNumberOfTrait(gene)}, true);
                }
            }
        }
    }
    // boxes is captured by reference, so Dispatch has to run the lambda before it returns.
    Dispatch([this, &boxes] {
        ForEachTraitBox([&boxes](TCheckBox* box, TBoxId id) {
            // Without the blocker each changed box would run TraitBoxClick, whose rules could
            // alter boxes already copied and whose calculation would run once per change.
            const QSignalBlocker quiet(box);
            box->SetChecked(boxes.Checked(id));
        });
        btnCalcClick(nullptr);
    });
}

void TfrmMain::cbFemale1Click(QObject* Sender)
{
    TraitBoxClick(Sender);
}

void TfrmMain::cbHetFemale1Click(QObject* Sender)
{
    TraitBoxClick(Sender);
}

void TfrmMain::cbMale1Click(QObject* Sender)
{
    TraitBoxClick(Sender);
}

void TfrmMain::cbHetMale1Click(QObject* Sender)
{
    TraitBoxClick(Sender);
}

void TfrmMain::TraitBoxClick(QObject* Sender)
{
    // Each SetChecked below that changes a box runs that box's handler at
    // once, so one tick can run up to six whole calculations.
    const auto* box = qobject_cast<TCheckBox*>(Sender);
    // Unticking applies no rule. When a rule changes a box, that box's handler enters here in
    // turn: a box it unticked only recalculates, a box it ticked follows its own rule first.
    if (box != nullptr && box->Checked()) {
        const std::optional<TBoxId> id = TraitBoxOf(box);
        if (!id) {
            throw std::logic_error("Not a trait check box: " + Std(box->objectName()) + ".");
        }
        for (const TBoxChange& change : TickRule(*id)) {
            TraitBox(change.Box)->SetChecked(change.Checked);
        }
    }
    btnCalcClick(nullptr);
}

void TfrmMain::btnClearClick(QObject* /*Sender*/)
{
    ResetSelection();
    // In component order, as the form lists its check boxes: the last box
    // unticked runs the calculation whose report stays.
    for (int i = 0; i < ComponentCount(); ++i) {
        if (auto* box = qobject_cast<TCheckBox*>(Components(i))) {
            // Only a box that was ticked runs its handler. With none ticked no calculation
            // follows, and the memo stays empty from ResetSelection.
            box->SetChecked(false);
        }
    }
    // Blanked after the boxes, because the calculations set off by unticking are handed view_ and
    // with it the grid. The cells are emptied but the grid keeps its size.
    TStringGridStore& grid = view_.Grid;
    for (int col = 0; col < grid.ColCount(); ++col) {
        for (int row = 0; row < grid.RowCount(); ++row) {
            grid.SetCell(col, row, "");
        }
    }
}

// Appends to the present text, so it may run only once: a second call would leave two codes after
// each caption.
void TfrmMain::DecorateCaptions()
{
    ForEachTraitBox(
        [](TCheckBox* box, TBoxId id) { box->setText(box->text() + QStringLiteral(" = ") + Latin1(CaptionCode(id))); });
}

TfrmOdds* TfrmMain::OddsWindowBuilt()
{
    if (frmOdds_ == nullptr) {
        frmOdds_ = new TfrmOdds(this, decimalSeparator_);
        // Given the present boxes before the connection is made, because selectionChanged tells
        // only of later changes and this window was not there for the earlier ones.
        frmOdds_->ShowSelection(BoxSelection());
        connect(this, &TfrmMain::selectionChanged, frmOdds_, &TfrmOdds::ShowSelection);
    }
    return frmOdds_;
}

void TfrmMain::ShowCalculatorPair(const TCalculatorPair& pair)
{
    // The boxes come first: a changed selection makes RefreshViews hide lbPossibleHets and send
    // selectionChanged, on which the odds window drops any pair it shows. Done later, that would
    // undo ShowPair and setVisible below.
    SetSelection(pair.Selection);
    // A pair without possible hets does not cause the odds window to be built, but one that exists
    // is brought up to date.
    if (pair.PossibleHets || frmOdds_ != nullptr) {
        OddsWindowBuilt()->ShowPair(pair.Title, pair.Loci);
    }
    lbPossibleHets->setVisible(pair.PossibleHets);
    raise();
    activateWindow();
    // OddsWindowBuilt has run above in this case, so frmOdds_ is set. The window is raised after
    // the main one to end up in front of it.
    if (pair.PossibleHets) {
        frmOdds_->show();
        frmOdds_->raise();
    }
}

void TfrmMain::btnOddsClick(QObject* /*Sender*/)
{
    OddsWindowBuilt();
    frmOdds_->show();
    frmOdds_->raise();
    frmOdds_->activateWindow();
}

void TfrmMain::btnCollectionClick(QObject* /*Sender*/)
{
    if (frmCollection_ == nullptr) {
        // Built and connected once; connecting at each press would run ShowCalculatorPair several
        // times for one signal.
        frmCollection_ = new TfrmCollection(this, decimalSeparator_);
        // A pair shown in the calculator: its boxes ticked, this window
        // brought forward to show the square and the report, and the odds
        // window on the pair's joint odds where the boxes cannot hold them.
        connect(frmCollection_, &TfrmCollection::showInCalculator, this, &TfrmMain::ShowCalculatorPair);
    }
    frmCollection_->show();
    frmCollection_->raise();
    frmCollection_->activateWindow();
}

void TfrmMain::RefreshViews()
{
    TForm::RefreshViews();
    const TSelection selection = BoxSelection();
    if (selection != shownSelection_) {
        // Stored before the signal goes out, so that a refresh set off by a follower finds nothing
        // new and does not send it again.
        shownSelection_ = selection;
        lbPossibleHets->hide();
        emit selectionChanged(selection);
    }
}

void TfrmMain::btnAboutClick(QObject* /*Sender*/)
{
    // Deleted when the handler ends; with only its Qt parent to delete it, each opening would
    // leave another dialog behind until the main window goes.
    const auto dialog = std::make_unique<TfrmAbout>(this);
    ShowModal(*dialog);
}

void TfrmMain::btnDisclaimerClick(QObject* /*Sender*/)
{
    const auto dialog = std::make_unique<TfrmDisclaimer>(this);
    ShowModal(*dialog);
}

}  // namespace clutchcast::ui

/*
 * Shows the offspring odds of the cross in the main window, for a chosen clutch size and a chosen
 * certainty per ticked het. It works from a selection with certainties_ or, after ShowPair, from
 * the joint laws kept in pair_, until ShowSelection drops them. Both calls mark the odds stale_
 * and reckon at once only while the window is visible; otherwise showEvent does so when it next
 * opens. A changed clutch size or certainty goes straight to Recalculate. selectors_ keeps the
 * female's lists before the male's, and a list's position there tells its parent and gene.
 */
#include "ui/odds_form.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/genetics/window_genes.h"
#include "ui/odds_model.h"
#include "ui/odds_table.h"

namespace clutchcast::ui {

namespace {

constexpr std::array<TParent, 2> kParents = {TParent::Female, TParent::Male};

// Female genes take positions 0 to kGeneCount - 1 and male genes the next kGeneCount, so male gene
// 2 is at kGeneCount + 2. cmbHetFemale1Change undoes this sum and must change with it.
std::size_t SelectorIndex(TParent parent, int gene)
{
    return (parent == TParent::Female ? 0 : kGeneCount) + static_cast<std::size_t>(gene);
}

THetChances& CertaintiesOf(THetCertainties& certainties, TParent parent)
{
    return parent == TParent::Female ? certainties.Female : certainties.Male;
}

// The keeper's certainty labels in THetCertainty order, with a space before
// the "%" as the window writes percentages: "66 %".
const QStringList& CertaintyItems()
{
    // Built once, on first use. An item's position equals its label's position in
    // kCertaintyLabels, and cmbHetFemale1Change relies on that to read the choice back.
    static const QStringList items = [] {
        QStringList labels;
        for (const TCertaintyLabel& label : kCertaintyLabels) {
            labels << FromStore(CertaintyPercent(label.Certainty)) + QStringLiteral(" %");
        }
        return labels;
    }();
    return items;
}

// The list item of a chance the lists set; -1 (no item) for any other.
int CertaintyItem(const TFraction& chance)
{
    const auto found = std::find_if(kCertaintyLabels.begin(), kCertaintyLabels.end(), [&chance](const auto& label) {
        return CertaintyChance(label.Certainty) == chance;
    });
    return found == kCertaintyLabels.end() ? -1 : static_cast<int>(found - kCertaintyLabels.begin());
}

}  // namespace

TfrmOdds::TfrmOdds(QWidget* owner, std::string decimalSeparator)
    : TForm(owner), decimalSeparator_(std::move(decimalSeparator))
{
    // A tool window of the main window: the window manager keeps it above
    // its owner, so a tick in the main window does not bury it.
    setWindowFlag(Qt::Tool);
    BuildLayout();
    // Lets eventFilter see the owner close. The owner is used unchecked here and when the window
    // is placed, so it may not be null.
    owner->installEventFilter(this);
}

void TfrmOdds::BuildLayout()
{
    setObjectName(QStringLiteral("frmOdds"));
    setWindowTitle(QStringLiteral("Offspring odds"));

    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    lbClutch = Create<TLabel>(this, "lbClutch");
    lbClutch->SetCaption(QStringLiteral("Eggs in the clutch:"));
    seClutch = Create<TSpinEdit>(this, "seClutch");
    seClutch->setRange(kMinClutch, kMaxClutch);
    seClutch->setValue(kDefaultClutch);
    lbClutch->setBuddy(seClutch);
    lbCopied = Create<TLabel>(this, "lbCopied");
    btnCopy = Create<TButton>(this, "btnCopy");
    btnCopy->setText(QStringLiteral("Copy table"));
    top->addWidget(lbClutch);
    top->addWidget(seClutch);
    top->addStretch();
    top->addWidget(lbCopied);
    top->addWidget(btnCopy);
    layout->addLayout(top);
    // Started at each copy by btnCopyClick; starting it while it runs begins the interval again,
    // so the newest message stays its full time.
    copiedTimer_ = new QTimer(this);
    copiedTimer_->setSingleShot(true);
    copiedTimer_->setInterval(kCopiedShownMilliseconds);
    connect(copiedTimer_, &QTimer::timeout, lbCopied, &QLabel::clear);

    auto* certainties = new QGridLayout;
    certainties->setVerticalSpacing(2);
    BuildCertainties(certainties);
    layout->addLayout(certainties);

    BuildTable();
    layout->addWidget(tvOdds, 1);
    lbOddsNote = Create<TLabel>(this, "lbOddsNote");
    lbOddsNote->setWordWrap(true);
    layout->addWidget(lbOddsNote);
    lbOddsNote->hide();

    // Escape and Ctrl+W close the window, as they close a dialog.
    auto* closeAction = new QAction(QStringLiteral("Close"), this);
    closeAction->setObjectName(QStringLiteral("actClose"));
    closeAction->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)});
    closeAction->setShortcutContext(Qt::WindowShortcut);
    connect(closeAction, &QAction::triggered, this, &QWidget::close);
    addAction(closeAction);

    // Wired last: Recalculate needs tvOdds, and the setValue above must not start a calculation.
    seClutch->OnChange = [this](QObject* sender) { seClutchChange(sender); };
    btnCopy->OnClick = [this](QObject* sender) { btnCopyClick(sender); };
}

// A compact block, however many hets are ticked: a heading per parent, then
// one row per gene with the female's list and the male's side by side, each
// shown only when that parent's het box for the gene is ticked.
void TfrmOdds::BuildCertainties(QGridLayout* grid)
{
    // In the grid, row 0 holds the headings and gene g has row g + 1; column 0 is the gene's
    // caption, 1 the female's side, 2 the male's, and 3 takes the spare width.
    for (const TParent parent : kParents) {
        const bool female = parent == TParent::Female;
        auto* heading = new QHBoxLayout;
        auto* caption = Create<TLabel>(this, female ? "lbHetFemale" : "lbHetMale");
        hetCaptions_.at(female ? 0 : 1) = caption;
        caption->SetCaption(female ? QStringLiteral("Female hets:") : QStringLiteral("Male hets:"));
        TLabel*& none = noHetLabels_.at(female ? 0 : 1);
        none = Create<TLabel>(this, female ? "lbNoHetFemale" : "lbNoHetMale");
        none->SetCaption(QStringLiteral("none ticked"));
        heading->addWidget(caption);
        heading->addWidget(none);
        heading->addStretch();
        grid->addLayout(heading, 0, female ? 1 : 2);
    }
    for (int gene = 0; gene < kGeneCount; ++gene) {
        const std::string number = std::to_string(BoxNumberOfTrait(gene));
        const QString caption = QStringLiteral("het ") + FromStore(TraitName.at(static_cast<std::size_t>(gene)));
        TLabel*& label = geneLabels_.at(static_cast<std::size_t>(gene));
        label = Create<TLabel>(this, ("lbCertainty" + number).c_str());
        label->SetCaption(caption);
        grid->addWidget(label, gene + 1, 0);
        label->hide();
        for (const TParent parent : kParents) {
            const bool female = parent == TParent::Female;
            const TBoxId box{parent, TBoxKind::Het, BoxNumberOfTrait(gene)};
            // Replacing the first two letters of the box name turns cbHetFemale1, say, into
            // cmbHetFemale1.
            auto* list = Create<TComboBox>(this, ("cmb" + BoxName(box).substr(2)).c_str());
            list->addItems(CertaintyItems());
            list->setToolTip(QStringLiteral("100 % = proven het; 66 % = a normal-looking baby of two hets; "
                                            "50 % = a baby of a het and a normal animal"));
            list->setAccessibleName((female ? QStringLiteral("Female ") : QStringLiteral("Male ")) + caption);
            list->OnChange = [this](QObject* sender) { cmbHetFemale1Change(sender); };
            Selector(parent, gene) = list;
            grid->addWidget(list, gene + 1, female ? 1 : 2);
            list->hide();
        }
    }
    grid->setColumnStretch(3, 1);
    lbPairSource = Create<TLabel>(this, "lbPairSource");
    lbPairSource->setWordWrap(true);
    grid->addWidget(lbPairSource, kGeneCount + 1, 0, 1, 4);
    lbPairSource->hide();
}

void TfrmOdds::BuildTable()
{
    tvOdds = new TOddsTable(this);
    tvOdds->setObjectName(QStringLiteral("tvOdds"));
}

TComboBox*& TfrmOdds::Selector(TParent parent, int gene)
{
    return selectors_.at(SelectorIndex(parent, gene));
}

void TfrmOdds::ShowSelection(const TSelection& selection)
{
    // Nothing to do only if the odds are fresh as well; with a pair shown, even the same selection
    // goes on, so that the boxes take over again.
    if (selection == selection_ && !stale_ && !pair_) {
        return;
    }
    if (pair_) {
        pair_.reset();
        setWindowTitle(QStringLiteral("Offspring odds"));
    }
    selection_ = selection;
    for (const TParent parent : kParents) {
        const TTraitSet het = parent == TParent::Female ? selection.FemaleHet : selection.MaleHet;
        for (int gene = 0; gene < kGeneCount; ++gene) {
            // A gene whose het box is unticked loses its certainty: set to 66 %, unticked and
            // ticked again, it starts from 1. Genes still ticked keep theirs.
            if (!het.Contains(static_cast<unsigned>(gene))) {
                CertaintiesOf(certainties_, parent).at(static_cast<std::size_t>(gene)) = 1;
            }
        }
    }
    ShowCertainties();
    // Marked before the visibility test, so a hidden window leaves the work to showEvent and many
    // ticks cost it one calculation.
    stale_ = true;
    if (isVisible()) {
        Recalculate();
    }
}

void TfrmOdds::ShowPair(const QString& title, std::vector<TLocusJoint> loci)
{
    // The certainties chosen for the boxes have no part in a pair's odds; back at 1, they are also
    // what the lists start from once a selection replaces the pair.
    for (const TParent parent : kParents) {
        CertaintiesOf(certainties_, parent).fill(1);
    }
    // Set before ShowCertainties, which hides the lists and shows lbPairSource by whether pair_
    // holds a value.
    pair_ = std::move(loci);
    setWindowTitle(QStringLiteral("Offspring odds: ") + title);
    lbPairSource->SetCaption(QStringLiteral("The chances of %1 from the collection's records, possible hets "
                                            "included; the boxes hold only their looks and sure hets.")
                                 .arg(title));
    ShowCertainties();
    stale_ = true;
    if (isVisible()) {
        Recalculate();
    }
}

void TfrmOdds::ShowCertainties()
{
    for (int gene = 0; gene < kGeneCount; ++gene) {
        TComboBox* shownList = nullptr;
        for (const TParent parent : kParents) {
            const TTraitSet het = parent == TParent::Female ? selection_.FemaleHet : selection_.MaleHet;
            const bool ticked = het.Contains(static_cast<unsigned>(gene));
            TComboBox* list = Selector(parent, gene);
            {
                // Showing a remembered value is no keeper's change.
                const QSignalBlocker quiet(list);
                list->setCurrentIndex(
                    CertaintyItem(CertaintiesOf(certainties_, parent).at(static_cast<std::size_t>(gene))));
            }
            list->setVisible(ticked && !pair_);
            // kParents starts with the female, so her list is taken when both are shown and the
            // male's only when his alone is.
            if (ticked && !pair_ && shownList == nullptr) {
                shownList = list;
            }
        }
        // The gene's caption labels the first list shown, for a screen reader.
        TLabel* label = geneLabels_.at(static_cast<std::size_t>(gene));
        label->setBuddy(shownList);
        label->setVisible(shownList != nullptr);
    }
    for (const TParent parent : kParents) {
        const TTraitSet het = parent == TParent::Female ? selection_.FemaleHet : selection_.MaleHet;
        noHetLabels_.at(parent == TParent::Female ? 0 : 1)->setVisible(het.IsEmpty() && !pair_);
        hetCaptions_.at(parent == TParent::Female ? 0 : 1)->setVisible(!pair_);
    }
    lbPairSource->setVisible(pair_.has_value());
}

void TfrmOdds::Recalculate()
{
    ++calculationCount_;
    stale_ = false;
    // Both reckon through the catalogue's loci: a pair of the collection
    // from its family's joint laws, the boxes from their claims.
    TWindowOdds odds;
    if (pair_) {
        tvOdds->SetOdds(BuiltInGeneticsCatalogue(),
                        CalcCatalogueOddsOfJoints(BuiltInGeneticsCatalogue(), *pair_, seClutch->Value()),
                        decimalSeparator_);
    } else {
        odds = CalcWindowOdds(selection_, certainties_, seClutch->Value());
        tvOdds->SetOdds(std::move(odds.Odds), decimalSeparator_);
    }
    // Only odds.Odds was moved away, so Note can still be read. In the pair branch odds was not
    // filled, which leaves the note empty and the label hidden.
    lbOddsNote->SetCaption(FromStore(odds.Note));
    lbOddsNote->setVisible(!odds.Note.empty());
}

const TOddsModel& TfrmOdds::Model() const
{
    return tvOdds->Model();
}

void TfrmOdds::seClutchChange(QObject* /*Sender*/)
{
    Recalculate();
}

void TfrmOdds::cmbHetFemale1Change(QObject* Sender)
{
    const auto found = std::find(selectors_.begin(), selectors_.end(), Sender);
    if (found == selectors_.end()) {
        throw std::logic_error("Not a certainty list");
    }
    const auto index = static_cast<std::size_t>(found - selectors_.begin());
    // Serves the lists of both parents. Position kGeneCount + 2, for example, is not below
    // kGeneCount, so the parent is the male, and the remainder 2 is the gene.
    const TParent parent = index < kGeneCount ? TParent::Female : TParent::Male;
    const int item = (*found)->ItemIndex();
    // ShowCertainties may leave a list without an item, and a negative position must not reach the
    // label table below.
    if (item < 0 || item >= CertaintyItems().size()) {
        throw std::logic_error("No certainty chosen");
    }
    CertaintiesOf(certainties_, parent).at(index % kGeneCount) =
        CertaintyChance(kCertaintyLabels.at(static_cast<std::size_t>(item)).Certainty);
    Recalculate();
}

void TfrmOdds::btnCopyClick(QObject* /*Sender*/)
{
    lbCopied->SetCaption(tvOdds->CopyToClipboard());
    copiedTimer_->start();
}

bool TfrmOdds::eventFilter(QObject* watched, QEvent* event)
{
    // Closes this window along with its owner. The event is only watched and still goes to the
    // base filter.
    if (watched == parent() && event->type() == QEvent::Close) {
        close();
    }
    return TForm::eventFilter(watched, event);
}

void TfrmOdds::showEvent(QShowEvent* event)
{
    TForm::showEvent(event);
    // Reckoned before the placing below, because FittingSize measures the table's number columns.
    if (stale_) {
        Recalculate();
    }
    if (!placed_) {
        // Once: later the window opens where the keeper left it.
        placed_ = true;
        PlaceBesideOwner();
    }
}

QSize TfrmOdds::FittingSize() const
{
    // The numbers' columns as built, room for a few genes in each text, and
    // a dozen rows; at least as tall as the main window.
    const QHeaderView* header = tvOdds->horizontalHeader();
    int tableWidth = 2 * tvOdds->frameWidth() + tvOdds->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    tableWidth += tvOdds->NumbersWidth();
    const QFontMetrics metrics = tvOdds->fontMetrics();
    tableWidth += metrics.horizontalAdvance(QStringLiteral("Amel, Anery A, Hypo")) +
                  metrics.horizontalAdvance(QStringLiteral("66.67% het Amel, 50.00% het Anery A"));
    const QSize hint = sizeHint();
    const int rows = 12;
    const int tableHeight =
        2 * tvOdds->frameWidth() + header->sizeHint().height() + rows * tvOdds->verticalHeader()->defaultSectionSize();
    // Exchanges the table's own hint for the twelve-row height and keeps the rest. With a hint of
    // 500, a table hint of 192 and 400 for twelve rows, the result is 500 - 192 + 400 = 708.
    const int height = hint.height() - tvOdds->sizeHint().height() + tableHeight;
    const QMargins margins = layout()->contentsMargins();
    return {std::max(hint.width(), tableWidth + margins.left() + margins.right()),
            std::max(height, parentWidget()->window()->height())};
}

void TfrmOdds::PlaceBesideOwner()
{
    const QWidget* owner = parentWidget()->window();
    const QRect area = owner->screen()->availableGeometry();
    const QRect main = owner->frameGeometry();
    // Taken as thick as the main window's frame, which the window manager has
    // already drawn; ours is not there before the first showing.
    const QRect client = owner->geometry();
    // Plain differences of the edges give the frame: a frame starting at 100 around a client area
    // starting at 108 is 8 pixels thick on the left.
    const QMargins frame(client.left() - main.left(), client.top() - main.top(), main.right() - client.right(),
                         main.bottom() - client.bottom());
    const int frameWidth = frame.left() + frame.right();
    const int frameHeight = frame.top() + frame.bottom();

    const QSize fitting = FittingSize();
    const QSize least = minimumSizeHint();
    // std::clamp requires its lower bound not to exceed the upper one. The inner max ensures that
    // on a screen narrower than the least width, where the least width wins.
    int width = std::clamp(fitting.width(), least.width(), std::max(least.width(), area.width() - frameWidth));
    const int height =
        std::clamp(fitting.height(), least.height(), std::max(least.height(), area.height() - frameHeight));

    // Beside the main window where there is room; else in the larger room,
    // narrowed to it while the numbers and some text still fit, else at the
    // screen's edge over as little of the main window as it can.
    const int roomRight = area.right() - main.right();
    const int roomLeft = main.left() - area.left();
    // Below three quarters of the fitting width the window is not narrowed: for a fitting width of
    // 1100 the limit is 825.
    const int comfortable = std::max(least.width(), fitting.width() * 3 / 4);
    // Right if the window fits there, otherwise left if it fits there; if neither, the side with
    // more room, the right on a tie.
    const bool toTheRight = width + frameWidth <= roomRight || (width + frameWidth > roomLeft && roomRight >= roomLeft);
    const int room = (toTheRight ? roomRight : roomLeft) - frameWidth;
    // On a screen from 0 to 1919, with the main window from 100 to 856 and frames 16 wide in all,
    // the right side has 1063 - 16 = 1047. A width of 1100 is cut to 1047, and x becomes 857.
    if (width > room && room >= comfortable) {
        width = room;
    }
    int x = 0;
    if (width <= room) {
        x = toTheRight ? main.right() + 1 : main.left() - width - frameWidth;
    } else {
        x = toTheRight ? area.right() + 1 - width - frameWidth : area.left();
    }
    // Keeps the whole frame on the screen; if it is wider than the screen, the inner max makes the
    // left edge win.
    x = std::clamp(x, area.left(), std::max(area.left(), area.right() + 1 - width - frameWidth));
    // Level with the top of the main window, but moved up when the lower edge would leave the
    // screen.
    const int y = std::clamp(main.top(), area.top(), std::max(area.top(), area.bottom() + 1 - height - frameHeight));
    resize(width, height);
    move(x, y);  // a window's position is its frame's
}

}  // namespace clutchcast::ui

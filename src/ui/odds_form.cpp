#include "ui/odds_form.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "ui/odds_model.h"

namespace clutchcast::ui {

namespace {

constexpr std::array<TParent, 2> kParents = {TParent::Female, TParent::Male};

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
    : TForm(owner), model_(new TOddsModel(this)), decimalSeparator_(std::move(decimalSeparator))
{
    setWindowFlag(Qt::Window);
    BuildLayout();
    owner->installEventFilter(this);
}

void TfrmOdds::BuildLayout()
{
    setObjectName(QStringLiteral("frmOdds"));
    setWindowTitle(QStringLiteral("Offspring odds"));
    resize(720, 360);

    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    lbClutch = Create<TLabel>(this, "lbClutch");
    lbClutch->SetCaption(QStringLiteral("Eggs in the clutch:"));
    seClutch = Create<TSpinEdit>(this, "seClutch");
    seClutch->setRange(kMinClutch, kMaxClutch);
    seClutch->setValue(kDefaultClutch);
    lbClutch->setBuddy(seClutch);
    btnCopy = Create<TButton>(this, "btnCopy");
    btnCopy->setText(QStringLiteral("Copy table"));
    top->addWidget(lbClutch);
    top->addWidget(seClutch);
    top->addStretch();
    top->addWidget(btnCopy);
    layout->addLayout(top);

    // One row per parent: a certainty list for each of its ticked het genes.
    for (const TParent parent : kParents) {
        const bool female = parent == TParent::Female;
        auto* row = new QHBoxLayout;
        auto* caption = Create<TLabel>(this, female ? "lbHetFemale" : "lbHetMale");
        caption->SetCaption(female ? QStringLiteral("Female hets:") : QStringLiteral("Male hets:"));
        row->addWidget(caption);
        TLabel*& none = noHetLabels_.at(female ? 0 : 1);
        none = Create<TLabel>(this, female ? "lbNoHetFemale" : "lbNoHetMale");
        none->SetCaption(QStringLiteral("none ticked"));
        row->addWidget(none);
        for (int gene = 0; gene < kGeneCount; ++gene) {
            const TBoxId box{parent, TBoxKind::Het, BoxNumberOfTrait(gene)};
            const std::string number = std::to_string(box.Number);
            auto* label =
                Create<TLabel>(this, ("lbCertainty" + std::string(female ? "Female" : "Male") + number).c_str());
            label->SetCaption(QStringLiteral("het ") + FromStore(TraitName.at(static_cast<std::size_t>(gene))));
            auto* list = Create<TComboBox>(this, ("cmb" + BoxName(box).substr(2)).c_str());
            list->addItems(CertaintyItems());
            label->setBuddy(list);
            list->OnChange = [this](QObject* sender) { cmbHetFemale1Change(sender); };
            selectorLabels_.at(SelectorIndex(parent, gene)) = label;
            Selector(parent, gene) = list;
            row->addWidget(label);
            row->addWidget(list);
            label->hide();
            list->hide();
        }
        row->addStretch();
        layout->addLayout(row);
    }

    tvOdds = new QTableView(this);
    tvOdds->setObjectName(QStringLiteral("tvOdds"));
    tvOdds->setModel(model_);
    tvOdds->setItemDelegateForColumn(TOddsModel::colPercent, new TChanceBarDelegate(tvOdds));
    tvOdds->verticalHeader()->hide();
    tvOdds->setSelectionBehavior(QAbstractItemView::SelectRows);
    tvOdds->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvOdds->setWordWrap(false);
    // Fixed widths: up to 512 rows, never measured to their contents.
    QHeaderView* header = tvOdds->horizontalHeader();
    header->setStretchLastSection(true);
    header->resizeSection(TOddsModel::colLooks, 180);
    header->resizeSection(TOddsModel::colChance, 70);
    header->resizeSection(TOddsModel::colPercent, 90);
    header->resizeSection(TOddsModel::colHets, 220);
    header->resizeSection(TOddsModel::colExpected, 130);
    layout->addWidget(tvOdds, 1);

    seClutch->OnChange = [this](QObject* sender) { seClutchChange(sender); };
    btnCopy->OnClick = [this](QObject* sender) { btnCopyClick(sender); };
}

TComboBox*& TfrmOdds::Selector(TParent parent, int gene)
{
    return selectors_.at(SelectorIndex(parent, gene));
}

void TfrmOdds::ShowSelection(const TSelection& selection)
{
    if (selection == selection_ && !stale_) {
        return;
    }
    selection_ = selection;
    for (const TParent parent : kParents) {
        const TTraitSet het = parent == TParent::Female ? selection.FemaleHet : selection.MaleHet;
        for (int gene = 0; gene < kGeneCount; ++gene) {
            if (!het.Contains(static_cast<unsigned>(gene))) {
                CertaintiesOf(certainties_, parent).at(static_cast<std::size_t>(gene)) = 1;
            }
        }
    }
    ShowCertainties();
    stale_ = true;
    if (isVisible()) {
        Recalculate();
    }
}

void TfrmOdds::ShowCertainties()
{
    for (const TParent parent : kParents) {
        const TTraitSet het = parent == TParent::Female ? selection_.FemaleHet : selection_.MaleHet;
        for (int gene = 0; gene < kGeneCount; ++gene) {
            const bool ticked = het.Contains(static_cast<unsigned>(gene));
            TComboBox* list = Selector(parent, gene);
            {
                // Showing a remembered value is no keeper's change.
                const QSignalBlocker quiet(list);
                list->setCurrentIndex(
                    CertaintyItem(CertaintiesOf(certainties_, parent).at(static_cast<std::size_t>(gene))));
            }
            list->setVisible(ticked);
            selectorLabels_.at(SelectorIndex(parent, gene))->setVisible(ticked);
        }
        noHetLabels_.at(parent == TParent::Female ? 0 : 1)->setVisible(het.IsEmpty());
    }
}

void TfrmOdds::Recalculate()
{
    ++calculationCount_;
    stale_ = false;
    model_->SetOdds(CalcOdds(selection_, certainties_, seClutch->Value()), decimalSeparator_);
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
    const TParent parent = index < kGeneCount ? TParent::Female : TParent::Male;
    const int item = (*found)->ItemIndex();
    if (item < 0 || item >= CertaintyItems().size()) {
        throw std::logic_error("No certainty chosen");
    }
    CertaintiesOf(certainties_, parent).at(index % kGeneCount) =
        CertaintyChance(kCertaintyLabels.at(static_cast<std::size_t>(item)).Certainty);
    Recalculate();
}

void TfrmOdds::btnCopyClick(QObject* /*Sender*/)
{
    QApplication::clipboard()->setText(model_->TabSeparatedText());
}

bool TfrmOdds::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Close) {
        close();
    }
    return TForm::eventFilter(watched, event);
}

void TfrmOdds::showEvent(QShowEvent* event)
{
    TForm::showEvent(event);
    if (stale_) {
        Recalculate();
    }
}

}  // namespace clutchcast::ui

#include "ui/collection/clutch_editor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

#include "store/collection_store.h"
#include "store/trait_text.h"
#include "ui/collection/collection_widgets.h"
#include "ui/collection/looks_picker.h"
#include "ui/controls/look.h"

namespace clutchcast::ui {

namespace {

constexpr int kMaxEggs = 100;
constexpr int kMaxCount = 1000;

}  // namespace

TClutchEditor::TClutchEditor(TCollectionStore& store, const TCollection& collection, const TClutch& clutch,
                             QWidget* parent)
    : QDialog(parent), store_(store), collection_(collection), original_(clutch)
{
    setObjectName(QStringLiteral("dlgClutch"));
    setWindowTitle(clutch.Id == 0 ? QStringLiteral("Record clutch") : QStringLiteral("Edit clutch"));
    setWindowIcon(look::AppIcon());
    BuildLayout();
    Fill(original_);
}

void TClutchEditor::BuildLayout()
{
    auto* form = new QFormLayout;
    cmbDam = AnimalPicker(this, QStringLiteral("cmbDam"), collection_, TSex::Female);
    cmbSire = AnimalPicker(this, QStringLiteral("cmbSire"), collection_, TSex::Male);
    form->addRow(QStringLiteral("&Dam:"), cmbDam);
    form->addRow(QStringLiteral("S&ire:"), cmbSire);

    cbLaidKnown = new QCheckBox(QStringLiteral("&Laid on"), this);
    cbLaidKnown->setObjectName(QStringLiteral("cbLaidKnown"));
    deLaid = new QDateEdit(this);
    deLaid->setObjectName(QStringLiteral("deLaid"));
    deLaid->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    deLaid->setCalendarPopup(true);
    deLaid->setDate(QDate::currentDate());
    deLaid->setMaximumDate(QDate::currentDate());
    connect(cbLaidKnown, &QCheckBox::toggled, deLaid, &QWidget::setEnabled);
    form->addRow(cbLaidKnown, deLaid);

    seEggs = new QSpinBox(this);
    seEggs->setObjectName(QStringLiteral("seEggs"));
    seEggs->setRange(0, kMaxEggs);
    seEggs->setSpecialValueText(QStringLiteral("unknown"));
    form->addRow(QStringLiteral("&Eggs:"), seEggs);

    // The babies counted: a look and a count, added row by row.
    looks_ = new TLooksPicker(QStringLiteral("cbBabyLook"), this);
    seCount = new QSpinBox(this);
    seCount->setObjectName(QStringLiteral("seCount"));
    seCount->setRange(1, kMaxCount);
    auto* btnAddBabies = new QPushButton(QStringLiteral("&Add babies"), this);
    btnAddBabies->setObjectName(QStringLiteral("btnAddBabies"));
    btnAddBabies->setAutoDefault(false);
    auto* btnRemoveBabies = new QPushButton(QStringLiteral("&Remove"), this);
    btnRemoveBabies->setObjectName(QStringLiteral("btnRemoveBabies"));
    btnRemoveBabies->setAutoDefault(false);
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(seCount);
    countRow->addWidget(btnAddBabies);
    countRow->addWidget(btnRemoveBabies);
    countRow->addStretch();
    tvBabies = new QTableWidget(0, 2, this);
    tvBabies->setObjectName(QStringLiteral("tvBabies"));
    tvBabies->setHorizontalHeaderLabels({QStringLiteral("Looks"), QStringLiteral("Count")});
    tvBabies->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    tvBabies->verticalHeader()->hide();
    tvBabies->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvBabies->setSelectionBehavior(QAbstractItemView::SelectRows);
    tvBabies->setTabKeyNavigation(false);
    form->addRow(QStringLiteral("Baby looks:"), looks_);
    form->addRow(QStringLiteral("&Count:"), countRow);
    form->addRow(QStringLiteral("Counted:"), tvBabies);

    lbError = ErrorLabel(this);
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lbError, 1);
    bottom->addWidget(buttons_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(bottom);

    connect(btnAddBabies, &QPushButton::clicked, this, &TClutchEditor::AddBabies);
    connect(btnRemoveBabies, &QPushButton::clicked, this, &TClutchEditor::RemoveBabies);
    connect(buttons_, &QDialogButtonBox::accepted, this, &TClutchEditor::Save);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TClutchEditor::Fill(const TClutch& clutch)
{
    cmbDam->setEditText(AnimalName(collection_, clutch.Dam == 0 ? std::nullopt : std::optional(clutch.Dam)));
    cmbSire->setEditText(AnimalName(collection_, clutch.Sire == 0 ? std::nullopt : std::optional(clutch.Sire)));
    const QDate laid = clutch.Laid ? QDate::fromString(QString::fromStdString(*clutch.Laid), Qt::ISODate) : QDate();
    cbLaidKnown->setChecked(laid.isValid());
    deLaid->setEnabled(laid.isValid());
    if (laid.isValid()) {
        deLaid->setMaximumDate(std::max(laid, QDate::currentDate()));
        deLaid->setDate(laid);
    }
    seEggs->setValue(clutch.Eggs.value_or(0));
    babies_ = clutch.Babies;
    ShowBabies();
}

void TClutchEditor::AddBabies()
{
    const TLooks looks = looks_->Looks();
    const auto same =
        std::find_if(babies_.begin(), babies_.end(), [looks](const TBabyCount& baby) { return baby.Looks == looks; });
    if (same != babies_.end()) {
        same->Count += seCount->value();
    } else {
        babies_.push_back({looks, seCount->value()});
    }
    ShowBabies();
}

void TClutchEditor::RemoveBabies()
{
    const int row = tvBabies->currentRow();
    if (row >= 0 && row < static_cast<int>(babies_.size())) {
        babies_.erase(babies_.begin() + row);
        ShowBabies();
    }
}

void TClutchEditor::ShowBabies()
{
    tvBabies->setRowCount(static_cast<int>(babies_.size()));
    for (std::size_t i = 0; i < babies_.size(); ++i) {
        const int row = static_cast<int>(i);
        tvBabies->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(LooksText(babies_[i].Looks))));
        auto* count = new QTableWidgetItem(QString::number(babies_[i].Count));
        count->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        tvBabies->setItem(row, 1, count);
    }
}

TClutch TClutchEditor::Record() const
{
    TClutch clutch = original_;
    const auto dam = AnimalOfName(collection_, cmbDam->currentText(), QStringLiteral("dam"));
    const auto sire = AnimalOfName(collection_, cmbSire->currentText(), QStringLiteral("sire"));
    if (!dam || !sire) {
        throw std::runtime_error("a clutch needs its dam and its sire");
    }
    clutch.Dam = *dam;
    clutch.Sire = *sire;
    clutch.Laid.reset();
    if (cbLaidKnown->isChecked()) {
        clutch.Laid = deLaid->date().toString(Qt::ISODate).toStdString();
    }
    clutch.Eggs.reset();
    if (seEggs->value() != seEggs->minimum()) {
        clutch.Eggs = seEggs->value();
    }
    clutch.Babies = babies_;
    return clutch;
}

void TClutchEditor::Save()
{
    const bool saved = RunStoreCommand(lbError, [this] {
        const TClutch clutch = Record();
        if (clutch.Id == 0) {
            savedId_ = store_.RecordClutch(clutch);
        } else {
            store_.EditClutch(clutch);
            savedId_ = clutch.Id;
        }
    });
    if (saved) {
        accept();
    }
}

}  // namespace clutchcast::ui

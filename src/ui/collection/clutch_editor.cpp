/*
 * Collects a clutch's parents, laid date, eggs and babies in a dialog and hands them to the store
 * as one record. The constructor builds the widgets, fills them from the guard's original and
 * remembers that state in filled_, which reject later compares with the fields. Counted and named
 * babies live in babies_ and kept_; their tables are redrawn from these vectors and never read
 * back. On OK, Save checks the date, has Record turn the fields into a TClutch, then records a new
 * clutch or edits the stored one through guard_, and closes the dialog only once the write went
 * through.
 */
#include "ui/collection/clutch_editor.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

#include "store/collection_rules.h"
#include "store/collection_store.h"
#include "store/record_words.h"
#include "store/trait_text.h"
#include "ui/collection/catalogue_picker.h"
#include "ui/collection/collection_widgets.h"
#include "ui/collection/kept_baby_dialog.h"
#include "ui/controls/dispatch.h"
#include "ui/controls/look.h"
#include "ui/controls/user_prompts.h"

namespace clutchcast::ui {

namespace {

// The upper ends of the two spin boxes: kMaxEggs for the whole clutch, kMaxCount for what one
// press of Add babies can add.
constexpr int kMaxEggs = 100;
constexpr int kMaxCount = 1000;

}  // namespace

// The store and the collection are held by reference, so both must outlive the dialog.
TClutchEditor::TClutchEditor(TCollectionStore& store, const TCollection& collection, const TClutch& clutch,
                             QWidget* parent)
    : QDialog(parent), store_(store), collection_(collection), guard_(clutch)
{
    setObjectName(QStringLiteral("dlgClutch"));
    setWindowTitle(clutch.Id == 0 ? QStringLiteral("Record clutch") : QStringLiteral("Edit clutch"));
    setWindowIcon(look::AppIcon());
    // These three steps depend on their order: Fill writes into widgets that BuildLayout creates,
    // and filled_ must be taken after Fill, or an untouched dialog would already count as typed
    // in.
    BuildLayout();
    Fill(guard_.Original());
    filled_ = Typed();
}

// Creates every widget, lays it out and connects it, but puts no record in: that is left to Fill,
// which also runs again when the stored values are taken.
void TClutchEditor::BuildLayout()
{
    auto* form = new QFormLayout;
    cmbDam = AnimalPicker(this, QStringLiteral("cmbDam"), collection_, TSex::Female);
    cmbSire = AnimalPicker(this, QStringLiteral("cmbSire"), collection_, TSex::Male);
    // Side by side: the dam's completion list never covers the sire.
    auto* sireLabel = new QLabel(QStringLiteral("S&ire:"), this);
    sireLabel->setBuddy(cmbSire);
    auto* parentsRow = new QHBoxLayout;
    parentsRow->addWidget(cmbDam, 1);
    parentsRow->addWidget(sireLabel);
    parentsRow->addWidget(cmbSire, 1);
    // This row holds a layout, for which QFormLayout sets no buddy by itself; without setBuddy the
    // label's Alt key would not reach the dam's field.
    auto* damLabel = new QLabel(QStringLiteral("&Dam:"), this);
    damLabel->setBuddy(cmbDam);
    form->addRow(damLabel, parentsRow);

    // Typed as it is written in a keeper's book: what is typed is what is
    // kept, and anything else is refused beside the field.
    edLaid = new QLineEdit(this);
    edLaid->setObjectName(QStringLiteral("edLaid"));
    edLaid->setPlaceholderText(QStringLiteral("YYYY-MM-DD, empty when unknown"));
    // Ten characters are exactly the length of YYYY-MM-DD.
    edLaid->setMaxLength(10);
    lbLaidError = ErrorLabel(this);
    // ErrorLabel names its label lbError, the name the dialog's general message keeps, so this
    // second one is renamed to be found on its own.
    lbLaidError->setObjectName(QStringLiteral("lbLaidError"));
    auto* laidRow = new QHBoxLayout;
    laidRow->addWidget(edLaid);
    laidRow->addWidget(lbLaidError, 1);
    auto* laidLabel = new QLabel(QStringLiteral("&Laid on:"), this);
    laidLabel->setBuddy(edLaid);
    form->addRow(laidLabel, laidRow);
    // The day is checked when the field is left or Enter is pressed, not at each key, since a
    // half-typed date would be refused all the time. The next edit hides the message again.
    connect(edLaid, &QLineEdit::editingFinished, this, [this] { static_cast<void>(CheckLaid()); });
    connect(edLaid, &QLineEdit::textEdited, lbLaidError, &QWidget::hide);

    seEggs = new QSpinBox(this);
    seEggs->setObjectName(QStringLiteral("seEggs"));
    // The lowest value, 0, is shown as "unknown", and Record turns it back into no egg count.
    seEggs->setRange(0, kMaxEggs);
    seEggs->setSpecialValueText(QStringLiteral("unknown"));
    form->addRow(QStringLiteral("&Eggs:"), seEggs);

    // The babies counted: a look and a count, added row by row.
    looks_ =
        new TCataloguePicker(RecordCatalogue(), TCataloguePicker::TMode::Looks, QStringLiteral("cpBabyLooks"), this);
    seCount = new QSpinBox(this);
    seCount->setObjectName(QStringLiteral("seCount"));
    // Counting starts at 1, so a row of no babies cannot be added.
    seCount->setRange(1, kMaxCount);
    auto* btnAddBabies = new QPushButton(QStringLiteral("&Add babies"), this);
    btnAddBabies->setObjectName(QStringLiteral("btnAddBabies"));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a field could
    // press this one instead of OK. The other list buttons are set the same way.
    btnAddBabies->setAutoDefault(false);
    auto* btnRemoveBabies = new QPushButton(QStringLiteral("&Remove"), this);
    btnRemoveBabies->setObjectName(QStringLiteral("btnRemoveBabies"));
    btnRemoveBabies->setAutoDefault(false);
    // As a keeper counts them: how many, of which look, add.
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(seCount);
    countRow->addStretch();
    auto* addRow = new QHBoxLayout;
    addRow->addWidget(btnAddBabies);
    addRow->addWidget(btnRemoveBabies);
    addRow->addStretch();
    tvBabies = new QTableWidget(0, 2, this);
    tvBabies->setObjectName(QStringLiteral("tvBabies"));
    tvBabies->setHorizontalHeaderLabels({QStringLiteral("Looks"), QStringLiteral("Count")});
    tvBabies->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    tvBabies->verticalHeader()->hide();
    tvBabies->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvBabies->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Tab leaves the table for the next field instead of walking through its cells.
    tvBabies->setTabKeyNavigation(false);
    auto* countLabel = new QLabel(QStringLiteral("&Count:"), this);
    countLabel->setBuddy(seCount);
    form->addRow(countLabel, countRow);
    auto* looksLabel = new QLabel(QStringLiteral("&Baby looks:"), this);
    looksLabel->setBuddy(looks_);
    form->addRow(looksLabel, looks_);
    form->addRow(QString(), addRow);
    form->addRow(QStringLiteral("Counted:"), tvBabies);

    // The babies kept as animals, added with the clutch.
    auto* btnAddKept = new QPushButton(QStringLiteral("Add &named babies\u2026"), this);
    btnAddKept->setObjectName(QStringLiteral("btnAddKept"));
    btnAddKept->setAutoDefault(false);
    btnAddKept->setToolTip(QStringLiteral("Babies kept as animals: added with this dam and sire, hatched in the year "
                                          "the clutch was laid"));
    auto* btnRemoveKept = new QPushButton(QStringLiteral("Remo&ve named"), this);
    btnRemoveKept->setObjectName(QStringLiteral("btnRemoveKept"));
    btnRemoveKept->setAutoDefault(false);
    auto* keptRow = new QHBoxLayout;
    keptRow->addWidget(btnAddKept);
    keptRow->addWidget(btnRemoveKept);
    keptRow->addStretch();
    tvKept = new QTableWidget(0, 3, this);
    tvKept->setObjectName(QStringLiteral("tvKept"));
    tvKept->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Sex"), QStringLiteral("Looks")});
    tvKept->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    tvKept->verticalHeader()->hide();
    tvKept->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvKept->setSelectionBehavior(QAbstractItemView::SelectRows);
    tvKept->setTabKeyNavigation(false);
    tvKept->setMaximumHeight(tvKept->sizeHint().height() / 2);
    form->addRow(QStringLiteral("Kept:"), keptRow);
    form->addRow(QString(), tvKept);

    lbError = ErrorLabel(this);
    btnUseStored = UseStoredButton(this);
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lbError, 1);
    bottom->addWidget(btnUseStored);
    bottom->addWidget(buttons_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(bottom);

    // The order a keeper fills a clutch in.
    TabInOrder({cmbDam, cmbSire, edLaid, seEggs, seCount, looks_, btnAddBabies, btnRemoveBabies, tvBabies, btnAddKept,
                btnRemoveKept, tvKept, btnUseStored, buttons_});
    // Choosing a dam from the completion list moves on to the sire, and choosing a sire moves on
    // to the date.
    MoveOnWhenChosen(cmbDam, cmbSire);
    MoveOnWhenChosen(cmbSire, edLaid);
    FitOnScreen(this);

    connect(btnAddBabies, &QPushButton::clicked, this, &TClutchEditor::AddBabies);
    connect(btnRemoveBabies, &QPushButton::clicked, this, &TClutchEditor::RemoveBabies);
    connect(btnAddKept, &QPushButton::clicked, this, &TClutchEditor::AddKeptBaby);
    connect(btnRemoveKept, &QPushButton::clicked, this, &TClutchEditor::RemoveKeptBaby);
    connect(btnUseStored, &QPushButton::clicked, this, &TClutchEditor::UseStored);
    // OK goes to Save, not straight to accept, so a refused record leaves the dialog open. Cancel
    // names QDialog::reject, but the call is virtual and lands in the override below, which may
    // ask first.
    connect(buttons_, &QDialogButtonBox::accepted, this, &TClutchEditor::Save);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Puts clutch into the fields and replaces the counted babies. The named babies in kept_ are left
// alone, as they are additions and not part of the stored clutch.
void TClutchEditor::Fill(const TClutch& clutch)
{
    // An id of 0 means no parent chosen yet and leaves the field empty. The text is set rather
    // than the index because Record looks the parent up by the text.
    cmbDam->setEditText(AnimalName(collection_, clutch.Dam == 0 ? std::nullopt : std::optional(clutch.Dam)));
    cmbSire->setEditText(AnimalName(collection_, clutch.Sire == 0 ? std::nullopt : std::optional(clutch.Sire)));
    edLaid->setText(QString::fromStdString(clutch.Laid.value_or(std::string())));
    // setText does not emit textEdited, so an old date message has to be hidden here.
    lbLaidError->hide();
    seEggs->setValue(clutch.Eggs.value_or(0));
    babies_ = clutch.Babies;
    ShowBabies();
}

// Adds the chosen look with its count to babies_, keeping one row per look: with 3 babies of a
// look already listed, adding 2 more of it makes that row 5 instead of adding a second row.
void TClutchEditor::AddBabies()
{
    // The picker is asked for its problem before its claims are used, so a look it cannot accept
    // changes nothing and the focus returns to it.
    if (const QString problem = looks_->Problem(); !problem.isEmpty()) {
        ShowError(lbError, std::runtime_error(problem.toStdString()));
        looks_->setFocus(Qt::OtherFocusReason);
        return;
    }
    const TLooks looks = RecordOfClaims(looks_->Claims()).Looks;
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
    // currentRow is -1 when no cell is current, and then nothing is removed. The row doubles as
    // the index into babies_ because ShowBabies draws them in the same order.
    const int row = tvBabies->currentRow();
    if (row >= 0 && row < static_cast<int>(babies_.size())) {
        babies_.erase(babies_.begin() + row);
        ShowBabies();
    }
}

void TClutchEditor::ShowBabies()
{
    // Surplus rows are dropped here along with their items. setItem takes ownership of each new
    // item and deletes the one it replaces, so redrawing does not leak.
    tvBabies->setRowCount(static_cast<int>(babies_.size()));
    for (std::size_t i = 0; i < babies_.size(); ++i) {
        const int row = static_cast<int>(i);
        tvBabies->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(LooksText(babies_[i].Looks))));
        auto* count = new QTableWidgetItem(QString::number(babies_[i].Count));
        count->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        tvBabies->setItem(row, 1, count);
    }
}

// Builds the clutch from the fields and throws when a parent is missing or its name is unknown.
// The laid date is copied as typed apart from outer spaces, so Save runs CheckLaid first.
TClutch TClutchEditor::Record() const
{
    // Starting from the original keeps its Id, which has no field here and by which Save tells an
    // edit from a new clutch.
    TClutch clutch = guard_.Original();
    const auto dam = AnimalOfName(collection_, cmbDam->currentText(), QStringLiteral("dam"));
    const auto sire = AnimalOfName(collection_, cmbSire->currentText(), QStringLiteral("sire"));
    // Reached with an empty value only for a blank field; a name that matches no animal has
    // already thrown in AnimalOfName.
    if (!dam || !sire) {
        throw std::runtime_error("a clutch needs its dam and its sire");
    }
    clutch.Dam = *dam;
    clutch.Sire = *sire;
    clutch.Laid.reset();
    if (const QString laid = edLaid->text().trimmed(); !laid.isEmpty()) {
        clutch.Laid = laid.toStdString();
    }
    // The old count is cleared first, so a spin box set back to "unknown" really removes it. A
    // value of 8 gives 8 eggs, while 0 leaves the count unset.
    clutch.Eggs.reset();
    if (seEggs->value() != seEggs->minimum()) {
        clutch.Eggs = seEggs->value();
    }
    clutch.Babies = babies_;
    return clutch;
}

// The raw texts stand beside the record because Record fails while a parent is missing or
// misspelt. Two such states both give no clutch, and only the texts then show that something was
// typed.
std::tuple<std::optional<TClutch>, QString, std::size_t> TClutchEditor::Typed() const
{
    std::optional<TClutch> clutch;
    try {
        clutch = Record();
    } catch (const std::exception&) {
    }
    return {clutch,
            cmbDam->currentText() + QLatin1Char('\n') + cmbSire->currentText() + QLatin1Char('\n') + edLaid->text(),
            kept_.size()};
}

void TClutchEditor::reject()
{
    if (Typed() != filled_ && !AskQuestion(this, QStringLiteral("Close without saving what you typed?"))) {
        return;
    }
    // The qualified call reaches the base class; a plain reject() would come back into this
    // override.
    QDialog::reject();
}

bool TClutchEditor::CheckLaid()
{
    // Trimmed just as in Record, so the text checked is the text stored.
    const std::string laid = edLaid->text().trimmed().toStdString();
    QString problem;
    if (!laid.empty() && !IsDate(laid)) {
        // Both dates are in ISO form by now, so comparing them as text orders them by day:
        // "2024-05-10" comes after "2024-05-09". IsDate has to come first, as the comparison means
        // nothing for other text.
        problem = QStringLiteral("Type the day as YYYY-MM-DD, as 2024-05-10");
    } else if (!laid.empty() && laid > Today()) {
        problem = QStringLiteral("That day is after today");
    }
    lbLaidError->setText(problem);
    lbLaidError->setVisible(!problem.isEmpty());
    return problem.isEmpty();
}

// The baby is only held in kept_ until Save passes the list to the store with the clutch, so
// cancelling either dialog stores nothing.
void TClutchEditor::AddKeptBaby()
{
    TKeptBabyDialog dialog(this);
    if (ShowModal(dialog) != QDialog::Accepted) {
        return;
    }
    kept_.push_back(dialog.Baby());
    ShowKeptBabies();
}

void TClutchEditor::RemoveKeptBaby()
{
    const int row = tvKept->currentRow();
    if (row >= 0 && row < static_cast<int>(kept_.size())) {
        kept_.erase(kept_.begin() + row);
        ShowKeptBabies();
    }
}

void TClutchEditor::ShowKeptBabies()
{
    tvKept->setRowCount(static_cast<int>(kept_.size()));
    for (std::size_t i = 0; i < kept_.size(); ++i) {
        const int row = static_cast<int>(i);
        tvKept->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(kept_[i].Name)));
        tvKept->setItem(row, 1, new QTableWidgetItem(QString::fromUtf8(SexWord(kept_[i].Sex).data())));
        tvKept->setItem(row, 2, new QTableWidgetItem(QString::fromStdString(LooksText(kept_[i].Looks))));
    }
}

void TClutchEditor::Save()
{
    // Checked again here because the check on leaving the field only shows a message and does not
    // hold the user there.
    if (!CheckLaid()) {
        edLaid->setFocus();
        return;
    }
    // A stale record is not reported as a failed command, so it needs its own flag; without it the
    // dialog would close as if the edit had been written.
    bool stale = false;
    const bool saved = RunStoreCommand(lbError, [this, &stale] {
        // Record is called inside the command so that what it throws is handled like a refusal
        // from the store.
        const TClutch clutch = Record();
        // A new clutch has no stored version that could have changed, so it bypasses the guard.
        // The return leaves only the lambda, and accept still follows below.
        if (clutch.Id == 0) {
            savedId_ = store_.RecordClutch(clutch, kept_);
            return;
        }
        // The message names the parents of the clutch as opened, since the fields may already hold
        // others.
        const QString record =
            QStringLiteral("The clutch of %1 and %2")
                .arg(AnimalName(collection_, guard_.Original().Dam), AnimalName(collection_, guard_.Original().Sire));
        stale = !guard_.Edit([this, &clutch] { store_.EditClutch(clutch, guard_.Original(), kept_); },
                             [this] { return store_.Clutch(guard_.Original().Id); }, lbError, btnUseStored, record);
        if (!stale) {
            savedId_ = clutch.Id;
        }
    });
    if (saved && !stale) {
        accept();
    }
}

// Once the guard has taken the stored record as its original, the fields are filled from it,
// overwriting what was typed there. filled_ is renewed too, so cancelling straight afterwards does
// not ask about typing that is gone.
void TClutchEditor::UseStored()
{
    if (!guard_.TakeStored()) {
        return;
    }
    Fill(guard_.Original());
    filled_ = Typed();
    ShowStoredTaken(lbError, btnUseStored);
}

}  // namespace clutchcast::ui

/*
 * Shows one animal record in a form and writes it to the store. Fill puts a record into the
 * fields, Record reads them back into a TAnimal, and Save hands that to the store, as a new animal
 * when its Id is 0 and otherwise as an edit through guard_. guard_.Original() is the record the
 * edit started from; it supplies the Id and whatever no field shows. filled_ holds the fields as
 * last filled, which reject compares with their present state, so each Fill is followed by a new
 * snapshot.
 */
#include "ui/collection/animal_editor.h"

#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <stdexcept>
#include <utility>

#include "store/collection_rules.h"
#include "store/collection_store.h"
#include "store/record_words.h"
#include "store/trait_text.h"
#include "ui/collection/catalogue_picker.h"
#include "ui/collection/collection_widgets.h"
#include "ui/controls/look.h"
#include "ui/controls/user_prompts.h"

namespace clutchcast::ui {

// A new animal starts from a default TAnimal, so adding and editing share the same Fill and
// Record; Save tells them apart by the Id alone.
TAnimalEditor::TAnimalEditor(TCollectionStore& store, const TCollection& collection,
                             const std::optional<TAnimal>& animal, QWidget* parent)
    : QDialog(parent), store_(store), collection_(collection), guard_(animal.value_or(TAnimal{}))
{
    setObjectName(QStringLiteral("dlgAnimal"));
    setWindowTitle(animal ? QStringLiteral("Edit %1").arg(QString::fromStdString(animal->Name))
                          : QStringLiteral("New animal"));
    setWindowIcon(look::AppIcon());
    // Must come before Fill, which writes through widget pointers that are null until the layout
    // is built.
    BuildLayout();
    Fill(guard_.Original());
    // Taken from the fields, not from the record, so that anything the widgets change in passing
    // does not count as typed.
    filled_ = Typed();
}

void TAnimalEditor::BuildLayout()
{
    auto* form = new QFormLayout;
    edName = new QLineEdit(this);
    edName->setObjectName(QStringLiteral("edName"));
    form->addRow(QStringLiteral("&Name:"), edName);

    cmbSex = new QComboBox(this);
    cmbSex->setObjectName(QStringLiteral("cmbSex"));
    for (const TSex sex : {TSex::Female, TSex::Male, TSex::Unknown}) {
        // The enum value travels as item data, so Fill and Record find an entry by its value and
        // the order of the list is free to change.
        cmbSex->addItem(QString::fromUtf8(SexWord(sex).data()), static_cast<int>(sex));
    }
    form->addRow(QStringLiteral("&Sex:"), cmbSex);

    // One picker for what it shows and what it holds unseen: the reader
    // checks the two together, as the store does.
    claims_ = new TCataloguePicker(RecordCatalogue(), TCataloguePicker::TMode::Animal, QStringLiteral("cpLooks"), this);
    auto* claimsLabel = new QLabel(QStringLiteral("&Looks and hets:"), this);
    claimsLabel->setBuddy(claims_);
    form->addRow(claimsLabel, claims_);

    // Dam and sire side by side: the dam's completion list opens below them
    // both and never covers the sire.
    cmbDam = AnimalPicker(this, QStringLiteral("cmbDam"), collection_, TSex::Female, guard_.Original().Id);
    cmbSire = AnimalPicker(this, QStringLiteral("cmbSire"), collection_, TSex::Male, guard_.Original().Id);
    auto* sireLabel = new QLabel(QStringLiteral("S&ire:"), this);
    sireLabel->setBuddy(cmbSire);
    auto* parentsRow = new QHBoxLayout;
    parentsRow->addWidget(cmbDam, 1);
    parentsRow->addWidget(sireLabel);
    parentsRow->addWidget(cmbSire, 1);
    auto* damLabel = new QLabel(QStringLiteral("&Dam:"), this);
    damLabel->setBuddy(cmbDam);
    form->addRow(damLabel, parentsRow);

    seHatched = new QSpinBox(this);
    seHatched->setObjectName(QStringLiteral("seHatched"));
    // The minimum is one year below the earliest allowed and stands for no year; the box shows it
    // as "unknown". Were the earliest year 1950, the value 1949 would mean unknown, and Record
    // would leave Hatched empty for it.
    seHatched->setRange(kEarliestHatchYear - 1, ThisYear());
    seHatched->setSpecialValueText(QStringLiteral("unknown"));
    form->addRow(QStringLiteral("&Hatched:"), seHatched);

    cmbStatus = new QComboBox(this);
    cmbStatus->setObjectName(QStringLiteral("cmbStatus"));
    for (const TStatus status : {TStatus::Active, TStatus::Holdback, TStatus::Sold, TStatus::Deceased}) {
        cmbStatus->addItem(QString::fromUtf8(StatusWord(status).data()), static_cast<int>(status));
    }
    form->addRow(QStringLiteral("S&tatus:"), cmbStatus);

    mmNotes = new QPlainTextEdit(this);
    mmNotes->setObjectName(QStringLiteral("mmNotes"));
    // Tab moves on to the next field instead of typing a tab into the notes.
    mmNotes->setTabChangesFocus(true);
    form->addRow(QStringLiteral("N&otes:"), mmNotes);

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

    // The order a keeper fills a record in.
    TabInOrder({edName, cmbSex, claims_, cmbDam, cmbSire, seHatched, cmbStatus, mmNotes, btnUseStored, buttons_});
    MoveOnWhenChosen(cmbDam, cmbSire);
    MoveOnWhenChosen(cmbSire, seHatched);
    FitOnScreen(this);

    // OK leads to Save and not straight to accept, so the dialog closes only once Save finds the
    // record written.
    connect(buttons_, &QDialogButtonBox::accepted, this, &TAnimalEditor::Save);
    connect(btnUseStored, &QPushButton::clicked, this, &TAnimalEditor::UseStored);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(cmbDam, &QComboBox::editTextChanged, this, &TAnimalEditor::FollowParents);
    connect(cmbSire, &QComboBox::editTextChanged, this, &TAnimalEditor::FollowParents);
}

void TAnimalEditor::Fill(const TAnimal& animal)
{
    edName->setText(QString::fromStdString(animal.Name));
    cmbSex->setCurrentIndex(cmbSex->findData(static_cast<int>(animal.Sex)));
    claims_->SetClaims(ClaimsOfRecord(animal.Looks, animal.Hets, animal.Homozygous));
    cmbDam->setEditText(AnimalName(collection_, animal.Dam));
    cmbSire->setEditText(AnimalName(collection_, animal.Sire));
    seHatched->setValue(animal.Hatched.value_or(seHatched->minimum()));
    cmbStatus->setCurrentIndex(cmbStatus->findData(static_cast<int>(animal.Status)));
    mmNotes->setPlainText(QString::fromStdString(animal.Notes));
    // Called outright because editTextChanged stays silent when a parent's text does not change,
    // as with a new animal whose parents are empty before and after.
    FollowParents();
}

void TAnimalEditor::FollowParents()
{
    // Goes by the typed text, not by whether it names a known animal: the first letter of a dam
    // already rules out possible hets, while blanks alone count as no parent.
    claims_->SetCertaintiesAllowed(cmbDam->currentText().trimmed().isEmpty() &&
                                   cmbSire->currentText().trimmed().isEmpty());
}

TAnimal TAnimalEditor::Record() const
{
    // Starts from the original so that the Id and anything without a field of its own are carried
    // over unchanged.
    TAnimal animal = guard_.Original();
    animal.Name = edName->text().toStdString();
    animal.Sex = static_cast<TSex>(cmbSex->currentData().toInt());
    // Parents are looked up before the claims are checked, so an unknown parent is reported first
    // when both are wrong.
    animal.Dam = AnimalOfName(collection_, cmbDam->currentText(), QStringLiteral("dam"));
    animal.Sire = AnimalOfName(collection_, cmbSire->currentText(), QStringLiteral("sire"));
    // Ticks the reader refuses never reach the store: the error line gives its words.
    if (const QString problem = claims_->Problem(); !problem.isEmpty()) {
        throw std::runtime_error(problem.toStdString());
    }
    TRecordClaims claims = RecordOfClaims(claims_->Claims());
    animal.Looks = std::move(claims.Looks);
    animal.Hets = std::move(claims.Hets);
    animal.Homozygous = std::move(claims.Homozygous);
    // The copy still carries the original year; without the reset, an animal set back to "unknown"
    // would keep it.
    animal.Hatched.reset();
    if (seHatched->value() != seHatched->minimum()) {
        animal.Hatched = seHatched->value();
    }
    animal.Status = static_cast<TStatus>(cmbStatus->currentData().toInt());
    animal.Notes = mmNotes->toPlainText().toStdString();
    return animal;
}

std::optional<TAnimal> TAnimalEditor::Typed() const
{
    try {
        return Record();
    } catch (const std::exception&) {
        // Refused looks and claims end here too, not only an unknown parent.
        return std::nullopt;
    }
}

void TAnimalEditor::reject()
{
    const std::optional<TAnimal> typed = Typed();
    // Fields that make no record always ask. The second test is needed because filled_ may be
    // empty as well, and two empty optionals compare equal.
    if ((typed != filled_ || !typed) && !AskQuestion(this, QStringLiteral("Close without saving what you typed?"))) {
        return;
    }
    QDialog::reject();
}

void TAnimalEditor::Save()
{
    const bool saved = RunStoreCommand(lbError, [this] {
        // Record is called inside the command so that what it throws is handled like a refusal by
        // the store.
        const TAnimal animal = Record();
        if (animal.Id == 0) {
            savedId_ = store_.AddAnimal(animal);
        } else if (guard_.Edit([this, &animal] { store_.EditAnimal(animal, guard_.Original()); },
                               [this] { return store_.Animal(guard_.Original().Id); }, lbError, btnUseStored,
                               QString::fromStdString(guard_.Original().Name))) {
            savedId_ = animal.Id;
        }
    });
    // A command without an error is not enough: when the guard's Edit returns false, savedId_
    // stays 0 and the dialog remains open with the typed fields.
    if (saved && savedId_ != 0) {
        accept();
    } else if (!saved && lbError->text() == claims_->Problem()) {
        claims_->setFocus(Qt::OtherFocusReason);  // where the refused ticks are
    }
}

void TAnimalEditor::UseStored()
{
    // When the guard takes nothing over, the fields and their snapshot stay as they are.
    if (!guard_.TakeStored()) {
        return;
    }
    Fill(guard_.Original());
    // A new snapshot, so that closing right after taking the stored record does not ask about
    // unsaved typing.
    filled_ = Typed();
    ShowStoredTaken(lbError, btnUseStored);
}

}  // namespace clutchcast::ui

/*
 * Gathers one animal from a name, a sex and a picker of looks. OK does not close the dialog by
 * itself: it runs Save(), which checks the name, then the looks, and calls accept() only once both
 * pass. A failed check shows its reason beside the buttons and leaves the input as typed. Cancel
 * goes straight to reject(), with baby_ untouched.
 */
#include "ui/collection/kept_baby_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <stdexcept>

#include "store/collection_rules.h"
#include "store/record_words.h"
#include "store/trait_text.h"
#include "ui/collection/catalogue_picker.h"
#include "ui/collection/collection_widgets.h"
#include "ui/controls/look.h"

namespace clutchcast::ui {

TKeptBabyDialog::TKeptBabyDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgKeptBaby"));
    setWindowTitle(QStringLiteral("Add named baby"));
    setWindowIcon(look::AppIcon());
    auto* form = new QFormLayout;
    edName = new QLineEdit(this);
    edName->setObjectName(QStringLiteral("edBabyName"));
    form->addRow(QStringLiteral("&Name:"), edName);
    cmbSex = new QComboBox(this);
    cmbSex->setObjectName(QStringLiteral("cmbBabySex"));
    // The enum value travels as the item's data, so Save() depends on neither the order nor the
    // wording of the list. An untouched box gives the first entry, Unknown.
    for (const TSex sex : {TSex::Unknown, TSex::Female, TSex::Male}) {
        cmbSex->addItem(QString::fromUtf8(SexWord(sex).data()), static_cast<int>(sex));
    }
    form->addRow(QStringLiteral("&Sex:"), cmbSex);
    looks_ =
        new TCataloguePicker(RecordCatalogue(), TCataloguePicker::TMode::Looks, QStringLiteral("cpKeptLooks"), this);
    auto* looksLabel = new QLabel(QStringLiteral("&Looks:"), this);
    looksLabel->setBuddy(looks_);
    form->addRow(looksLabel, looks_);

    lbError = ErrorLabel(this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lbError, 1);
    bottom->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(bottom);
    connect(buttons, &QDialogButtonBox::accepted, this, &TKeptBabyDialog::Save);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TKeptBabyDialog::Save()
{
    TAnimal baby;
    // Trimmed before the check, so a name of blanks alone is judged as an empty one.
    baby.Name = edName->text().trimmed().toStdString();
    baby.Sex = static_cast<TSex>(cmbSex->currentData().toInt());
    // The name's own rules now; those between records when the clutch is stored.
    if (auto problem = NameProblem(baby.Name)) {
        // ShowError() takes an exception, so the text is wrapped in one that is never thrown.
        ShowError(lbError, std::runtime_error(*problem));
        return;
    }
    if (const QString problem = looks_->Problem(); !problem.isEmpty()) {
        ShowError(lbError, std::runtime_error(problem.toStdString()));
        return;
    }
    // Only the looks are taken from the record made of the claims; the fields not set in this
    // method keep the defaults of TAnimal.
    baby.Looks = RecordOfClaims(looks_->Claims()).Looks;
    baby_ = baby;
    accept();
}

}  // namespace clutchcast::ui

/*
 * Asks for the name, sex and looks of one baby and hands them back as an animal record. OK runs
 * Save, which builds the record, checks its name and closes the dialog only if that passes; the
 * caller reads Baby after the dialog was accepted.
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
#include "ui/collection/collection_widgets.h"
#include "ui/collection/looks_picker.h"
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
    // Unknown comes first and so is the choice until the user makes another. The item data hold
    // the enum's value, which Save casts back.
    for (const TSex sex : {TSex::Unknown, TSex::Female, TSex::Male}) {
        cmbSex->addItem(QString::fromUtf8(SexWord(sex).data()), static_cast<int>(sex));
    }
    form->addRow(QStringLiteral("&Sex:"), cmbSex);
    looks_ = new TLooksPicker(QStringLiteral("cbKeptLook"), this);
    form->addRow(QStringLiteral("Looks:"), looks_);

    lbError = ErrorLabel(this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lbError, 1);
    bottom->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(bottom);
    // OK goes to Save and not straight to accept, so a refused name keeps the dialog open with its
    // entries.
    connect(buttons, &QDialogButtonBox::accepted, this, &TKeptBabyDialog::Save);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TKeptBabyDialog::Save()
{
    TAnimal baby;
    // Trimmed before the check, so a name of blanks alone is judged as an empty one.
    baby.Name = edName->text().trimmed().toStdString();
    baby.Sex = static_cast<TSex>(cmbSex->currentData().toInt());
    baby.Looks = looks_->Looks();
    // The name's own rules now; those between records when the clutch is stored.
    if (auto problem = NameProblem(baby.Name)) {
        ShowError(lbError, std::runtime_error(*problem));
        return;
    }
    // Set only once the name has passed, and before accept, which ends the dialog; until then Baby
    // gives a default record.
    baby_ = baby;
    accept();
}

}  // namespace clutchcast::ui

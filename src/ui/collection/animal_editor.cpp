#include "ui/collection/animal_editor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

#include "engine/genetics/window_genes.h"
#include "engine/words/het_certainty.h"
#include "store/collection_rules.h"
#include "store/collection_store.h"
#include "store/record_words.h"
#include "ui/collection/collection_widgets.h"
#include "ui/collection/looks_picker.h"
#include "ui/controls/look.h"
#include "ui/controls/user_prompts.h"

namespace clutchcast::ui {

namespace {

constexpr int kNoClaim = -1;

}  // namespace

TAnimalEditor::TAnimalEditor(TCollectionStore& store, const TCollection& collection,
                             const std::optional<TAnimal>& animal, QWidget* parent)
    : QDialog(parent), store_(store), collection_(collection), guard_(animal.value_or(TAnimal{}))
{
    setObjectName(QStringLiteral("dlgAnimal"));
    setWindowTitle(animal ? QStringLiteral("Edit %1").arg(QString::fromStdString(animal->Name))
                          : QStringLiteral("New animal"));
    setWindowIcon(look::AppIcon());
    BuildLayout();
    Fill(guard_.Original());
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
        cmbSex->addItem(QString::fromUtf8(SexWord(sex).data()), static_cast<int>(sex));
    }
    form->addRow(QStringLiteral("&Sex:"), cmbSex);

    looks_ = new TLooksPicker(QStringLiteral("cbLook"), this);
    form->addRow(QStringLiteral("Looks:"), looks_);

    // A founder's claims are the keeper's certainty; an animal with parents
    // takes only a proven het, the rest follows from its family.
    stHets = new QStackedWidget(this);
    stHets->setObjectName(QStringLiteral("stHets"));
    auto* founderPage = new QWidget(stHets);
    auto* founderGrid = new QGridLayout(founderPage);
    founderGrid->setContentsMargins(0, 0, 0, 0);
    auto* parentsPage = new QWidget(stHets);
    auto* parentsGrid = new QGridLayout(parentsPage);
    parentsGrid->setContentsMargins(0, 0, 0, 0);
    for (int gene = 0; gene < kGeneCount; ++gene) {
        const auto index = static_cast<std::size_t>(gene);
        const QString name = QString::fromLatin1(TraitName.at(index));
        auto* list = new QComboBox(founderPage);
        list->setObjectName(QStringLiteral("cmbHet%1").arg(gene + 1));
        list->addItem(QStringLiteral("not carrying"), kNoClaim);
        for (const THetCertainty certainty : {THetCertainty::Half, THetCertainty::TwoThirds}) {
            const std::string_view label = CertaintyLabel(certainty).Label;
            list->addItem(QString::fromLatin1(label.data(), static_cast<qsizetype>(label.size())),
                          static_cast<int>(certainty));
        }
        list->addItem(QString::fromLatin1(kProvenWord.data(), static_cast<qsizetype>(kProvenWord.size())),
                      static_cast<int>(THetCertainty::Certain));
        auto* label = new QLabel(QStringLiteral("het %1:").arg(name), founderPage);
        label->setBuddy(list);
        founderGrid->addWidget(label, gene / 3, (gene % 3) * 2);
        founderGrid->addWidget(list, gene / 3, (gene % 3) * 2 + 1);
        certaintyLists_.at(index) = list;

        auto* box = new QCheckBox(QStringLiteral("%1 het %2").arg(QLatin1String(kProvenWord), name), parentsPage);
        box->setObjectName(QStringLiteral("cbProven%1").arg(gene + 1));
        parentsGrid->addWidget(box, gene / 3, gene % 3);
        provenBoxes_.at(index) = box;
    }
    stHets->addWidget(founderPage);
    stHets->addWidget(parentsPage);
    form->addRow(QStringLiteral("Hets:"), stHets);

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
    TabInOrder(
        {edName, cmbSex, looks_, stHets, cmbDam, cmbSire, seHatched, cmbStatus, mmNotes, btnUseStored, buttons_});
    MoveOnWhenChosen(cmbDam, cmbSire);
    MoveOnWhenChosen(cmbSire, seHatched);

    connect(buttons_, &QDialogButtonBox::accepted, this, &TAnimalEditor::Save);
    connect(btnUseStored, &QPushButton::clicked, this, &TAnimalEditor::UseStored);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(looks_, &TLooksPicker::looksChanged, this, &TAnimalEditor::UpdateHets);
    connect(cmbDam, &QComboBox::editTextChanged, this, &TAnimalEditor::UpdateHets);
    connect(cmbSire, &QComboBox::editTextChanged, this, &TAnimalEditor::UpdateHets);
}

void TAnimalEditor::Fill(const TAnimal& animal)
{
    edName->setText(QString::fromStdString(animal.Name));
    cmbSex->setCurrentIndex(cmbSex->findData(static_cast<int>(animal.Sex)));
    looks_->SetLooks(animal.Looks);
    cmbDam->setEditText(AnimalName(collection_, animal.Dam));
    cmbSire->setEditText(AnimalName(collection_, animal.Sire));
    for (const THetClaim& claim : animal.Hets) {
        const TGeneRef ref = RecordCatalogue().AlleleOfGene(claim.Gene);
        const int gene = WindowGeneOf(BuiltInWindowAlleles(), ref.Locus, ref.Allele);
        if (gene == kNoTrait) {
            continue;
        }
        const auto index = static_cast<std::size_t>(gene);
        QComboBox* list = certaintyLists_.at(index);
        list->setCurrentIndex(list->findData(static_cast<int>(claim.Certainty)));
        provenBoxes_.at(index)->setChecked(claim.Certainty == THetCertainty::Certain);
    }
    seHatched->setValue(animal.Hatched.value_or(seHatched->minimum()));
    cmbStatus->setCurrentIndex(cmbStatus->findData(static_cast<int>(animal.Status)));
    mmNotes->setPlainText(QString::fromStdString(animal.Notes));
    UpdateHets();
}

void TAnimalEditor::UpdateHets()
{
    const bool founder = cmbDam->currentText().trimmed().isEmpty() && cmbSire->currentText().trimmed().isEmpty();
    stHets->setCurrentIndex(founder ? 0 : 1);
    const TTraitSet looks = looks_->Genes();
    for (int gene = 0; gene < kGeneCount; ++gene) {
        const bool shown = looks.Contains(static_cast<unsigned>(gene));
        certaintyLists_.at(static_cast<std::size_t>(gene))->setEnabled(!shown);
        provenBoxes_.at(static_cast<std::size_t>(gene))->setEnabled(!shown);
    }
}

TAnimal TAnimalEditor::Record() const
{
    TAnimal animal = guard_.Original();
    animal.Name = edName->text().toStdString();
    animal.Sex = static_cast<TSex>(cmbSex->currentData().toInt());
    animal.Looks = looks_->Looks();
    animal.Dam = AnimalOfName(collection_, cmbDam->currentText(), QStringLiteral("dam"));
    animal.Sire = AnimalOfName(collection_, cmbSire->currentText(), QStringLiteral("sire"));
    // The claims of genes outside the rows stay as recorded.
    const auto windowGene = [](int gene) {
        const TGeneRef ref = RecordCatalogue().AlleleOfGene(gene);
        return WindowGeneOf(BuiltInWindowAlleles(), ref.Locus, ref.Allele);
    };
    std::erase_if(animal.Hets, [&](const THetClaim& claim) { return windowGene(claim.Gene) != kNoTrait; });
    const bool founder = stHets->currentIndex() == 0;
    const TTraitSet shown = looks_->Genes();
    for (int trait = 0; trait < kGeneCount; ++trait) {
        const auto index = static_cast<std::size_t>(trait);
        const TWindowAllele& allele = BuiltInWindowAlleles().at(index);
        const int gene = RecordCatalogue().GeneOf(allele.Locus, allele.Allele);
        if (shown.Contains(static_cast<unsigned>(trait))) {
            continue;
        }
        if (founder) {
            const int claim = certaintyLists_.at(index)->currentData().toInt();
            if (claim != kNoClaim) {
                animal.Hets.push_back({gene, static_cast<THetCertainty>(claim)});
            }
        } else if (provenBoxes_.at(index)->isChecked()) {
            animal.Hets.push_back({gene, THetCertainty::Certain});
        }
    }
    std::sort(animal.Hets.begin(), animal.Hets.end(),
              [](const THetClaim& x, const THetClaim& y) { return x.Gene < y.Gene; });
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
        return std::nullopt;
    }
}

void TAnimalEditor::reject()
{
    const std::optional<TAnimal> typed = Typed();
    if ((typed != filled_ || !typed) && !AskQuestion(this, QStringLiteral("Close without saving what you typed?"))) {
        return;
    }
    QDialog::reject();
}

void TAnimalEditor::Save()
{
    const bool saved = RunStoreCommand(lbError, [this] {
        const TAnimal animal = Record();
        if (animal.Id == 0) {
            savedId_ = store_.AddAnimal(animal);
        } else if (guard_.Edit([this, &animal] { store_.EditAnimal(animal, guard_.Original()); },
                               [this] { return store_.Animal(guard_.Original().Id); }, lbError, btnUseStored,
                               QString::fromStdString(guard_.Original().Name))) {
            savedId_ = animal.Id;
        }
    });
    if (saved && savedId_ != 0) {
        accept();
    }
}

void TAnimalEditor::UseStored()
{
    if (!guard_.TakeStored()) {
        return;
    }
    Fill(guard_.Original());
    filled_ = Typed();
    ShowStoredTaken(lbError, btnUseStored);
}

}  // namespace clutchcast::ui

/*
 * Answers one question at a time about the genes of a single animal, from a snapshot that stays
 * the same while the dialog is open. The constructor fills the gene list once, then connects the
 * gene and clutch boxes to Prove() and calls it for the first answer. Each list entry carries the
 * gene and the kind of question packed into one integer, which Prove() takes apart to choose
 * between ProveHet() and ProveHomozygous(). Prove() clears the labels first and replaces the
 * table's rows on each way out, so no rows of an earlier question stay behind.
 */
#include "ui/collection/het_proof_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

#include "engine/family/family_chances.h"
#include "engine/family/id_index.h"
#include "engine/odds/odds.h"
#include "engine/planner/pairing_planner.h"
#include "engine/words/readable_chance.h"
#include "store/plan_rows.h"
#include "ui/collection/chance_snapshot.h"
#include "ui/collection/collection_widgets.h"
#include "ui/collection/planner_models.h"
#include "ui/collection/table_fit.h"
#include "ui/odds_model.h"

namespace clutchcast::ui {

THetProofDialog::THetProofDialog(std::shared_ptr<const TChanceSnapshot> snapshot, TAnimalId animal,
                                 std::string decimalSeparator, QWidget* parent)
    : QDialog(parent), snapshot_(std::move(snapshot)), animal_(animal), decimalSeparator_(std::move(decimalSeparator))
{
    setObjectName(QStringLiteral("dlgProveHet"));
    const TCollection& collection = *snapshot_->Collection;
    const TAnimal* found = FindAnimal(collection.Animals, animal);
    // An id that is not in the collection leaves both the name and the gene list empty, and
    // Prove() then ends in its empty-list branch.
    name_ = found == nullptr ? QString() : QString::fromStdString(found->Name);
    setWindowTitle(QStringLiteral("Prove het \u2014 ") + name_);

    cmbGene = new QComboBox(this);
    cmbGene->setObjectName(QStringLiteral("cmbGene"));
    if (found != nullptr) {
        // A gene it shows has nothing to prove, nor one it cannot carry or
        // surely carries; a clash stays, for the engine to say why.
        // A dominant gene it shows may be held twice: "homozygous Tessera".
        const TFamilyChances& chances = *snapshot_->Chances;
        // The data of an entry is gene * 2 for the het question and gene * 2 + 1 for the
        // homozygous one: gene 7 gives 14 or 15. Prove() halves either to get 7 back and reads the
        // kind from the remainder.
        for (int gene = 0; gene < chances.GeneCount(); ++gene) {
            const QString name = QString::fromStdString(chances.GeneName(gene));
            if (chances.ShowsGene(animal, gene)) {
                const TLocusModel& locus = chances.LocusOf(gene);
                if (!locus.HomozygoteAlike(chances.Genetics().AlleleOfGene(gene).Allele)) {
                    continue;
                }
                const TGeneAnswer answer = chances.HomozygousChance(animal, gene);
                // Chance is looked at only when the answer is exact: an exact 0 or 1 is settled
                // and gets no entry, an exact 1/2 gets one. An answer of another kind gets an
                // entry whatever its Chance holds. The het question below follows the same rule.
                if (answer.Kind != TAnswerKind::Exact || (!answer.Chance.IsZero() && !answer.Chance.IsOne())) {
                    cmbGene->addItem(QStringLiteral("homozygous ") + name, (gene * 2) + 1);
                }
                continue;
            }
            const TGeneAnswer answer = chances.HetChance(animal, gene);
            if (answer.Kind != TAnswerKind::Exact || (!answer.Chance.IsZero() && !answer.Chance.IsOne())) {
                cmbGene->addItem(name, gene * 2);
            }
        }
    }
    seClutch = new QSpinBox(this);
    seClutch->setObjectName(QStringLiteral("seClutch"));
    seClutch->setRange(kMinClutch, kMaxClutch);
    seClutch->setValue(kDefaultClutch);
    seClutch->setSuffix(QStringLiteral(" eggs"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Gene:"), cmbGene);
    form->addRow(QStringLiteral("Clutc&h:"), seClutch);

    lbChance = new QLabel(this);
    lbChance->setObjectName(QStringLiteral("lbChance"));
    lbChance->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lbChance->setWordWrap(true);
    mates_ = new TProofMateTableModel(this);
    tvMates = new QTableView(this);
    tvMates->setObjectName(QStringLiteral("tvMates"));
    tvMates->setModel(mates_);
    SetUpRecordTable(tvMates);
    // One pair per column, in the order of TProofMateTableModel::TColumn; a change to that enum
    // has to be followed here.
    ShareColumns(tvMates, {{QStringLiteral("Name"), 2},
                           {QStringLiteral("99.99%"), 1},
                           {QStringLiteral("99 eggs"), 0},
                           {QStringLiteral("99 eggs"), 0},
                           {QStringLiteral("33.33% (1/3)"), 3}});
    // The view does not take ownership of a column's delegate, so the table is made its parent and
    // deletes it.
    tvMates->setItemDelegateForColumn(TProofMateTableModel::ProofChance, new TChanceBarDelegate(tvMates));
    lbError = ErrorLabel(this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(lbChance);
    layout->addWidget(tvMates, 1);
    layout->addWidget(lbError);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Connected only now because the first addItem() on an empty box moves its index from -1 to 0.
    // Had the signal been connected before the filling, Prove() would have run while the labels
    // and the model were still null.
    connect(cmbGene, &QComboBox::currentIndexChanged, this, &THetProofDialog::Prove);
    connect(seClutch, &QSpinBox::valueChanged, this, &THetProofDialog::Prove);
    resize(fontMetrics().averageCharWidth() * 90, fontMetrics().height() * 22);
    Prove();
}

THetProofDialog::~THetProofDialog() = default;

int THetProofDialog::GeneCount() const
{
    return cmbGene->count();
}

void THetProofDialog::Prove()
{
    lbError->clear();
    lbError->hide();
    lbChance->clear();
    lbChance->setToolTip({});
    const int clutch = seClutch->value();
    // An empty list has index -1. Its currentData() would turn into 0, which reads as the het
    // question about gene 0, so this case has to leave before the decoding.
    if (cmbGene->currentIndex() < 0) {
        mates_->SetRows({}, clutch);
        lbError->setText(
            QStringLiteral("%1 shows or surely carries every gene it may carry: nothing to prove.").arg(name_));
        lbError->show();
        return;
    }
    const int gene = cmbGene->currentData().toInt() / 2;
    const bool twice = cmbGene->currentData().toInt() % 2 == 1;
    try {
        const TProofResult proof =
            twice ? ProveHomozygous(*snapshot_->Collection, *snapshot_->Chances, animal_, gene, clutch)
                  : ProveHet(*snapshot_->Collection, *snapshot_->Chances, animal_, gene, clutch);
        const std::string& trait = snapshot_->Chances->GeneName(gene);
        lbChance->setText(QString::fromStdString(ProofHeadline(name_.toStdString(), proof, trait, decimalSeparator_)));
        // Set only for a long fraction; the clearing at the top keeps the tooltip of an earlier
        // answer from hanging on a short one.
        if (IsLongFraction(proof.Chance)) {
            lbChance->setToolTip(QString::fromStdString(proof.Chance.Text()));
        }
        mates_->SetRows(BuildProofMateRows(*snapshot_->Collection, proof, decimalSeparator_), clutch);
        // An answer without mates is not an exception: the headline stays, the table is empty and
        // the error line says why.
        if (proof.Mates.empty()) {
            lbError->setText(QString::fromStdString(NoProvingMate(name_.toStdString(), trait, proof.Homozygous)));
            lbError->show();
        }
    } catch (const std::exception& error) {
        // The rows still in the model belong to the question before this one, so they go; the
        // clutch is passed all the same because the model's heading uses it.
        mates_->SetRows({}, clutch);
        ShowError(lbError, error);
    }
}

}  // namespace clutchcast::ui

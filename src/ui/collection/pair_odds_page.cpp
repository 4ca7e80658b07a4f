/*
 * Turns a chosen female and male into a table of odds, and on request into a message for the
 * calculator. The constructor, SetCollection() and the signals of the pickers and the egg count
 * lead to Recalculate(), which reads the choice anew from the widgets and either fills the table
 * or states a problem. The collection and its chances are borrowed pointers, null until
 * SetCollection() supplies them, so they are tested before use. ShowInCalculator() starts from the
 * same choice but works out the joint law and the ticks itself.
 */
#include "ui/collection/pair_odds_page.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>
#include <utility>

#include "engine/family/family_chances.h"
#include "engine/family/family_pair_odds.h"
#include "engine/family/id_index.h"
#include "engine/genetics/window_genes.h"
#include "engine/odds/odds.h"
#include "ui/collection/collection_widgets.h"
#include "ui/odds_table.h"

namespace clutchcast::ui {

TPairOddsPage::TPairOddsPage(QWidget* parent, std::string decimalSeparator)
    : QWidget(parent), decimalSeparator_(std::move(decimalSeparator))
{
    const TCollection none;
    cmbFemale = AnimalPicker(this, QStringLiteral("cmbFemale"), none, TSex::Female);
    cmbMale = AnimalPicker(this, QStringLiteral("cmbMale"), none, TSex::Male);
    auto* femaleLabel = new QLabel(QStringLiteral("F&emale:"), this);
    femaleLabel->setBuddy(cmbFemale);
    auto* maleLabel = new QLabel(QStringLiteral("&Male:"), this);
    maleLabel->setBuddy(cmbMale);
    sePairClutch = new QSpinBox(this);
    sePairClutch->setObjectName(QStringLiteral("sePairClutch"));
    sePairClutch->setRange(kMinClutch, kMaxClutch);
    sePairClutch->setValue(kDefaultClutch);
    auto* clutchLabel = new QLabel(QStringLiteral("Eggs in the clu&tch:"), this);
    clutchLabel->setBuddy(sePairClutch);
    btnShowInCalculator = new QPushButton(QStringLiteral("Sh&ow in calculator"), this);
    btnShowInCalculator->setObjectName(QStringLiteral("btnShowInCalculator"));
    btnShowInCalculator->setToolTip(
        QStringLiteral("Tick the pair's looks and sure hets in the main window; the Odds window shows the pair's "
                       "odds with their possible hets"));
    lbPairCopied = new QLabel(this);
    lbPairCopied->setObjectName(QStringLiteral("lbPairCopied"));
    btnCopyPair = new QPushButton(QStringLiteral("Cop&y table"), this);
    btnCopyPair->setObjectName(QStringLiteral("btnCopyPair"));
    lbPairProblem = new QLabel(this);
    lbPairProblem->setObjectName(QStringLiteral("lbPairProblem"));
    lbPairProblem->setWordWrap(true);
    lbPairProblem->setTextFormat(Qt::PlainText);
    lbPairProblem->setTextInteractionFlags(Qt::TextSelectableByMouse);
    tvPairOdds = new TOddsTable(this);
    tvPairOdds->setObjectName(QStringLiteral("tvPairOdds"));
    copiedTimer_ = new QTimer(this);
    copiedTimer_->setSingleShot(true);
    copiedTimer_->setInterval(kCopiedShownMilliseconds);

    auto* pair = new QHBoxLayout;
    pair->addWidget(femaleLabel);
    pair->addWidget(cmbFemale, 1);
    pair->addWidget(maleLabel);
    pair->addWidget(cmbMale, 1);
    pair->addWidget(clutchLabel);
    pair->addWidget(sePairClutch);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnShowInCalculator);
    buttons->addStretch();
    buttons->addWidget(lbPairCopied);
    buttons->addWidget(btnCopyPair);
    MoveOnWhenChosen(cmbFemale, cmbMale);
    MoveOnWhenChosen(cmbMale, sePairClutch);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pair);
    layout->addWidget(lbPairProblem);
    layout->addWidget(tvPairOdds, 1);
    layout->addLayout(buttons);

    // Spelled out because the tab order otherwise follows the order of creation, in which both
    // buttons come before the table.
    setTabOrder(cmbFemale, cmbMale);
    setTabOrder(cmbMale, sePairClutch);
    setTabOrder(sePairClutch, tvPairOdds);
    setTabOrder(tvPairOdds, btnShowInCalculator);
    setTabOrder(btnShowInCalculator, btnCopyPair);

    // The text is watched, not the index, because Chosen() goes by the text and a typed name
    // counts as a choice.
    for (QComboBox* picker : {cmbFemale, cmbMale}) {
        connect(picker, &QComboBox::currentTextChanged, this, &TPairOddsPage::Recalculate);
    }
    connect(sePairClutch, &QSpinBox::valueChanged, this, &TPairOddsPage::Recalculate);
    connect(btnShowInCalculator, &QPushButton::clicked, this, &TPairOddsPage::ShowInCalculator);
    connect(btnCopyPair, &QPushButton::clicked, this, [this] {
        lbPairCopied->setText(tvPairOdds->CopyToClipboard());
        // Starting a running timer restarts it, so a second copy keeps the note up for a full
        // interval again.
        copiedTimer_->start();
    });
    connect(copiedTimer_, &QTimer::timeout, lbPairCopied, &QLabel::clear);
    // No signal has come yet; this call shows the request to choose and turns both buttons off.
    Recalculate();
}

void TPairOddsPage::SetCollection(const TCollection* collection, const TFamilyChances* chances)
{
    collection_ = collection;
    chances_ = chances;
    // Without a collection the lists keep their entries, so the chosen ids may still be non-zero;
    // Recalculate() then reports that the chances cannot be reckoned.
    if (collection != nullptr) {
        FillAnimalPicker(cmbFemale, *collection, TSex::Female);
        FillAnimalPicker(cmbMale, *collection, TSex::Male);
    }
    // Called even if the pickers signalled nothing: the same two names may stand for changed
    // records after a reload.
    Recalculate();
}

void TPairOddsPage::ShowPair(TAnimalId female, TAnimalId male)
{
    for (auto [picker, id] : {std::pair{cmbFemale, female}, std::pair{cmbMale, male}}) {
        const int item = picker->findData(QVariant::fromValue<qint64>(id));
        // An id that is not in its list gives -1, and that picker keeps its choice. Each picker
        // that does change triggers Recalculate() by itself, so the new female is reckoned with
        // the old male for a moment before the second picker follows.
        if (item >= 0) {
            picker->setCurrentIndex(item);
        }
    }
}

TAnimalId TPairOddsPage::Female() const
{
    return Chosen(cmbFemale);
}

TAnimalId TPairOddsPage::Male() const
{
    return Chosen(cmbMale);
}

TAnimalId TPairOddsPage::Chosen(const QComboBox* picker) const
{
    // A name typed in full counts as much as one picked from the list.
    const int item = picker->findText(picker->currentText().trimmed());
    // Item 0 does not count as an animal, and findText() gives -1 for a name not in the list; both
    // become 0, which the page reads as none chosen. The default match is exact and
    // case-sensitive, so part of a name chooses nothing.
    return item > 0 ? picker->itemData(item).toLongLong() : 0;
}

void TPairOddsPage::Recalculate()
{
    const TAnimalId female = Female();
    const TAnimalId male = Male();
    QString problem;
    TCatalogueOdds odds;
    // Set before the checks so that the table gets the clutch size even when nothing is reckoned;
    // a successful calculation replaces the whole object.
    odds.Clutch = sePairClutch->value();
    // Tested before the pointers, so a page with no pair chosen asks for one even while the
    // chances are missing.
    if (female == 0 || male == 0) {
        problem = QStringLiteral("Choose a female and a male of the collection to see what their babies can be.");
    } else if (chances_ == nullptr || collection_ == nullptr) {
        problem = QStringLiteral("The collection's chances cannot be reckoned; see the status bar.");
    } else {
        try {
            odds = CalcFamilyPairCatalogueOdds(*chances_, female, male, sePairClutch->value());
        } catch (const std::exception& error) {
            problem = QString::fromUtf8(error.what());
        }
    }
    lbPairProblem->setText(problem);
    lbPairProblem->setVisible(!problem.isEmpty());
    // Runs on every path. After a problem, odds holds nothing beyond its defaults but the clutch
    // size, so the table does not go on showing the former pair under the new message. Without
    // chances the built-in catalogue takes the place of the family's.
    tvPairOdds->SetOdds(chances_ != nullptr ? chances_->Genetics() : BuiltInGeneticsCatalogue(), odds,
                        decimalSeparator_);
    const bool shown = problem.isEmpty();
    btnShowInCalculator->setEnabled(shown);
    btnCopyPair->setEnabled(shown);
}

void TPairOddsPage::ShowInCalculator()
{
    const TAnimalId female = Female();
    const TAnimalId male = Male();
    if (collection_ == nullptr || chances_ == nullptr || female == 0 || male == 0) {
        return;
    }
    TCalculatorPair pair;
    try {
        pair.Loci = FamilyPairLoci(*chances_, female, male);
    } catch (const std::exception&) {
        return;  // the page already says why; the button is off
    }
    // The boxes hold what is sure of an animal: the genes it shows and the
    // ones it surely carries. A possible het is no box: its chance stays in
    // the joint law, for the odds window.
    const auto boxes = [this, &pair](TAnimalId id, TTraitSet& visual, TTraitSet& het) {
        // A box for a look of the window's own (an Ultramel ticks no Amel
        // box: its babies come from the joint law, as every chance does).
        const TAnimal* animal = FindAnimal(collection_->Animals, id);
        for (int trait = 0; trait < kGeneCount; ++trait) {
            const auto element = static_cast<unsigned>(trait);
            const TWindowAllele& allele = BuiltInWindowAlleles().at(element);
            // A box number is not the catalogue's gene number; the locus and allele lead from one
            // to the other.
            const int gene = chances_->Genetics().GeneOf(allele.Locus, allele.Allele);
            if (animal != nullptr && animal->Looks.Contains(allele.Look)) {
                visual.Include(element);
                continue;
            }
            // The gene shows, but not through this box's own look, so it gets neither tick: a het
            // box stands for a gene that is carried unseen.
            if (chances_->ShowsGene(id, gene)) {
                continue;
            }
            const TGeneAnswer answer = chances_->HetChance(id, gene);
            // An exact 1 ticks the het box and an exact 0 does nothing. An exact 2/3 ticks nothing
            // but sets PossibleHets, which either animal can set and nothing here clears. An
            // answer that is not exact is passed over without setting it.
            if (answer.Kind != TAnswerKind::Exact || answer.Chance.IsZero()) {
                continue;
            }
            if (answer.Chance.IsOne()) {
                het.Include(element);
            } else {
                pair.PossibleHets = true;
            }
        }
    };
    boxes(female, pair.Selection.FemaleVisual, pair.Selection.FemaleHet);
    boxes(male, pair.Selection.MaleVisual, pair.Selection.MaleHet);
    // The names are looked up by id instead of read from the pickers' current text, which may have
    // been typed with blanks around it.
    pair.Title = cmbFemale->itemText(cmbFemale->findData(QVariant::fromValue<qint64>(female))) +
                 QStringLiteral(" \u00d7 ") + cmbMale->itemText(cmbMale->findData(QVariant::fromValue<qint64>(male)));
    emit showInCalculator(pair);
}

}  // namespace clutchcast::ui

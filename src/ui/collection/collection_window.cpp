// The window's frame: the document under it, the records and chances shown
// as they come, the selection and the actions it allows.

#include "ui/collection/collection_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>

#include <memory>
#include <string>
#include <utility>

#include "engine/family/id_index.h"
#include "ui/collection/animal_card.h"
#include "ui/collection/animal_filter_model.h"
#include "ui/collection/animal_table_model.h"
#include "ui/collection/chance_snapshot.h"
#include "ui/collection/clutch_table_model.h"
#include "ui/collection/collection_document.h"
#include "ui/collection/pair_odds_page.h"
#include "ui/collection/planner_page.h"
#include "ui/controls/look.h"
#include "ui/controls/user_prompts.h"

namespace clutchcast::ui {

namespace {

const QString kFileSetting = QStringLiteral("collection/file");

QString TitleOf(const QString& file)
{
    return QStringLiteral("Collection \u2014 ") + QFileInfo(file).fileName();
}

}  // namespace

TfrmCollection::TfrmCollection(QWidget* parent, std::string decimalSeparator, TStoreOptions options)
    : QMainWindow(parent, Qt::Window), decimalSeparator_(std::move(decimalSeparator)), options_(options)
{
    setObjectName(QStringLiteral("frmCollection"));
    setWindowIcon(look::AppIcon());
    setAttribute(Qt::WA_DeleteOnClose, false);

    const QString remembered = QSettings().value(kFileSetting).toString();
    QString problem;
    std::unique_ptr<TCollectionStore> store;
    if (!remembered.isEmpty()) {
        store = TCollectionDocument::OpenStore(remembered, options_, &problem);
    }
    if (!store) {
        store = std::make_unique<TCollectionStore>(DefaultCollectionPath(), options_);
    }
    document_ = new TCollectionDocument(decimalSeparator_, std::move(store), this);
    import_ = std::make_unique<TBackgroundWork<TImportOutcome>>(
        this, [this](const TImportOutcome& outcome) { ImportFinished(outcome); });

    BuildActions();
    BuildLayout();
    if (parent != nullptr) {
        parent->installEventFilter(this);
    }
    connect(document_, &TCollectionDocument::recordsChanged, this, &TfrmCollection::ShowRecords);
    connect(document_, &TCollectionDocument::chancesReady, this, &TfrmCollection::ShowChances);
    connect(document_, &TCollectionDocument::fileChanged, this, &TfrmCollection::Reload);

    setWindowTitle(TitleOf(File()));
    Reload();
    if (!problem.isEmpty()) {
        // The last collection may be on a disk not mounted today: say so, and
        // keep remembering it.
        statusBar()->showMessage(problem);
    }
    resize(fontMetrics().averageCharWidth() * 140, fontMetrics().height() * 36);
}

TfrmCollection::~TfrmCollection()
{
    // An import that writes is let finish: its own store ends its transaction
    // either way, and the file is then as it or the import left it.
    import_.reset();
}

QString TfrmCollection::File() const
{
    return document_->File();
}

const TCollection& TfrmCollection::Collection() const
{
    return document_->Collection();
}

bool TfrmCollection::OpenFile(const QString& path)
{
    QString problem;
    std::unique_ptr<TCollectionStore> store = TCollectionDocument::OpenStore(path, options_, &problem);
    if (!store) {
        Warn(problem);
        return false;
    }
    document_->SetStore(std::move(store));
    QSettings().setValue(kFileSetting, File());
    setWindowTitle(TitleOf(File()));
    // A find typed for the last collection would hide this one's animals.
    edFilter->clear();
    Reload();
    return true;
}

void TfrmCollection::Reload()
{
    const QString problem = document_->Reload();
    if (!problem.isEmpty()) {
        statusBar()->showMessage(problem);
    }
}

void TfrmCollection::ShowRecords()
{
    const TCollection& collection = Collection();
    // The Pairs tab keeps the last snapshot (pairsChances_ holds it) until
    // the new one comes; the planner waits for it.
    planner_->SetChances(nullptr);
    statusBar()->clearMessage();
    // By rows: the selection and the current row stay on their records.
    animals_->SetRows(RowsWhileReckoning(collection, animals_->Rows(), decimalSeparator_));
    clutches_->SetRows(BuildClutchRows(collection));
    ShowCard();
    UpdateActions();
}

void TfrmCollection::ShowChances()
{
    const std::shared_ptr<const TChanceSnapshot>& chances = document_->Chances();
    if (!chances) {
        return;
    }
    if (chances->Rows.size() == chances->Collection->Animals.size()) {
        animals_->SetRows(chances->Rows);
    } else {
        // Out of memory even for the rows: the records stay, as read.
        animals_->SetRows(BuildAnimalRows(*chances->Collection, nullptr, decimalSeparator_));
    }
    if (!chances->Problem.isEmpty()) {
        statusBar()->showMessage(chances->Problem);
    }
    pairsChances_ = chances;
    pairs_->SetCollection(chances->Collection.get(), chances->Chances.get());
    planner_->SetChances(chances);
    ShowCard();
    UpdateActions();
}

void TfrmCollection::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        Reload();
    }
}

void TfrmCollection::closeEvent(QCloseEvent* event)
{
    // Nobody reads the chances of a closed window: the next show reckons again.
    document_->StopReckoning();
    QMainWindow::closeEvent(event);
}

bool TfrmCollection::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Close) {
        close();
    }
    return QMainWindow::eventFilter(watched, event);
}

TAnimalId TfrmCollection::CurrentAnimal() const
{
    const QModelIndex index = tvAnimals->currentIndex();
    return index.isValid() ? index.data(TAnimalTableModel::IdRole).toLongLong() : 0;
}

TClutchId TfrmCollection::CurrentClutch() const
{
    const QModelIndex index = tvClutches->currentIndex();
    return index.isValid() ? index.data(TClutchTableModel::IdRole).toLongLong() : 0;
}

const TAnimal* TfrmCollection::FindAnimal(TAnimalId id) const
{
    return clutchcast::FindAnimal(Collection().Animals, id);
}

const TClutch* TfrmCollection::FindClutch(TClutchId id) const
{
    return clutchcast::FindClutch(Collection().Clutches, id);
}

void TfrmCollection::SelectAnimal(TAnimalId id)
{
    const int row = animals_->RowOf(id);
    if (row < 0) {
        return;
    }
    QModelIndex index = filter_->mapFromSource(animals_->index(row, 0));
    if (!index.isValid()) {
        edFilter->clear();
        cmbShown->setCurrentIndex(0);
        index = filter_->mapFromSource(animals_->index(row, 0));
    }
    tabs->setCurrentIndex(0);
    tvAnimals->setCurrentIndex(index);
    tvAnimals->scrollTo(index);
}

void TfrmCollection::ShowCard()
{
    const std::shared_ptr<const TChanceSnapshot>& chances = document_->Chances();
    card_->ShowAnimal(Collection(), chances ? chances->Chances.get() : nullptr, CurrentAnimal(), decimalSeparator_,
                      document_->Reckoning());
}

void TfrmCollection::UpdateActions()
{
    if (Importing()) {
        return;  // SetBusy holds every action off
    }
    const bool animal = CurrentAnimal() != 0;
    actEditAnimal->setEnabled(animal);
    actRemoveAnimal->setEnabled(animal);
    actPairOdds->setEnabled(animal);
    const bool clutch = CurrentClutch() != 0;
    actEditClutch->setEnabled(clutch);
    actRemoveClutch->setEnabled(clutch);
    const TAnimal* current = FindAnimal(CurrentAnimal());
    const std::shared_ptr<const TChanceSnapshot>& chances = document_->Chances();
    actProveHet->setEnabled(current != nullptr && current->Sex != TSex::Unknown && chances && chances->Chances);
}

void TfrmCollection::ShowPairOdds(TAnimalId female, TAnimalId male)
{
    pairs_->ShowPair(female, male);
    tabs->setCurrentWidget(pairs_);
}

void TfrmCollection::Warn(const QString& text)
{
    ShowMessage(this, TMessageKind::Warning, text);
}

}  // namespace clutchcast::ui

#include "ui/collection/collection_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "engine/family/id_index.h"
#include "store/collection_file.h"
#include "ui/collection/animal_card.h"
#include "ui/collection/animal_editor.h"
#include "ui/collection/animal_filter_model.h"
#include "ui/collection/animal_table_model.h"
#include "ui/collection/clutch_editor.h"
#include "ui/collection/clutch_table_model.h"
#include "ui/collection/collection_document.h"
#include "ui/collection/collection_widgets.h"
#include "ui/collection/het_proof_dialog.h"
#include "ui/collection/pair_odds_page.h"
#include "ui/collection/planner_page.h"
#include "ui/collection/remove_question.h"
#include "ui/collection/table_fit.h"
#include "ui/controls/dispatch.h"
#include "ui/controls/look.h"
#include "ui/controls/user_prompts.h"
#include "ui/file_saving.h"

namespace clutchcast::ui {

namespace {

const QString kFileSetting = QStringLiteral("collection/file");
const QString kCollectionFilter = QStringLiteral("Collections (*.sqlite);;All files (*)");
const QString kJsonFilter = QStringLiteral("Collection files (*.json);;All files (*)");
// A collection file from this size on is imported in a worker: reading,
// checking and writing some thousands of records takes seconds.
constexpr qint64 kLargeImportBytes = qint64{1} << 20;

QString Quoted(const QString& text)
{
    return QStringLiteral("\"%1\"").arg(text);
}

void SetUpTable(QTableView* table)
{
    SetUpRecordTable(table);
    table->setContextMenuPolicy(Qt::ActionsContextMenu);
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

    setWindowTitle(QStringLiteral("Collection \u2014 ") + QFileInfo(File()).fileName());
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

void TfrmCollection::BuildActions()
{
    const auto action = [this](const char* name, const QString& text, const QKeySequence& key = {}) {
        auto* made = new QAction(text, this);
        made->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty()) {
            made->setShortcut(key);
        }
        return made;
    };
    actNew = action("actNew", QStringLiteral("&New\u2026"), QKeySequence::New);
    actOpen = action("actOpen", QStringLiteral("&Open\u2026"), QKeySequence::Open);
    actImport = action("actImport", QStringLiteral("&Import\u2026"));
    actExport = action("actExport", QStringLiteral("&Export\u2026"));
    actClose = action("actClose", QStringLiteral("&Close"), QKeySequence(Qt::CTRL | Qt::Key_W));
    // Insert adds an animal: Ctrl+N is the File menu's New.
    actNewAnimal = action("actNewAnimal", QStringLiteral("&New animal\u2026"), QKeySequence(Qt::Key_Insert));
    actNewAnimal->setShortcuts({QKeySequence(Qt::Key_Insert), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A)});
    actEditAnimal = action("actEditAnimal", QStringLiteral("&Edit animal\u2026"));
    actRemoveAnimal = action("actRemoveAnimal", QStringLiteral("&Remove animal"));
    actFind = action("actFind", QStringLiteral("&Find"), QKeySequence::Find);
    actRecordClutch = action("actRecordClutch", QStringLiteral("&Record clutch\u2026"),
                             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    actPairOdds = action("actPairOdds", QStringLiteral("Pair &odds"));
    actEditClutch = action("actEditClutch", QStringLiteral("&Edit clutch\u2026"));
    actRemoveClutch = action("actRemoveClutch", QStringLiteral("&Remove clutch"));
    actProveHet = action("actProveHet", QStringLiteral("&Prove het\u2026"));
    // Enter and Delete act on the focused table's row only, never on the
    // text of the filter field.
    for (QAction* onRow : {actEditAnimal, actEditClutch}) {
        onRow->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
        onRow->setShortcutContext(Qt::WidgetShortcut);
    }
    for (QAction* onRow : {actRemoveAnimal, actRemoveClutch}) {
        onRow->setShortcut(QKeySequence::Delete);
        onRow->setShortcutContext(Qt::WidgetShortcut);
    }

    connect(actNew, &QAction::triggered, this, &TfrmCollection::NewCollection);
    connect(actOpen, &QAction::triggered, this, &TfrmCollection::OpenCollection);
    connect(actImport, &QAction::triggered, this, &TfrmCollection::ImportCollection);
    connect(actExport, &QAction::triggered, this, &TfrmCollection::ExportCollection);
    connect(actClose, &QAction::triggered, this, &QWidget::close);
    connect(actNewAnimal, &QAction::triggered, this, &TfrmCollection::NewAnimal);
    connect(actEditAnimal, &QAction::triggered, this, &TfrmCollection::EditAnimal);
    connect(actRemoveAnimal, &QAction::triggered, this, &TfrmCollection::RemoveAnimal);
    connect(actRecordClutch, &QAction::triggered, this, &TfrmCollection::RecordClutch);
    connect(actEditClutch, &QAction::triggered, this, [this] { EditClutch(CurrentClutch()); });
    connect(actRemoveClutch, &QAction::triggered, this, &TfrmCollection::RemoveClutch);
    connect(actPairOdds, &QAction::triggered, this, [this] {
        // The selected animal as its sex's half of the pair; the other stays.
        const TAnimal* animal = FindAnimal(CurrentAnimal());
        TAnimalId female = pairs_->Female();
        TAnimalId male = pairs_->Male();
        if (animal != nullptr && animal->Sex == TSex::Female) {
            female = animal->Id;
        } else if (animal != nullptr && animal->Sex == TSex::Male) {
            male = animal->Id;
        }
        ShowPairOdds(female, male);
    });
    connect(actProveHet, &QAction::triggered, this, &TfrmCollection::ProveHet);

    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->addActions({actNew, actOpen});
    file->addSeparator();
    file->addActions({actImport, actExport});
    file->addSeparator();
    file->addAction(actClose);
    QMenu* animal = menuBar()->addMenu(QStringLiteral("&Animal"));
    animal->addActions({actNewAnimal, actEditAnimal, actRemoveAnimal});
    animal->addAction(actPairOdds);
    animal->addSeparator();
    animal->addAction(actProveHet);
    animal->addSeparator();
    animal->addAction(actFind);
    QMenu* clutch = menuBar()->addMenu(QStringLiteral("&Clutch"));
    clutch->addActions({actRecordClutch, actEditClutch, actRemoveClutch});

    QToolBar* tools = addToolBar(QStringLiteral("Collection"));
    tools->setObjectName(QStringLiteral("tbCollection"));
    tools->setMovable(false);
    tools->addActions({actNewAnimal, actEditAnimal, actRemoveAnimal});
    tools->addSeparator();
    tools->addAction(actRecordClutch);
}

void TfrmCollection::BuildLayout()
{
    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabs"));
    setCentralWidget(tabs);

    // Animals: the filter row, then the table and the card side by side.
    auto* animalsPage = new QWidget(tabs);
    auto* findLabel = new QLabel(QStringLiteral("F&ind:"), animalsPage);
    edFilter = new QLineEdit(animalsPage);
    edFilter->setObjectName(QStringLiteral("edFilter"));
    edFilter->setPlaceholderText(QStringLiteral("name, looks or hets"));
    edFilter->setClearButtonEnabled(true);
    findLabel->setBuddy(edFilter);
    cmbShown = new QComboBox(animalsPage);
    cmbShown->setObjectName(QStringLiteral("cmbShown"));
    cmbShown->addItem(QStringLiteral("All animals"), static_cast<int>(TAnimalsShown::All));
    cmbShown->addItem(QStringLiteral("Without sold and deceased"), static_cast<int>(TAnimalsShown::NotGone));
    cmbShown->addItem(QStringLiteral("Active only"), static_cast<int>(TAnimalsShown::ActiveOnly));
    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(findLabel);
    filterRow->addWidget(edFilter, 1);
    filterRow->addWidget(cmbShown);

    animals_ = new TAnimalTableModel(this);
    filter_ = new TAnimalFilterModel(this);
    filter_->setSourceModel(animals_);
    tvAnimals = new QTableView(animalsPage);
    tvAnimals->setObjectName(QStringLiteral("tvAnimals"));
    SetUpTable(tvAnimals);
    tvAnimals->setModel(filter_);
    tvAnimals->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    tvAnimals->setSortingEnabled(true);
    // Every column in view at any width from a laptop's screen up; the
    // possible hets take most of what is left, and a cut cell tells the rest
    // in its tooltip.
    ShareColumns(tvAnimals, {{QStringLiteral("Name"), 2},
                             {QStringLiteral("female"), 0},
                             {QStringLiteral("normal"), 2},
                             {QStringLiteral("het Amel"), 7},
                             {QStringLiteral("2026"), 0},
                             {QStringLiteral("active"), 1},
                             {QStringLiteral("Name"), 2},
                             {QStringLiteral("Name"), 2}});
    tvAnimals->addActions({actEditAnimal, actRemoveAnimal, actNewAnimal, actRecordClutch, actPairOdds, actProveHet});
    card_ = new TAnimalCard(animalsPage);
    card_->setObjectName(QStringLiteral("card"));
    auto* splitter = new QSplitter(Qt::Horizontal, animalsPage);
    splitter->addWidget(tvAnimals);
    splitter->addWidget(card_);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    splitter->setChildrenCollapsible(false);
    auto* animalsLayout = new QVBoxLayout(animalsPage);
    animalsLayout->addLayout(filterRow);
    animalsLayout->addWidget(splitter, 1);
    tabs->addTab(animalsPage, QStringLiteral("Animal&s"));

    clutches_ = new TClutchTableModel(this);
    tvClutches = new QTableView(tabs);
    tvClutches->setObjectName(QStringLiteral("tvClutches"));
    SetUpTable(tvClutches);
    tvClutches->setModel(clutches_);
    tvClutches->addActions({actEditClutch, actRemoveClutch, actRecordClutch});
    tabs->addTab(tvClutches, QStringLiteral("C&lutches"));

    pairs_ = new TPairOddsPage(tabs, decimalSeparator_);
    pairs_->setObjectName(QStringLiteral("pairs"));
    tabs->addTab(pairs_, QStringLiteral("&Pairs"));
    connect(pairs_, &TPairOddsPage::showInCalculator, this, &TfrmCollection::showInCalculator);

    planner_ = new TPlannerPage(decimalSeparator_, tabs);
    planner_->setObjectName(QStringLiteral("planner"));
    tabs->addTab(planner_, QStringLiteral("Planne&r"));
    connect(planner_, &TPlannerPage::pairChosen, this,
            [this](qint64 female, qint64 male) { ShowPairOdds(female, male); });

    // An import in the worker: its bar (records written of all) and its
    // Cancel in the status bar.
    pbImport = new QProgressBar(this);
    pbImport->setObjectName(QStringLiteral("pbImport"));
    pbImport->setTextVisible(false);
    pbImport->setMaximumWidth(fontMetrics().averageCharWidth() * 20);
    import_->SetProgressBar(pbImport);
    btnCancelImport = new QPushButton(QStringLiteral("Cancel import"), this);
    btnCancelImport->setObjectName(QStringLiteral("btnCancelImport"));
    btnCancelImport->hide();
    statusBar()->addPermanentWidget(pbImport);
    statusBar()->addPermanentWidget(btnCancelImport);
    connect(btnCancelImport, &QPushButton::clicked, this, &TfrmCollection::CancelImport);

    setTabOrder(tabs, edFilter);
    setTabOrder(edFilter, cmbShown);
    setTabOrder(cmbShown, tvAnimals);
    setTabOrder(tvAnimals, card_);

    connect(edFilter, &QLineEdit::textChanged, filter_, &TAnimalFilterModel::SetText);
    connect(cmbShown, &QComboBox::currentIndexChanged, this, [this] {
        filter_->SetShown(static_cast<TAnimalsShown>(cmbShown->currentData().toInt()));
        UpdateActions();
    });
    connect(actFind, &QAction::triggered, this, [this] {
        tabs->setCurrentIndex(0);
        edFilter->setFocus(Qt::ShortcutFocusReason);
        edFilter->selectAll();
    });
    connect(tvAnimals->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        ShowCard();
        UpdateActions();
    });
    connect(tvClutches->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TfrmCollection::UpdateActions);
    connect(filter_, &QAbstractItemModel::rowsRemoved, this, &TfrmCollection::UpdateActions);
    connect(filter_, &QAbstractItemModel::layoutChanged, this, &TfrmCollection::UpdateActions);
    connect(tvAnimals, &QAbstractItemView::activated, this, &TfrmCollection::EditAnimal);
    connect(tvClutches, &QAbstractItemView::activated, this, [this] { EditClutch(CurrentClutch()); });
    connect(card_, &TAnimalCard::animalLinkActivated, this, [this](qint64 id) { SelectAnimal(id); });
    connect(card_, &TAnimalCard::clutchLinkActivated, this, [this](qint64 id) { EditClutch(id); });
    connect(card_, &TAnimalCard::mustCarryLinkActivated, this, &TfrmCollection::RecordMustCarry);
    connect(tabs, &QTabWidget::currentChanged, this, &TfrmCollection::UpdateActions);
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
    setWindowTitle(QStringLiteral("Collection \u2014 ") + QFileInfo(File()).fileName());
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

void TfrmCollection::NewCollection()
{
    const QString path =
        AskSaveFileName(this, QStringLiteral("New collection"), QStringLiteral("collection.sqlite"), kCollectionFilter);
    if (path.isEmpty()) {
        return;
    }
    // A new collection never takes the place of a file already there.
    if (QFileInfo::exists(path)) {
        Warn(Quoted(path) + QStringLiteral(" already exists: open it with Open\u2026, or choose a new name"));
        return;
    }
    OpenFile(path);
}

void TfrmCollection::OpenCollection()
{
    const QString path = AskOpenFileName(this, QStringLiteral("Open collection"), kCollectionFilter);
    if (!path.isEmpty()) {
        OpenFile(path);
    }
}

void TfrmCollection::ImportCollection()
{
    const QString path = AskOpenFileName(this, QStringLiteral("Import collection file"), kJsonFilter);
    if (path.isEmpty()) {
        return;
    }
    if (QFileInfo(path).size() >= kLargeImportBytes) {
        ImportInWorker(path);
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Warn(QStringLiteral("cannot read %1: %2").arg(Quoted(path), file.errorString()));
        return;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        Warn(QStringLiteral("cannot read %1: %2").arg(Quoted(path), file.errorString()));
        return;
    }
    TImportIds ids;
    try {
        const TCollection imported = ReadCollectionFile(std::string_view(bytes.constData(), bytes.size()));
        ids = document_->Store().Import(imported);
    } catch (const std::exception& error) {
        Warn(QString::fromUtf8(error.what()));
        return;
    }
    // First the records, then the message: showing them clears the status bar.
    Reload();
    statusBar()->showMessage(
        QStringLiteral("Imported %1 animals and %2 clutches").arg(ids.Animals.size()).arg(ids.Clutches.size()));
}

namespace {

// The worker's whole import: its own reading of the file and its own store on
// the collection file, so nothing of the window's crosses threads. The store
// writes the whole import in one transaction, so a failure leaves the file
// as it was; a cancel is heard only before that transaction begins.
TImportOutcome ImportFile(const QString& path, const std::filesystem::path& collectionFile, TStoreOptions options,
                          TWorkControl& control)
{
    TImportOutcome outcome;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        outcome.Problem = QStringLiteral("cannot read %1: %2").arg(Quoted(path), file.errorString());
        return outcome;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        outcome.Problem = QStringLiteral("cannot read %1: %2").arg(Quoted(path), file.errorString());
        return outcome;
    }
    try {
        if (control.StopRequested()) {
            outcome.Stopped = true;
            return outcome;
        }
        const TCollection imported = ReadCollectionFile(std::string_view(bytes.constData(), bytes.size()));
        if (!control.BeginUnstoppable()) {
            outcome.Stopped = true;
            return outcome;
        }
        TCollectionStore store(collectionFile, options);
        const TImportIds ids =
            store.Import(imported, [&control](std::size_t done, std::size_t total) { control.Progress(done, total); });
        outcome.Animals = ids.Animals.size();
        outcome.Clutches = ids.Clutches.size();
    } catch (const std::exception& error) {
        outcome.Problem = QString::fromUtf8(error.what());
    }
    return outcome;
}

}  // namespace

void TfrmCollection::ImportInWorker(const QString& path)
{
    SetBusy(true);
    statusBar()->showMessage(QStringLiteral("Importing %1\u2026").arg(QFileInfo(path).fileName()));
    import_->Start([path, file = document_->Store().File(), options = options_](TWorkControl& control) {
        return ImportFile(path, file, options, control);
    });
}

void TfrmCollection::CancelImport()
{
    if (!Importing()) {
        return;
    }
    if (import_->Stop()) {
        statusBar()->showMessage(QStringLiteral("Cancelling the import\u2026"));
    } else {
        statusBar()->showMessage(QStringLiteral("The import is writing and can no longer be cancelled\u2026"));
    }
    btnCancelImport->setEnabled(false);
}

void TfrmCollection::ImportFinished(const TImportOutcome& outcome)
{
    SetBusy(false);
    // First the records, then the message: showing them clears the status bar.
    Reload();
    UpdateActions();
    if (outcome.Stopped) {
        statusBar()->showMessage(QStringLiteral("Import cancelled: nothing was added"));
    } else if (!outcome.Problem.isEmpty()) {
        statusBar()->clearMessage();
        Warn(outcome.Problem);
    } else {
        statusBar()->showMessage(
            QStringLiteral("Imported %1 animals and %2 clutches").arg(outcome.Animals).arg(outcome.Clutches));
    }
}

void TfrmCollection::SetBusy(bool busy)
{
    // While the worker writes the file the keeper's own edits wait: the
    // store would refuse them as busy after a few seconds anyway.
    btnCancelImport->setVisible(busy);
    btnCancelImport->setEnabled(busy);
    for (QAction* action : findChildren<QAction*>(Qt::FindDirectChildrenOnly)) {
        if (action != actClose && action != actFind) {
            action->setEnabled(!busy);
        }
    }
}

void TfrmCollection::ProveHet()
{
    const TAnimal* animal = FindAnimal(CurrentAnimal());
    const std::shared_ptr<const TChanceSnapshot>& chances = document_->Chances();
    if (animal == nullptr || animal->Sex == TSex::Unknown || !chances || !chances->Chances) {
        return;
    }
    THetProofDialog dialog(chances, animal->Id, decimalSeparator_, this);
    ShowModal(dialog);
}

void TfrmCollection::ExportCollection()
{
    const QString suggested = QFileInfo(File()).completeBaseName() + QStringLiteral(".json");
    const QString path = AskSaveFileName(this, QStringLiteral("Export collection"), suggested, kJsonFilter);
    if (path.isEmpty()) {
        return;
    }
    QByteArray bytes;
    try {
        bytes = QByteArray::fromStdString(WriteCollectionFile(document_->Store().Load()));
    } catch (const std::exception& error) {
        Warn(QString::fromUtf8(error.what()));
        return;
    }
    const TFileSaveResult result = SaveFileWhole(path, bytes);
    if (!result.saved) {
        Warn(QStringLiteral("cannot write %1: %2").arg(Quoted(path), result.error));
        return;
    }
    statusBar()->showMessage(QStringLiteral("Exported to %1").arg(path));
}

void TfrmCollection::NewAnimal()
{
    // The records the dialog reads stay while it is open, whatever a reload reads.
    const std::shared_ptr<const TCollection> records = document_->Records();
    TAnimalEditor editor(document_->Store(), *records, std::nullopt, this);
    if (ShowModal(editor) == QDialog::Accepted) {
        Reload();
        SelectAnimal(editor.SavedId());
    }
}

void TfrmCollection::EditAnimal()
{
    const TAnimal* animal = FindAnimal(CurrentAnimal());
    if (animal == nullptr) {
        return;
    }
    const std::shared_ptr<const TCollection> records = document_->Records();
    TAnimalEditor editor(document_->Store(), *records, *animal, this);
    if (ShowModal(editor) == QDialog::Accepted) {
        Reload();
        SelectAnimal(editor.SavedId());
    }
}

void TfrmCollection::RecordMustCarry(TAnimalId id, int gene)
{
    const TAnimal* found = FindAnimal(id);
    if (found == nullptr || gene < 0 || gene >= kGeneCount) {
        return;
    }
    const TAnimal seen = *found;
    TAnimal animal = seen;
    std::erase_if(animal.Hets, [gene](const THetClaim& claim) { return claim.Gene == gene; });
    animal.Hets.push_back({gene, THetCertainty::Certain});
    std::sort(animal.Hets.begin(), animal.Hets.end(),
              [](const THetClaim& x, const THetClaim& y) { return x.Gene < y.Gene; });
    const TAnimalId shown = CurrentAnimal();
    try {
        // As shown on the card: another program's change meanwhile is not written over.
        document_->Store().EditAnimal(animal, seen);
    } catch (const std::exception& error) {
        Warn(QString::fromUtf8(error.what()));
        Reload();
        return;
    }
    Reload();
    SelectAnimal(shown);
}

void TfrmCollection::RemoveAnimal()
{
    const TAnimal* animal = FindAnimal(CurrentAnimal());
    if (animal == nullptr) {
        return;
    }
    const TAnimal shown = *animal;
    const TRemoveAnswer answer = AskRemoveAnimal(this, Collection(), shown);
    if (answer == TRemoveAnswer::Cancel) {
        return;
    }
    try {
        // As shown: a record another program changed meanwhile is not removed
        // or written over unseen.
        if (answer == TRemoveAnswer::Remove) {
            document_->Store().RemoveAnimal(shown);
        } else {
            TAnimal gone = shown;
            gone.Status = answer == TRemoveAnswer::MarkSold ? TStatus::Sold : TStatus::Deceased;
            document_->Store().EditAnimal(gone, shown);
        }
    } catch (const std::exception& error) {
        Warn(QString::fromUtf8(error.what()));
        Reload();
        return;
    }
    Reload();
}

void TfrmCollection::RecordClutch()
{
    TClutch clutch;
    // The selected animal stands as its sex's parent.
    if (const TAnimal* animal = FindAnimal(CurrentAnimal())) {
        if (animal->Sex == TSex::Female) {
            clutch.Dam = animal->Id;
        } else if (animal->Sex == TSex::Male) {
            clutch.Sire = animal->Id;
        }
    }
    const std::shared_ptr<const TCollection> records = document_->Records();
    TClutchEditor editor(document_->Store(), *records, clutch, this);
    if (ShowModal(editor) == QDialog::Accepted) {
        Reload();
    }
}

void TfrmCollection::EditClutch(TClutchId id)
{
    const TClutch* found = FindClutch(Collection().Clutches, id);
    if (found == nullptr) {
        return;
    }
    const std::shared_ptr<const TCollection> records = document_->Records();
    TClutchEditor editor(document_->Store(), *records, *found, this);
    if (ShowModal(editor) == QDialog::Accepted) {
        Reload();
    }
}

void TfrmCollection::RemoveClutch()
{
    const TClutch* found = FindClutch(Collection().Clutches, CurrentClutch());
    if (found == nullptr) {
        return;
    }
    // A copy: a reload while the question is asked lets go of the records.
    const TClutch shown = *found;  // NOLINT(performance-unnecessary-copy-initialization)
    if (!AskQuestion(this, QStringLiteral("Remove the selected clutch from the collection?"))) {
        return;
    }
    try {
        document_->Store().RemoveClutch(shown);
    } catch (const std::exception& error) {
        Warn(QString::fromUtf8(error.what()));
        Reload();
        return;
    }
    Reload();
}

}  // namespace clutchcast::ui

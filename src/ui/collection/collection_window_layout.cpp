// The window's actions, its menus and toolbar over them, and its tabs: the
// Animals table with its filter and card, the Clutches table, the Pairs and
// Planner pages, and the import's bar in the status bar.

#include "ui/collection/collection_window.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include "ui/collection/animal_card.h"
#include "ui/collection/animal_filter_model.h"
#include "ui/collection/animal_table_model.h"
#include "ui/collection/clutch_table_model.h"
#include "ui/collection/collection_widgets.h"
#include "ui/collection/pair_odds_page.h"
#include "ui/collection/planner_page.h"
#include "ui/collection/table_fit.h"

namespace clutchcast::ui {

namespace {

void SetUpTable(QTableView* table)
{
    SetUpRecordTable(table);
    // With this policy Qt builds the right-click menu from the actions added to the table itself,
    // so the addActions calls in BuildLayout decide what each table's menu holds and in which
    // order.
    table->setContextMenuPolicy(Qt::ActionsContextMenu);
}

}  // namespace

// Runs before BuildLayout, which hands these actions to the tables; a null action would be added
// otherwise. The handlers may still name widgets such as pairs_, because they run only when an
// action is triggered, after the layout is built.
void TfrmCollection::BuildActions()
{
    const auto action = [this](const char* name, const QString& text, const QKeySequence& key = {}) {
        // The window itself must be the parent: SetBusy looks for actions among its direct
        // children only, so one parented elsewhere would stay enabled while an import writes.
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
    // setShortcuts replaces the whole list, so Insert is given again here beside Ctrl+Shift+A.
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
        // Qt counts the main Return key and the keypad's Enter as two keys, so both are listed.
        onRow->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
        // The animal and the clutch action share these keys. Tied to the focused widget, only the
        // one added to the focused table answers; with the default window-wide context the two
        // would clash as ambiguous.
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
    // Closing only hides the window, as the constructor turns WA_DeleteOnClose off; closeEvent
    // stops the reckoning on the way.
    connect(actClose, &QAction::triggered, this, &QWidget::close);
    connect(actNewAnimal, &QAction::triggered, this, &TfrmCollection::NewAnimal);
    connect(actEditAnimal, &QAction::triggered, this, &TfrmCollection::EditAnimal);
    connect(actRemoveAnimal, &QAction::triggered, this, &TfrmCollection::RemoveAnimal);
    connect(actRecordClutch, &QAction::triggered, this, &TfrmCollection::RecordClutch);
    // EditClutch takes an id because the card's links use it too; here the id is read when the
    // action fires, and is 0 with no current row.
    connect(actEditClutch, &QAction::triggered, this, [this] { EditClutch(CurrentClutch()); });
    connect(actRemoveClutch, &QAction::triggered, this, &TfrmCollection::RemoveClutch);
    connect(actPairOdds, &QAction::triggered, this, [this] {
        // The selected animal as its sex's half of the pair; the other stays.
        const TAnimal* animal = FindAnimal(CurrentAnimal());
        TAnimalId female = pairs_->Female();
        TAnimalId male = pairs_->Male();
        // If the page shows female 3 with male 8 and the selected animal is male 12, the pair
        // becomes 3 and 12. With no animal, or one of unknown sex, neither branch is taken and the
        // page comes up with the pair it had.
        if (animal != nullptr && animal->Sex == TSex::Female) {
            female = animal->Id;
        } else if (animal != nullptr && animal->Sex == TSex::Male) {
            male = animal->Id;
        }
        ShowPairOdds(female, male);
    });
    connect(actProveHet, &QAction::triggered, this, &TfrmCollection::ProveHet);

    // The menus, the toolbar and the tables' context menus share the same QAction objects, so a
    // single setEnabled in UpdateActions or SetBusy shows in all of them.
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

// Needs the actions from BuildActions and the import_ the constructor has made, and must end
// before the constructor's first Reload, since ShowRecords fills the models, card and planner made
// here. The signals of the tables, filter and tabs are connected last, when every widget their
// handlers read exists.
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
    // The enum value travels as the item's data and is read back when the choice changes, so the
    // wording can change freely. The position of this item cannot: SelectAnimal picks index 0 to
    // bring a hidden animal back into view.
    cmbShown->addItem(QStringLiteral("All animals"), static_cast<int>(TAnimalsShown::All));
    cmbShown->addItem(QStringLiteral("Without sold and deceased"), static_cast<int>(TAnimalsShown::NotGone));
    cmbShown->addItem(QStringLiteral("Active only"), static_cast<int>(TAnimalsShown::ActiveOnly));
    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(findLabel);
    filterRow->addWidget(edFilter, 1);
    filterRow->addWidget(cmbShown);

    animals_ = new TAnimalTableModel(this);
    filter_ = new TAnimalFilterModel(this);
    // The table sees animals_ only through filter_, so its row numbers are the filter's. A row
    // found in animals_ has to pass through mapFromSource before it is used on tvAnimals, as
    // SelectAnimal does.
    filter_->setSourceModel(animals_);
    tvAnimals = new QTableView(animalsPage);
    tvAnimals->setObjectName(QStringLiteral("tvAnimals"));
    SetUpTable(tvAnimals);
    tvAnimals->setModel(filter_);
    // Enabling sorting sorts at once by the column the header marks. Marking none first keeps the
    // rows in the model's order until a header is clicked.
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
    // Being added here does two jobs: it fills the context menu, and it makes this table the
    // widget whose focus lets the Enter and Delete shortcuts of its row actions work.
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
    // Animals must stay the first tab: SelectAnimal and the Find action both switch to it by index
    // 0.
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
    // SetBusy(true) shows and enables the button for an import. CancelImport disables it after one
    // press, and it stays so until the next import starts.
    btnCancelImport->hide();
    statusBar()->addPermanentWidget(pbImport);
    statusBar()->addPermanentWidget(btnCancelImport);
    connect(btnCancelImport, &QPushButton::clicked, this, &TfrmCollection::CancelImport);

    // Each call places its second widget right after its first, so the calls have to follow the
    // chain from the tabs to the card.
    setTabOrder(tabs, edFilter);
    setTabOrder(edFilter, cmbShown);
    setTabOrder(cmbShown, tvAnimals);
    setTabOrder(tvAnimals, card_);

    // Clearing the field in code comes through here as well: SelectAnimal clears it and then maps
    // the row a second time, relying on the filter having let go of the old text.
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
    // setModel gives the view a new selection model, so this connection must come after it, and
    // would be lost if another model were set later.
    connect(tvAnimals->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        ShowCard();
        UpdateActions();
    });
    connect(tvClutches->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TfrmCollection::UpdateActions);
    // Filtering or sorting can change what is current. If the last matching row goes,
    // CurrentAnimal gives 0 and the edit, remove, pair odds and prove het actions turn grey.
    connect(filter_, &QAbstractItemModel::rowsRemoved, this, &TfrmCollection::UpdateActions);
    connect(filter_, &QAbstractItemModel::layoutChanged, this, &TfrmCollection::UpdateActions);
    connect(tvAnimals, &QAbstractItemView::activated, this, &TfrmCollection::EditAnimal);
    connect(tvClutches, &QAbstractItemView::activated, this, [this] { EditClutch(CurrentClutch()); });
    // SelectAnimal makes the linked animal's row current, and the currentRowChanged handler above
    // then redraws the card, so following a link moves the card to that animal.
    connect(card_, &TAnimalCard::animalLinkActivated, this, [this](qint64 id) { SelectAnimal(id); });
    // A clutch link goes straight to EditClutch with its id, leaving the tab and the current row
    // of the Clutches table alone.
    connect(card_, &TAnimalCard::clutchLinkActivated, this, [this](qint64 id) { EditClutch(id); });
    connect(card_, &TAnimalCard::mustCarryLinkActivated, this, &TfrmCollection::RecordMustCarry);
    // Connected only now because adding the first tab already emits currentChanged, and
    // UpdateActions would then read tvClutches before it was made.
    connect(tabs, &QTabWidget::currentChanged, this, &TfrmCollection::UpdateActions);
}

}  // namespace clutchcast::ui

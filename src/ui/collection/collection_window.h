#pragma once
// The "Collection" window: the keeper's collection file in a table of
// animals with each one's card, and a table of clutches, with the verbs of
// the store as actions. The file, its records and their chances are the
// TCollectionDocument's: every change goes through its store as one command,
// then the document reads the file again; the tables change by rows at once
// (the chances greyed) and the chances fill in when the document's worker
// has reckoned them. Changes made by another program to the same file show
// up as well: the document's watch on the file and its write-ahead log, and
// a reload when the window is activated.
//
// Beside Animals and Clutches, the Pairs tab shows the odds of any female
// and male of the collection from their joint chances, and the Planner the
// pairings for a target, both from the document's snapshot. The planner, and
// the import of a large file, run in a TBackgroundWork (the import on its own
// store on the same file); everything else is quick and stays on the GUI
// thread.
//
// Its methods are in files by job: collection_window.cpp (the frame, the
// document's records and chances shown, the selection),
// collection_window_layout.cpp (actions, menus, tabs),
// collection_window_files.cpp (new, open, import, export) and
// collection_window_records.cpp (the record verbs and their editors).

#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/cross/cross.h"
#include "engine/family/collection.h"
#include "store/collection_store.h"
#include "ui/collection/background_work.h"
#include "ui/collection/calculator_pair.h"

class QAction;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QTabWidget;

namespace clutchcast::ui {

class TAnimalCard;
class TCollectionDocument;
struct TChanceSnapshot;
class TAnimalFilterModel;
class TAnimalTableModel;
class TClutchTableModel;
class TPairOddsPage;
class TPlannerPage;

// What an import in the worker hands back.
struct TImportOutcome {
    QString Problem;  // one line; empty when imported
    bool Stopped = false;
    std::size_t Animals = 0;
    std::size_t Clutches = 0;
};

class TfrmCollection : public QMainWindow {
    Q_OBJECT
public:
    // Opens the file last chosen (QSettings), else DefaultCollectionPath().
    // The window closes with its parent.
    explicit TfrmCollection(QWidget* parent, std::string decimalSeparator, TStoreOptions options = {});
    ~TfrmCollection() override;
    TfrmCollection(const TfrmCollection&) = delete;
    TfrmCollection& operator=(const TfrmCollection&) = delete;

    [[nodiscard]] QString File() const;
    // Switches to another collection file (made on its first record) and
    // remembers it for the next start; a file that cannot be read as a
    // collection is refused with a message and the current one stays.
    bool OpenFile(const QString& path);
    // Reads the file again; the tables and the card change only if it did.
    void Reload();
    [[nodiscard]] const TCollection& Collection() const;
    // The file, its records and their chances.
    [[nodiscard]] TCollectionDocument& Document() { return *document_; }
    [[nodiscard]] TAnimalId CurrentAnimal() const;
    // Selects the animal's row, showing every animal if a filter hides it.
    void SelectAnimal(TAnimalId id);

    // The actions, in the order the menus hold them.
    void NewCollection();
    void OpenCollection();
    void ImportCollection();
    void ExportCollection();
    void NewAnimal();
    void EditAnimal();
    // Records a founder as a het of gene, as a clash proved it must be.
    void RecordMustCarry(TAnimalId id, int gene);
    void RemoveAnimal();
    void RecordClutch();
    void EditClutch(TClutchId id);
    void RemoveClutch();
    // The selected animal's test mates for a gene it may carry.
    void ProveHet();
    // Stops an import still reading its file; once it writes, it runs to its end.
    void CancelImport();
    [[nodiscard]] bool Importing() const { return import_->Running(); }
    // The pair's odds on the Pairs tab.
    void ShowPairOdds(TAnimalId female, TAnimalId male);

signals:
    // "Show in calculator": the pair for the main window and its odds window.
    void showInCalculator(const clutchcast::ui::TCalculatorPair& pair);

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildActions();
    void BuildLayout();
    // The records at once, their chances marked as being reckoned.
    void ShowRecords();
    void ShowChances();
    void ShowCard();
    void UpdateActions();
    [[nodiscard]] TClutchId CurrentClutch() const;
    [[nodiscard]] const TAnimal* FindAnimal(TAnimalId id) const;
    [[nodiscard]] const TClutch* FindClutch(TClutchId id) const;
    // Runs one command of the store, then reads the file again; a refusal or
    // a failing file is said in a message. True when it ran.
    bool RunCommand(const std::function<void(TCollectionStore&)>& command);
    // The editors, on the records as read when they open; an accepted one
    // reads the file again.
    void RunAnimalEditor(const std::optional<TAnimal>& animal);
    void RunClutchEditor(const TClutch& clutch);
    void Warn(const QString& text);
    void ImportInWorker(const QString& path);
    void ImportFinished(const TImportOutcome& outcome);
    void SetBusy(bool busy);

    std::string decimalSeparator_;
    TStoreOptions options_;
    TCollectionDocument* document_ = nullptr;
    // The snapshot the Pairs tab reads: kept while the page holds its pointers.
    std::shared_ptr<const TChanceSnapshot> pairsChances_;

    TAnimalTableModel* animals_ = nullptr;
    TAnimalFilterModel* filter_ = nullptr;
    TClutchTableModel* clutches_ = nullptr;

    QTabWidget* tabs = nullptr;
    QLineEdit* edFilter = nullptr;
    QComboBox* cmbShown = nullptr;
    QTableView* tvAnimals = nullptr;
    TAnimalCard* card_ = nullptr;
    QTableView* tvClutches = nullptr;
    TPairOddsPage* pairs_ = nullptr;
    TPlannerPage* planner_ = nullptr;

    // A large import: it starts writing only if nobody cancelled before, and
    // nobody cancels once it writes (TWorkControl::BeginUnstoppable).
    std::unique_ptr<TBackgroundWork<TImportOutcome>> import_;
    QProgressBar* pbImport = nullptr;
    QPushButton* btnCancelImport = nullptr;

    QAction* actNew = nullptr;
    QAction* actOpen = nullptr;
    QAction* actImport = nullptr;
    QAction* actExport = nullptr;
    QAction* actClose = nullptr;
    QAction* actNewAnimal = nullptr;
    QAction* actEditAnimal = nullptr;
    QAction* actRemoveAnimal = nullptr;
    QAction* actFind = nullptr;
    QAction* actRecordClutch = nullptr;
    QAction* actEditClutch = nullptr;
    QAction* actRemoveClutch = nullptr;
    QAction* actPairOdds = nullptr;
    QAction* actProveHet = nullptr;
};

}  // namespace clutchcast::ui

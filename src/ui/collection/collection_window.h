#pragma once
// The "Collection" window: the keeper's collection file in a table of
// animals with each one's card, and a table of clutches, with the verbs of
// the store as actions. Every change goes through TCollectionStore as one
// command, then the window reloads the whole collection and reckons the
// family chances again (synchronously: about 30 ms for 1,000 animals).
// Changes made by another program to the same file show up as well: a watch
// on the file and its write-ahead log, and a reload when the window is
// activated.
//
// Beside Animals and Clutches, the Pairs tab shows the odds of any female
// and male of the collection from their joint chances, and the Planner the
// pairings for a target. The planner, and the import of a large file, run in
// a worker on their own copies (of the collection, or of the store on the
// same file); everything else is quick and stays on the GUI thread.

#include <QFutureWatcher>
#include <QMainWindow>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/collection.h"
#include "engine/cross.h"
#include "store/collection_store.h"
#include "ui/collection/calculator_pair.h"

class QAction;
class QComboBox;
class QFileSystemWatcher;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QTabWidget;
class QTimer;

namespace clutchcast {
class TFamilyChances;
}

namespace clutchcast::ui {

class TAnimalCard;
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
    [[nodiscard]] const TCollection& Collection() const { return collection_; }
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
    [[nodiscard]] bool Importing() const { return importing_; }
    // The pair's odds on the Pairs tab.
    void ShowPairOdds(TAnimalId female, TAnimalId male);

signals:
    // "Show in calculator": the pair for the main window and its odds window.
    void showInCalculator(const clutchcast::ui::TCalculatorPair& pair);

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildActions();
    void BuildLayout();
    // The store for path: nothing when its file cannot be read as a
    // collection, with the reason in problem.
    std::unique_ptr<TCollectionStore> OpenStore(const QString& path, QString* problem);
    void Show(TCollection collection);
    void Watch();
    void ShowCard();
    void UpdateActions();
    [[nodiscard]] TClutchId CurrentClutch() const;
    [[nodiscard]] const TAnimal* FindAnimal(TAnimalId id) const;
    void Warn(const QString& text);
    void ImportInWorker(const QString& path);
    void ImportFinished();
    void SetBusy(bool busy);

    std::string decimalSeparator_;
    TStoreOptions options_;
    std::unique_ptr<TCollectionStore> store_;
    TCollection collection_;
    // Reckoned from collection_, so reset before collection_ changes.
    std::unique_ptr<TFamilyChances> chances_;
    bool shown_ = false;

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
    QFileSystemWatcher* watcher_ = nullptr;
    QTimer* reloadTimer_ = nullptr;
    TPlannerPage* planner_ = nullptr;

    // An import's state, shared with its worker: the worker starts writing
    // only if nobody cancelled before, and nobody cancels once it writes.
    enum TImportStage : int { ImportReading, ImportWriting, ImportCancelled };
    std::shared_ptr<std::atomic<int>> importStage_;
    QFutureWatcher<TImportOutcome> importWatcher_;
    QString importPath_;
    bool importing_ = false;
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

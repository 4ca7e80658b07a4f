#pragma once
// The collection window's "Planner" tab: a target (the looks the baby must
// show and the genes it must carry, from the whole catalogue), a clutch size, and the pairings and two-generation
// plans that give it, best first.
//
// Planning a large collection takes seconds, so it runs in a TBackgroundWork
// on the collection document's snapshot (its records and their family
// chances, shared, never copied). Every change of the target, the clutch or
// the snapshot starts a new run after a short pause (or when the page is
// next shown) and abandons the one going: only the latest run's answer is
// shown; one for inputs since changed, or cancelled, is dropped. A stop is
// cooperative (the planner checks it between pairs), so a run given up ends
// soon; it holds its snapshot, so a page closed mid-run leaves nothing
// dangling. A plan asked while the chances are still being reckoned waits
// for them.

#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/family/collection.h"
#include "engine/planner/pairing_planner.h"
#include "ui/collection/background_work.h"
#include "ui/collection/planner_models.h"

class QLabel;
class QModelIndex;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableView;
class QTimer;

namespace clutchcast::ui {

class TCataloguePicker;
struct TChanceSnapshot;

// What a run hands back to the window: finished rows, or why there are none.
struct TPlanOutcome {
    TPlannerRows Rows;
    QString Problem;  // one line; empty when planned
    bool Stopped = false;
};

class TPlannerPage : public QWidget {
    Q_OBJECT
public:
    explicit TPlannerPage(std::string decimalSeparator, QWidget* parent = nullptr);
    ~TPlannerPage() override;
    TPlannerPage(const TPlannerPage&) = delete;
    TPlannerPage& operator=(const TPlannerPage&) = delete;

    // The records and chances to plan on; null while they are reckoned.
    void SetChances(std::shared_ptr<const TChanceSnapshot> chances);
    // The target's words as ReadTarget reads them ("Ultramel, het Hypo");
    // empty when nothing is ticked.
    [[nodiscard]] QString TargetWords() const;
    [[nodiscard]] bool Planning() const;

    // Starts a run now with the target as it is ticked.
    void Plan();
    // Stops the run going; the tables keep the last answer.
    void Cancel();

signals:
    // A row of either table was chosen: the odds of its (first) pairing.
    void pairChosen(qint64 female, qint64 male);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void InputsChanged();
    void ShowOutcome(TPlanOutcome outcome);
    void ShowStatus(const QString& text);
    void UpdateButtons();
    void ChooseRow(const QModelIndex& index);

    std::string decimalSeparator_;
    std::shared_ptr<const TChanceSnapshot> chances_;
    std::uint64_t inputs_ = 0;       // changes of the target, clutch or collection
    std::uint64_t runInputs_ = 0;    // the inputs the latest run plans for
    std::uint64_t shownInputs_ = 0;  // those of the answer shown
    bool waiting_ = false;           // a plan asked for before the chances came
    bool stale_ = false;             // inputs changed while the page was hidden
    std::unique_ptr<TBackgroundWork<TPlanOutcome>> plan_;

    TPairingTableModel* pairings_ = nullptr;
    THoldbackPlanTableModel* plans_ = nullptr;
    QTimer* delay_ = nullptr;

    TCataloguePicker* target_ = nullptr;  // cpTarget
    QSpinBox* seClutch = nullptr;
    QPushButton* btnPlan = nullptr;
    QPushButton* btnCancelPlan = nullptr;
    QProgressBar* pbPlanning = nullptr;
    QLabel* lbPlanStatus = nullptr;
    QTableView* tvPairings = nullptr;
    QTableView* tvPlans = nullptr;
    QLabel* lbNotReckoned = nullptr;
};

}  // namespace clutchcast::ui

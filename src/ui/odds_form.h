#pragma once
// The odds window: a tool window of the main window (kept above it, opened
// beside it) that follows the main window's boxes and shows, for the current pairing, every look the babies can have
// with its exact chance, the genes it may carry unseen and what a clutch holds. Here the keeper also says how sure each
// ticked het is (100 %, 66 %, 50 %) and how many eggs the clutch has; the main window knows nothing of either.
// The boxes' odds reckon through the loci catalogue, where Motley and Stripe are one locus; a line under the table
// says so when that answer is not the report's.

#include <QString>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/cross/catalogue.h"
#include "engine/cross/cross.h"
#include "engine/cross/trait_boxes.h"
#include "engine/genetics/catalogue_odds.h"
#include "engine/odds/odds.h"
#include "ui/controls.h"

class QGridLayout;
class QTimer;

namespace clutchcast::ui {

class TOddsModel;
class TOddsTable;

class TfrmOdds : public TForm {
    Q_OBJECT
public:
    // owner: the main window; the odds window closes when it closes.
    // decimalSeparator: the main window's, for the same percentages.
    TfrmOdds(QWidget* owner, std::string decimalSeparator);

    // The boxes of the main window after one of its events. A het gene that
    // is no longer ticked forgets its certainty; a visible window shows the
    // new odds at once, a hidden one when it is shown.
    void ShowSelection(const TSelection& selection);
    // The joint odds of a pair of the collection, titled with its names
    // ("Dolly × Smokey"), until the boxes next change. Every certainty kept
    // is forgotten: the boxes now hold sure hets only, and the lists give way
    // to a line saying where the chances come from.
    void ShowPair(const QString& title, std::vector<TLocusJoint> loci);
    [[nodiscard]] bool ShowsPair() const { return pair_.has_value(); }

    // Event handlers.
    void seClutchChange(QObject* Sender);
    // Shared by the eighteen certainty lists (cmbHetFemale1..9, cmbHetMale1..9).
    void cmbHetFemale1Change(QObject* Sender);
    void btnCopyClick(QObject* Sender);

    // How many times the odds were reckoned since the window was built.
    [[nodiscard]] int CalculationCount() const { return calculationCount_; }
    [[nodiscard]] const TOddsModel& Model() const;
    [[nodiscard]] const THetCertainties& Certainties() const { return certainties_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildLayout();
    void BuildCertainties(QGridLayout* grid);
    void BuildTable();
    // The first time it opens: beside the main window, within the screen's
    // available area, as large as the table wants if the screen allows.
    void PlaceBesideOwner();
    [[nodiscard]] QSize FittingSize() const;
    // Shows one selector per ticked het gene, set to its certainty.
    void ShowCertainties();
    void Recalculate();
    [[nodiscard]] TComboBox*& Selector(TParent parent, int gene);

    TLabel* lbClutch = nullptr;
    TSpinEdit* seClutch = nullptr;
    TButton* btnCopy = nullptr;
    TLabel* lbCopied = nullptr;  // what the last copy took, for a few seconds
    QTimer* copiedTimer_ = nullptr;
    TOddsTable* tvOdds = nullptr;
    // The certainty list of each gene 0..8 of each parent, one row per gene
    // whose het box either parent has ticked.
    std::array<TComboBox*, 2 * kGeneCount> selectors_{};
    std::array<TLabel*, kGeneCount> geneLabels_{};
    std::array<TLabel*, 2> noHetLabels_{};
    std::array<TLabel*, 2> hetCaptions_{};
    TLabel* lbPairSource = nullptr;  // in place of the lists while a pair is shown
    // Under the table: why the odds are not the report's, when they are not.
    TLabel* lbOddsNote = nullptr;
    bool placed_ = false;

    std::string decimalSeparator_;
    TSelection selection_;
    THetCertainties certainties_;
    // The collection's pair, each locus's joint law, shown instead of the boxes.
    std::optional<std::vector<TLocusJoint>> pair_;
    bool stale_ = true;  // the table does not show selection_ yet
    int calculationCount_ = 0;
};

}  // namespace clutchcast::ui

#pragma once
// The main window: for each parent a column of 32 trait check boxes and a
// label, the four buttons, the four option groups, the report memo and the
// Punnett-square grid. It owns what a calculation leaves (TCrossView) and the
// four selection sets, and calls the engine from its handlers.

#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "engine/cross/cross.h"
#include "engine/cross/decimal_separator.h"
#include "engine/cross/genotype.h"
#include "engine/cross/trait_boxes.h"
#include "ui/collection/calculator_pair.h"
#include "ui/controls.h"

namespace clutchcast::ui {

class TfrmOdds;
class TfrmCollection;

class TfrmMain : public TForm {
    Q_OBJECT
public:
    // Builds the window from its layout, then runs FormCreate. The report's
    // percentages (and the odds window's) use decimalSeparator, which the
    // program reads once at start-up.
    explicit TfrmMain(QWidget* parent = nullptr, std::string decimalSeparator = UserDecimalSeparator());
    ~TfrmMain() override;
    TfrmMain(const TfrmMain&) = delete;
    TfrmMain& operator=(const TfrmMain&) = delete;

    // Event handlers. Each takes the control that raised the event; one that
    // calls another passes nullptr.
    void FormCreate(QObject* Sender);
    void btnCalcClick(QObject* Sender);
    void rgResult1Click(QObject* Sender);
    void rgResult2Click(QObject* Sender);
    void cbFemale1Click(QObject* Sender);
    void cbHetFemale1Click(QObject* Sender);
    void cbMale1Click(QObject* Sender);
    void cbHetMale1Click(QObject* Sender);
    void btnClearClick(QObject* Sender);
    void btnAboutClick(QObject* Sender);
    void btnDisclaimerClick(QObject* Sender);
    void btnOddsClick(QObject* Sender);
    void btnCollectionClick(QObject* Sender);

    // How many calculations have run since the window was built.
    [[nodiscard]] int CalculationCount() const { return calculationCount_; }
    // What the last calculations left: the memo lines, the labels, the square.
    [[nodiscard]] const TCrossView& CrossView() const { return view_; }
    // The four selection sets as the gene boxes stand now.
    [[nodiscard]] TSelection BoxSelection() const;
    // Sets the whole pair at once, as clearing the boxes and ticking each
    // selected gene box in slot order would (a gene in both sets of a parent
    // ends het), with the box rules and one calculation.
    void SetSelection(const TSelection& selection);
    // A pair of the collection: its looks and sure hets in the boxes; with a
    // possible het, a line beside the boxes says those are not ticked and the
    // odds window opens on the pair's joint odds. An open odds window shows
    // them too and forgets every certainty it kept.
    void ShowCalculatorPair(const TCalculatorPair& pair);
    // The odds window, built on first use; nullptr before.
    [[nodiscard]] TfrmOdds* OddsWindow() const { return frmOdds_; }

signals:
    // Once per event of this window in which the gene boxes changed: what a
    // follower (the odds window) shows.
    void selectionChanged(const clutchcast::TSelection& selection);

protected:
    // Once per event: the views redraw and followers hear of a new selection.
    void RefreshViews() override;

private:
    void BuildLayout();
    void BuildTraitColumn(QWidget* column, TParent parent);
    void WireEvents();
    // Calls visit for every trait check box, in slot order.
    void ForEachTraitBox(const std::function<void(TCheckBox*, TBoxId)>& visit) const;

    // The shared handler of all 64 boxes: a ticked box follows the engine's
    // TickRule, one real check box at a time; then one calculation.
    void TraitBoxClick(QObject* Sender);
    [[nodiscard]] TCheckBox* TraitBox(TBoxId box) const;
    // Which trait box the sender is, if it is one.
    [[nodiscard]] std::optional<TBoxId> TraitBoxOf(const QObject* sender) const;
    // Empties the memo and the four selection sets: the start of every
    // calculation and of Clear.
    void ResetSelection();
    [[nodiscard]] TReportOptions ReportOptions() const;
    void DecorateCaptions();
    // Builds the odds window on first use, following the boxes from then on.
    TfrmOdds* OddsWindowBuilt();

    // Controls, in creation order.
    TPanel* Panel1 = nullptr;
    TMemo* mmResult = nullptr;
    TPanel* Panel3 = nullptr;
    TRadioGroup* rgResult2 = nullptr;
    TRadioGroup* rgResult1 = nullptr;
    TRadioGroup* rgResult3 = nullptr;
    TRadioGroup* rgResult4 = nullptr;
    TStringGrid* stResult = nullptr;
    TPanel* Panel2 = nullptr;
    TPanel* Panel4 = nullptr;
    TLabel* lbFemale = nullptr;
    TPanel* Panel5 = nullptr;
    TLabel* lbMale = nullptr;
    TPanel* Panel6 = nullptr;
    TButton* btnAbout = nullptr;
    TButton* btnDisclaimer = nullptr;
    TButton* btnCalc = nullptr;
    TButton* btnClear = nullptr;
    TButton* btnOdds = nullptr;
    TButton* btnCollection = nullptr;
    // Shown only after "Show in calculator" left possible hets unticked,
    // until the boxes next change. No component of the form's own list: the
    // collection's addition, not one of the form's controls.
    QLabel* lbPossibleHets = nullptr;
    // The 64 trait check boxes by slot (BoxSlot), filled while they are built.
    std::array<TCheckBox*, kBoxCount> traitBoxes_{};

    // The selection sets, rebuilt from the gene boxes by every calculation.
    TTraitSet MaleVisual;
    TTraitSet MaleHet;
    TTraitSet FemaleVisual;
    TTraitSet FemaleHet;

    // Built on the first press of btnOdds and kept, with its certainties.
    TfrmOdds* frmOdds_ = nullptr;
    // Built on the first press of btnCollection and kept, with its file open.
    TfrmCollection* frmCollection_ = nullptr;
    // What followers were last told.
    TSelection shownSelection_;
    std::string decimalSeparator_;

    TCrossView view_;
    int calculationCount_ = 0;
};

}  // namespace clutchcast::ui

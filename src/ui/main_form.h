#pragma once
// The main window: for each parent a column of 32 trait check boxes and a
// label, the four buttons, the four option groups, the report memo and the
// Punnett-square grid. It owns what a calculation leaves (TCrossView) and the
// four selection sets, and calls the engine from its handlers.

#include <QString>

#include <array>
#include <functional>
#include <optional>

#include "engine/cross.h"
#include "engine/genotype.h"
#include "engine/trait_boxes.h"
#include "ui/controls.h"

namespace clutchcast::ui {

class TfrmOdds;

class TfrmMain : public TForm {
    Q_OBJECT
public:
    // Builds the window from its layout, then runs FormCreate.
    explicit TfrmMain(QWidget* parent = nullptr);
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

    // How many calculations have run since the window was built.
    [[nodiscard]] int CalculationCount() const { return calculationCount_; }
    // What the last calculations left: the memo lines, the labels, the square.
    [[nodiscard]] const TCrossView& CrossView() const { return view_; }
    // The four selection sets as the gene boxes stand now.
    [[nodiscard]] TSelection BoxSelection() const;

protected:
    // Once per event: the views redraw and the odds window, if there is one,
    // follows the boxes.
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
    void ReadFemaleSelection(TTraitSet& visual, TTraitSet& het) const;
    void ReadMaleSelection(TTraitSet& visual, TTraitSet& het) const;
    void ReadSelection(TParent parent, TTraitSet& visual, TTraitSet& het) const;
    [[nodiscard]] TReportOptions ReportOptions() const;
    void DecorateCaptions();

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
    // The 64 trait check boxes by slot (BoxSlot), filled while they are built.
    std::array<TCheckBox*, kBoxCount> traitBoxes_{};

    // The selection sets, rebuilt from the gene boxes by every calculation.
    TTraitSet MaleVisual;
    TTraitSet MaleHet;
    TTraitSet FemaleVisual;
    TTraitSet FemaleHet;

    // Built on the first press of btnOdds and kept, with its certainties.
    TfrmOdds* frmOdds_ = nullptr;

    TCrossView view_;
    int calculationCount_ = 0;
};

}  // namespace clutchcast::ui

#pragma once
// The pair odds of a female and a male of the collection: the odds window's
// table, from the pair's joint chances in the family (so relatives and their
// families' records count), a clutch size, "Copy table", and "Show in
// calculator", which puts the pair into the main window's boxes (its looks
// and sure hets) and hands the odds window the pair's joint law.

#include <QWidget>

#include <string>

#include "engine/cross/cross.h"
#include "engine/family/collection.h"
#include "ui/collection/calculator_pair.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTimer;

namespace clutchcast {
class TFamilyChances;
}

namespace clutchcast::ui {

class TOddsTable;

class TPairOddsPage : public QWidget {
    Q_OBJECT
public:
    explicit TPairOddsPage(QWidget* parent, std::string decimalSeparator);

    // The collection and its chances after a reload (none: let go of them);
    // both must outlive the page or the next call. The chosen pair stays if
    // it is still there.
    void SetCollection(const TCollection* collection, const TFamilyChances* chances);
    void ShowPair(TAnimalId female, TAnimalId male);
    // The chosen animal of each sex; 0 for none.
    [[nodiscard]] TAnimalId Female() const;
    [[nodiscard]] TAnimalId Male() const;
    [[nodiscard]] const TOddsTable& Table() const { return *tvPairOdds; }

signals:
    // The pair for the calculator: the boxes hold the looks and the sure
    // hets; a possible het's chance stays in the pair's joint law.
    void showInCalculator(const clutchcast::ui::TCalculatorPair& pair);

private:
    [[nodiscard]] TAnimalId Chosen(const QComboBox* picker) const;
    void Recalculate();
    void ShowInCalculator();

    std::string decimalSeparator_;
    const TCollection* collection_ = nullptr;
    const TFamilyChances* chances_ = nullptr;

    QComboBox* cmbFemale = nullptr;
    QComboBox* cmbMale = nullptr;
    QSpinBox* sePairClutch = nullptr;
    QPushButton* btnShowInCalculator = nullptr;
    QPushButton* btnCopyPair = nullptr;
    QLabel* lbPairCopied = nullptr;
    QTimer* copiedTimer_ = nullptr;
    QLabel* lbPairProblem = nullptr;
    TOddsTable* tvPairOdds = nullptr;
};

}  // namespace clutchcast::ui

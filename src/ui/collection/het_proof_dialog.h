#pragma once
// "Prove het…": which mates can show whether an animal carries a gene it
// does not show, how many eggs that takes, and what a clutch without any
// baby showing it would leave of its chance. One question of ProveHet per
// gene and clutch size, on the collection document's snapshot: quick, so
// reckoned on the spot.

#include <QDialog>

#include <memory>
#include <string>

#include "engine/family/collection.h"

class QComboBox;
class QLabel;
class QSpinBox;
class QTableView;

namespace clutchcast::ui {

class TProofMateTableModel;
struct TChanceSnapshot;

class THetProofDialog : public QDialog {
    Q_OBJECT
public:
    // Holds on to the snapshot (which must have its chances): the window may
    // reload while the dialog is open.
    THetProofDialog(std::shared_ptr<const TChanceSnapshot> snapshot, TAnimalId animal, std::string decimalSeparator,
                    QWidget* parent = nullptr);
    ~THetProofDialog() override;
    THetProofDialog(const THetProofDialog&) = delete;
    THetProofDialog& operator=(const THetProofDialog&) = delete;

    // The genes offered: those the animal does not show and may carry.
    [[nodiscard]] int GeneCount() const;

private:
    void Prove();

    std::shared_ptr<const TChanceSnapshot> snapshot_;
    TAnimalId animal_;
    QString name_;
    std::string decimalSeparator_;
    TProofMateTableModel* mates_ = nullptr;

    QComboBox* cmbGene = nullptr;
    QSpinBox* seClutch = nullptr;
    QLabel* lbChance = nullptr;
    QTableView* tvMates = nullptr;
    QLabel* lbError = nullptr;
};

}  // namespace clutchcast::ui

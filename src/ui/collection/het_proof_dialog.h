#pragma once
// "Prove het…": which mates can show whether an animal carries a gene it
// does not show, how many eggs that takes, and what a clutch without any
// baby showing it would leave of its chance. One question of ProveHet per
// gene and clutch size: quick, so reckoned on the spot.

#include <QDialog>

#include <memory>
#include <string>

#include "engine/collection.h"

class QComboBox;
class QLabel;
class QSpinBox;
class QTableView;

namespace clutchcast {
class TFamilyChances;
}

namespace clutchcast::ui {

class TProofMateTableModel;

class THetProofDialog : public QDialog {
    Q_OBJECT
public:
    // Works on its own copy of the collection: the window may reload its
    // own while the dialog is open.
    THetProofDialog(TCollection collection, TAnimalId animal, std::string decimalSeparator, QWidget* parent = nullptr);
    ~THetProofDialog() override;
    THetProofDialog(const THetProofDialog&) = delete;
    THetProofDialog& operator=(const THetProofDialog&) = delete;

    // The genes offered: those the animal does not show and may carry.
    [[nodiscard]] int GeneCount() const;

private:
    void Prove();

    TCollection collection_;
    // Reckoned from collection_, so declared after it.
    std::unique_ptr<TFamilyChances> chances_;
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

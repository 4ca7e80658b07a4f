#pragma once
// The dialog that records or edits a clutch: dam, sire, the day it was laid
// (or unknown), the eggs (or unknown) and the babies counted, a look and a
// count per row. As with an animal, a refused record keeps the dialog open
// with the reason shown.

#include <QDialog>

#include <vector>

#include "engine/collection.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDialogButtonBox;
class QLabel;
class QSpinBox;
class QTableWidget;

namespace clutchcast {
class TCollectionStore;
}

namespace clutchcast::ui {

class TLooksPicker;

class TClutchEditor : public QDialog {
    Q_OBJECT
public:
    // clutch: the stored clutch to edit; Id 0 records a new one (its dam and
    // sire, when set, are filled in).
    TClutchEditor(TCollectionStore& store, const TCollection& collection, const TClutch& clutch,
                  QWidget* parent = nullptr);

    [[nodiscard]] TClutchId SavedId() const { return savedId_; }

private:
    void BuildLayout();
    void Fill(const TClutch& clutch);
    void AddBabies();
    void RemoveBabies();
    void ShowBabies();
    void Save();
    [[nodiscard]] TClutch Record() const;

    TCollectionStore& store_;
    const TCollection& collection_;
    TClutch original_;
    std::vector<TBabyCount> babies_;

    QComboBox* cmbDam = nullptr;
    QComboBox* cmbSire = nullptr;
    QCheckBox* cbLaidKnown = nullptr;
    QDateEdit* deLaid = nullptr;
    QSpinBox* seEggs = nullptr;
    TLooksPicker* looks_ = nullptr;
    QSpinBox* seCount = nullptr;
    QTableWidget* tvBabies = nullptr;
    QLabel* lbError = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
    TClutchId savedId_ = 0;
};

}  // namespace clutchcast::ui

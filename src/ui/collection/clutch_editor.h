#pragma once
// The dialog that records or edits a clutch: dam, sire, the day it was laid
// (typed as YYYY-MM-DD, or empty when unknown), the eggs (or unknown), the
// babies counted, a look and a count per row, and "Add named babies…" for
// those kept as animals, stored with the clutch in one command. As with an
// animal, a refused record keeps the dialog open with the reason shown.

#include <QDialog>

#include <QString>

#include <optional>
#include <tuple>
#include <vector>

#include "engine/family/collection.h"
#include "ui/collection/stale_record.h"

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace clutchcast {
class TCollectionStore;
}

namespace clutchcast::ui {

class TCataloguePicker;

class TClutchEditor : public QDialog {
    Q_OBJECT
public:
    // clutch: the stored clutch to edit; Id 0 records a new one (its dam and
    // sire, when set, are filled in).
    TClutchEditor(TCollectionStore& store, const TCollection& collection, const TClutch& clutch,
                  QWidget* parent = nullptr);

    [[nodiscard]] TClutchId SavedId() const { return savedId_; }
    // Cancel or Escape: asks first when something was typed.
    void reject() override;

private:
    void BuildLayout();
    void Fill(const TClutch& clutch);
    void AddBabies();
    void RemoveBabies();
    void ShowBabies();
    void AddKeptBaby();
    void RemoveKeptBaby();
    void ShowKeptBabies();
    // The laid date as typed: a day in ISO form, not after today, or empty.
    // Says why not beside the field.
    bool CheckLaid();
    void Save();
    void UseStored();
    [[nodiscard]] TClutch Record() const;
    // The fields as they stand, for telling whether anything was typed.
    [[nodiscard]] std::tuple<std::optional<TClutch>, QString, std::size_t> Typed() const;

    TCollectionStore& store_;
    const TCollection& collection_;
    TStaleRecordGuard<TClutch> guard_;  // the record as opened, never written over unseen
    std::vector<TBabyCount> babies_;
    std::vector<TAnimal> kept_;                                        // named babies to add with the clutch
    std::tuple<std::optional<TClutch>, QString, std::size_t> filled_;  // as the dialog filled them

    QComboBox* cmbDam = nullptr;
    QComboBox* cmbSire = nullptr;
    QLineEdit* edLaid = nullptr;
    QLabel* lbLaidError = nullptr;
    QSpinBox* seEggs = nullptr;
    TCataloguePicker* looks_ = nullptr;  // cpBabyLooks: the counted babies' look
    QSpinBox* seCount = nullptr;
    QTableWidget* tvBabies = nullptr;
    QTableWidget* tvKept = nullptr;
    QLabel* lbError = nullptr;
    QPushButton* btnUseStored = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
    TClutchId savedId_ = 0;
};

}  // namespace clutchcast::ui

#pragma once
// The dialog that adds or edits one animal. OK hands the record to the store;
// a record the store refuses (or cannot write) leaves the dialog open with the
// reason beside the buttons, so that nothing typed is lost.

#include <QDialog>

#include <optional>

#include "engine/family/collection.h"
#include "ui/collection/stale_record.h"

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace clutchcast {
class TCollectionStore;
}

namespace clutchcast::ui {

class TCataloguePicker;

class TAnimalEditor : public QDialog {
    Q_OBJECT
public:
    // animal: the stored animal to edit, or nothing for a new one. collection
    // names the possible parents; both must outlive the dialog.
    TAnimalEditor(TCollectionStore& store, const TCollection& collection, const std::optional<TAnimal>& animal,
                  QWidget* parent = nullptr);

    // The id of the animal written, once OK succeeded.
    [[nodiscard]] TAnimalId SavedId() const { return savedId_; }
    // Cancel or Escape: asks first when something was typed.
    void reject() override;

private:
    void BuildLayout();
    void Fill(const TAnimal& animal);
    void Save();
    void UseStored();
    // The record as the fields stand; std::runtime_error naming a parent the
    // collection does not hold, or the looks and claims the reader refuses.
    [[nodiscard]] TAnimal Record() const;
    // The record as the fields stand, or nothing when a parent is unknown.
    [[nodiscard]] std::optional<TAnimal> Typed() const;
    // A founder's hets may be possible ones; an animal with parents has
    // only proven claims, the rest follows from its family.
    void FollowParents();

    TCollectionStore& store_;
    const TCollection& collection_;
    TStaleRecordGuard<TAnimal> guard_;  // the record as opened, never written over unseen
    std::optional<TAnimal> filled_;     // the fields as the dialog filled them

    QLineEdit* edName = nullptr;
    QComboBox* cmbSex = nullptr;
    TCataloguePicker* claims_ = nullptr;  // cpLooks: the looks, hets and homozygous claims
    QComboBox* cmbDam = nullptr;
    QComboBox* cmbSire = nullptr;
    QSpinBox* seHatched = nullptr;
    QComboBox* cmbStatus = nullptr;
    QPlainTextEdit* mmNotes = nullptr;
    QLabel* lbError = nullptr;
    QPushButton* btnUseStored = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
    TAnimalId savedId_ = 0;
};

}  // namespace clutchcast::ui

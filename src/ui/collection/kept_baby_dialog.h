#pragma once
// "Add named babies…" of the clutch dialog: one baby kept from the clutch as
// an animal (its name, sex and looks; its parents and year come from the
// clutch). OK adds it to the clutch dialog's list, which the clutch's own
// command stores with the clutch.

#include <QDialog>

#include "engine/family/collection.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace clutchcast::ui {

class TCataloguePicker;

class TKeptBabyDialog : public QDialog {
    Q_OBJECT
public:
    explicit TKeptBabyDialog(QWidget* parent = nullptr);
    // The baby as typed, once OK succeeded: a name, sex and looks.
    [[nodiscard]] const TAnimal& Baby() const { return baby_; }

private:
    void Save();

    QLineEdit* edName = nullptr;
    QComboBox* cmbSex = nullptr;
    TCataloguePicker* looks_ = nullptr;  // cpKeptLooks
    QLabel* lbError = nullptr;
    TAnimal baby_;
};

}  // namespace clutchcast::ui

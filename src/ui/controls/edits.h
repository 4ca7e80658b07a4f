#pragma once
// Controls that hold a value the user picks: a spin edit for a number and a
// drop-down list. Their change event runs once per change of the value, by
// the user or by the program, after the new value is in place.

#include <QComboBox>
#include <QSpinBox>

#include "ui/controls/dispatch.h"
#include "ui/controls/forms.h"

namespace clutchcast::ui {

class TSpinEdit : public QSpinBox, public TOwnedControl {
    Q_OBJECT
public:
    explicit TSpinEdit(QWidget* parent);

    [[nodiscard]] int Value() const { return value(); }
    // A nested handler's error comes out of here, as from a direct call.
    void SetValue(int value);

    TNotifyEvent OnChange;
};

// A list the user picks one item from; it cannot be typed into.
class TComboBox : public QComboBox, public TOwnedControl {
    Q_OBJECT
public:
    explicit TComboBox(QWidget* parent);

    // -1 when no item is selected.
    [[nodiscard]] int ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int index);

    TNotifyEvent OnChange;
};

}  // namespace clutchcast::ui

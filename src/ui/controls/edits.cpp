/*
 * Passes Qt's change signals on to OnChange through RunEvent; the setters raise a parked handler
 * error once Qt's call has returned. Setting the current value again emits nothing, so no handler
 * runs.
 */
#include "ui/controls/edits.h"

namespace clutchcast::ui {

TSpinEdit::TSpinEdit(QWidget* parent) : QSpinBox(parent)
{
    connect(this, &QSpinBox::valueChanged, this, [this] {
        if (OnChange) {
            RunEvent([this] { OnChange(this); });
        }
    });
}

void TSpinEdit::SetValue(int value)
{
    // QSpinBox clamps the value to its range first.
    setValue(value);
    RaisePendingError();
}

TComboBox::TComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        if (OnChange) {
            RunEvent([this] { OnChange(this); });
        }
    });
}

void TComboBox::SetItemIndex(int index)
{
    setCurrentIndex(index);
    RaisePendingError();
}

}  // namespace clutchcast::ui

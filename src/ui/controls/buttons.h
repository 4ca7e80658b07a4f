#pragma once
// The controls a user clicks: push buttons, check boxes and two-item radio
// groups, with the click semantics the form's handlers rely on.

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QStringList>

#include "ui/controls/dispatch.h"
#include "ui/controls/forms.h"

class QButtonGroup;
class QRadioButton;

namespace clutchcast::ui {

// A check box whose click event runs whenever its state changes, whether by
// the user or by SetChecked, synchronously inside the setter, and only on a
// change. The handler sees the new state.
class TCheckBox : public QCheckBox, public TOwnedControl {
    Q_OBJECT
public:
    explicit TCheckBox(QWidget* parent);

    [[nodiscard]] bool Checked() const { return isChecked(); }
    // A nested handler's error comes out of here, as from a direct call.
    void SetChecked(bool checked);

    TNotifyEvent OnClick;
};

// A frame of radio buttons without a caption. Its click event runs only when
// the selection moves to another item, by mouse or keyboard or by
// SetItemIndex; selecting the current item again raises nothing. Loading the
// items and the stored index happens before a handler is assigned.
class TRadioGroup : public QGroupBox, public TOwnedControl {
    Q_OBJECT
public:
    explicit TRadioGroup(QWidget* parent);

    void SetItems(const QStringList& items);
    [[nodiscard]] int ItemCount() const;
    [[nodiscard]] QRadioButton* Button(int index) const;
    // -1 when no item is selected.
    [[nodiscard]] int ItemIndex() const;
    void SetItemIndex(int index);

    TNotifyEvent OnClick;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ArrangeButtons();

    QButtonGroup* group_;
};

class TButton : public QPushButton, public TOwnedControl {
    Q_OBJECT
public:
    explicit TButton(QWidget* parent);

    // Non-zero: after the click handler, the dialog holding the button closes
    // with this result.
    int ModalResult = 0;
    TNotifyEvent OnClick;

protected:
    // Enter presses a focused button, in a dialog and in the main window.
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace clutchcast::ui

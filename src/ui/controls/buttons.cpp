/*
 * Turns Qt's toggled and clicked signals into OnClick calls that run through RunEvent, and so
 * through the owner's dispatch when there is one. A programmatic change emits the same signal
 * inside Qt's setter, so SetChecked and SetItemIndex call RaisePendingError only after that setter
 * has returned. The radio group uses each item's index as its button id, which ties selection,
 * lookup and layout together.
 */
#include "ui/controls/buttons.h"

#include <QButtonGroup>
#include <QDialog>
#include <QKeyEvent>
#include <QRadioButton>

namespace clutchcast::ui {

TCheckBox::TCheckBox(QWidget* parent) : QCheckBox(parent)
{
    // toggled is emitted inside setChecked, and only when the state changes;
    // clicked would miss the programmatic changes the box rules depend on.
    connect(this, &QAbstractButton::toggled, this, [this] {
        if (OnClick) {
            RunEvent([this] { OnClick(this); });
        }
    });
}

void TCheckBox::SetChecked(bool checked)
{
    setChecked(checked);
    RaisePendingError();
}

TRadioGroup::TRadioGroup(QWidget* parent) : QGroupBox(parent), group_(new QButtonGroup(this))
{
    group_->setExclusive(true);
    // Only the button that becomes checked reports; a click on the checked
    // button changes nothing and reports nothing.
    connect(group_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked && OnClick) {
            RunEvent([this] { OnClick(this); });
        }
    });
}

void TRadioGroup::SetItems(const QStringList& items)
{
    // buttons() returns a list by value, so removing buttons inside the loop does not disturb it.
    for (QAbstractButton* button : group_->buttons()) {
        group_->removeButton(button);
        delete button;
    }
    int id = 0;
    for (const QString& item : items) {
        auto* button = new QRadioButton(item, this);
        // Ids run from 0 in list order; ItemIndex, Button and ArrangeButtons all rely on id and
        // index being equal.
        group_->addButton(button, id++);
        // A child added to a parent that is already visible stays hidden until it is shown.
        button->show();
    }
    ArrangeButtons();
}

int TRadioGroup::ItemCount() const
{
    return static_cast<int>(group_->buttons().size());
}

QRadioButton* TRadioGroup::Button(int index) const
{
    return qobject_cast<QRadioButton*>(group_->button(index));
}

int TRadioGroup::ItemIndex() const
{
    return group_->checkedId();
}

void TRadioGroup::SetItemIndex(int index)
{
    // An index without a button, -1 included, leaves the selection as it is.
    if (QAbstractButton* button = group_->button(index)) {
        button->setChecked(true);
        RaisePendingError();
    }
}

void TRadioGroup::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    ArrangeButtons();
}

void TRadioGroup::ArrangeButtons()
{
    const auto buttons = group_->buttons();
    // Also keeps the division below from dividing by zero.
    if (buttons.isEmpty()) {
        return;
    }
    const QRect area = contentsRect().adjusted(8, 2, -4, -2);
    const int count = static_cast<int>(buttons.size());
    // Integer division leaves the remainder at the bottom: 50 pixels for 3 items gives 16 each and
    // 2 unused.
    const int itemHeight = area.height() / count;
    for (int i = 0; i < count; ++i) {
        group_->button(i)->setGeometry(area.left(), area.top() + i * itemHeight, area.width(), itemHeight);
    }
}

TButton::TButton(QWidget* parent) : QPushButton(parent)
{
    // Push buttons inside a QDialog are auto-default otherwise, and Enter pressed in another field
    // could then click one.
    setAutoDefault(false);
    connect(this, &QAbstractButton::clicked, this, [this] {
        RunEvent([this] {
            if (OnClick) {
                OnClick(this);
            }
            // Read after OnClick, so a handler can set or clear the result. If the handler throws,
            // this is skipped and the dialog stays open.
            if (ModalResult != 0) {
                if (auto* dialog = qobject_cast<QDialog*>(window())) {
                    dialog->done(ModalResult);
                }
            }
        });
    });
}

void TButton::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad's Enter carries KeypadModifier; masking it lets that key count as unmodified,
    // while Ctrl+Enter still goes to the base class.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (enter && modifiers == Qt::NoModifier) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

}  // namespace clutchcast::ui

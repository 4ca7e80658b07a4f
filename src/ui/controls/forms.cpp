/*
 * Ties controls to the form that created them: an event goes from RunEvent to the owner's
 * Dispatch, which hands DispatchHandler the handler together with RefreshViews as the redraw step.
 * Both form classes share this through TComponentOwner and realign their direct children on every
 * resize.
 */
#include "ui/controls/forms.h"

#include "ui/controls/alignment.h"
#include "ui/controls/dispatch.h"
#include "ui/controls/look.h"

namespace clutchcast::ui {

void TOwnedControl::RunEvent(const std::function<void()>& handler) const
{
    if (owner_ != nullptr) {
        owner_->Dispatch(handler);
    } else {
        handler();
    }
}

QObject* TComponentOwner::FindComponent(QStringView name) const
{
    for (QObject* component : components_) {
        // With duplicate names, the component created first wins.
        if (component->objectName() == name) {
            return component;
        }
    }
    return nullptr;
}

void TComponentOwner::Dispatch(const std::function<void()>& handler)
{
    DispatchHandler(handler, [this] { RefreshViews(); });
}

void TComponentOwner::RefreshViews()
{
    for (QObject* component : components_) {
        // TDataControl is not a QObject, so this casts across to it and skips components without
        // that base.
        if (auto* view = dynamic_cast<TDataControl*>(component)) {
            view->Refresh();
        }
    }
}

void TComponentOwner::RealignAll()
{
    QWidget* self = OwnerWidget();
    // The form goes first so that its panels have their final size before their own children are
    // placed. A nested panel is created after its parent, so creation order keeps this true
    // further down.
    AlignControls(self, self->rect());
    for (QObject* component : components_) {
        if (auto* panel = qobject_cast<TPanel*>(component)) {
            AlignControls(panel, panel->contentsRect());
        }
    }
}

TForm::TForm(QWidget* parent) : QWidget(parent)
{
    setFont(look::SansSerif(11));
    setWindowIcon(look::AppIcon());
}

void TForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    AlignControls(this, rect());
}

TDialogForm::TDialogForm(QWidget* owner) : QDialog(owner)
{
    setFont(look::SansSerif(11));
    setWindowIcon(look::AppIcon());
    // A sizeable frame whose only border icon is the system menu's close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
}

void TDialogForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    AlignControls(this, rect());
}

}  // namespace clutchcast::ui

/*
 * Keeps an alignment on a widget as a dynamic property and lays out a parent's tagged children by
 * cutting strips off a shrinking free rectangle. TPanel runs that layout on its own children at
 * each resize, so when a parent's layout resizes a panel, the panel lays out its children in turn.
 */
#include "ui/controls/alignment.h"

#include <QVariant>
#include <QWidget>

namespace clutchcast::ui {

namespace {

const char* const kAlignProperty = "clutchcastAlign";

}  // namespace

void SetAlign(QWidget* control, TAlign align)
{
    control->setProperty(kAlignProperty, static_cast<int>(align));
}

TAlign AlignOf(const QWidget* control)
{
    // A widget that was never tagged gives an invalid QVariant and reads as None, so no pass moves
    // it.
    const QVariant value = control->property(kAlignProperty);
    return value.isValid() ? static_cast<TAlign>(value.toInt()) : TAlign::None;
}

void AlignControls(QWidget* parent, QRect clientArea)
{
    QRect free = clientArea;
    const auto children = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (const TAlign pass : {TAlign::Top, TAlign::Bottom, TAlign::Left, TAlign::Right, TAlign::Client}) {
        for (QWidget* child : children) {
            if (AlignOf(child) != pass) {
                continue;
            }
            // Edge passes change only the other dimension, so the depth read here survives
            // repeated layouts.
            const QRect stored = child->geometry();
            switch (pass) {
            case TAlign::Top:
                child->setGeometry(free.left(), free.top(), free.width(), stored.height());
                free.setTop(free.top() + stored.height());
                break;
            case TAlign::Bottom:
                // QRect::bottom() is top + height - 1, hence the + 1. With free rows 0 to 99 and a
                // height of 20, the child starts at 80 and free then ends at 79.
                child->setGeometry(free.left(), free.bottom() + 1 - stored.height(), free.width(), stored.height());
                free.setBottom(free.bottom() - stored.height());
                break;
            case TAlign::Left:
                child->setGeometry(free.left(), free.top(), stored.width(), free.height());
                free.setLeft(free.left() + stored.width());
                break;
            case TAlign::Right:
                child->setGeometry(free.right() + 1 - stored.width(), free.top(), stored.width(), free.height());
                free.setRight(free.right() - stored.width());
                break;
            case TAlign::Client:
                // The free area is not reduced here, so several client controls would get the same
                // rectangle.
                child->setGeometry(free);
                break;
            case TAlign::None:
                break;
            }
        }
    }
}

TPanel::TPanel(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
}

void TPanel::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    AlignControls(this, contentsRect());
}

}  // namespace clutchcast::ui

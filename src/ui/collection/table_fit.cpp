#include "ui/collection/table_fit.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QToolTip>

#include <algorithm>
#include <utility>

namespace clutchcast::ui {

namespace {

class TColumnSharer : public QObject {
public:
    TColumnSharer(QTableView* table, std::vector<TColumnShare> shares)
        : QObject(table), table_(table), viewport_(table->viewport()), shares_(std::move(shares))
    {
        table_->horizontalHeader()->setStretchLastSection(false);
        viewport_->installEventFilter(this);
        // A reset may give the sections back their default sizes, and a new
        // heading may be wider.
        if (QAbstractItemModel* model = table_->model()) {
            connect(model, &QAbstractItemModel::modelReset, this, &TColumnSharer::Share);
            connect(model, &QAbstractItemModel::headerDataChanged, this, &TColumnSharer::Share);
        }
        Share();
    }

    // The viewport is compared as it was when watched: a table being
    // destroyed sends its viewport's last events from ~QWidget, when asking
    // the table for its viewport is no longer allowed.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && watched == viewport_) {
            Share();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void Share()
    {
        QHeaderView* header = table_->horizontalHeader();
        const int columns = std::min(header->count(), static_cast<int>(shares_.size()));
        // Room for the text's margins on either side and the grid line.
        const int padding = (2 * (table_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table_) + 1)) + 6;
        std::vector<int> widths;
        int taken = 0;
        int weights = 0;
        for (int column = 0; column < columns; ++column) {
            const TColumnShare& share = shares_.at(static_cast<std::size_t>(column));
            const QString heading =
                table_->model() != nullptr ? table_->model()->headerData(column, Qt::Horizontal).toString() : QString();
            const int width = std::max(header->fontMetrics().horizontalAdvance(heading),
                                       table_->fontMetrics().horizontalAdvance(share.Sample)) +
                              padding;
            widths.push_back(width);
            taken += width;
            weights += share.Weight;
        }
        const int spare = std::max(0, table_->viewport()->width() - taken);
        int given = 0;
        for (int column = 0; column < columns; ++column) {
            const int weight = shares_.at(static_cast<std::size_t>(column)).Weight;
            int extra = weights > 0 ? spare * weight / weights : 0;
            given += extra;
            if (column == columns - 1) {
                extra += weights > 0 ? spare - given : 0;  // the rounding's pixels
            }
            header->resizeSection(column, widths.at(static_cast<std::size_t>(column)) + extra);
        }
    }

    QTableView* table_;
    QWidget* viewport_;
    std::vector<TColumnShare> shares_;
};

class TCutCellTips : public QObject {
public:
    explicit TCutCellTips(QTableView* table) : QObject(table), table_(table), viewport_(table->viewport())
    {
        viewport_->installEventFilter(this);
    }

    // As the column sharer's: the viewport as it was when watched.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip || watched != viewport_) {
            return QObject::eventFilter(watched, event);
        }
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = table_->indexAt(help->pos());
        if (!index.isValid() || index.data(Qt::ToolTipRole).isValid()) {
            return QObject::eventFilter(watched, event);
        }
        const QString text = index.data(Qt::DisplayRole).toString();
        const QRect cell = table_->visualRect(index);
        // The item's text margins on each side, as the style draws them.
        const int margins = 2 * (table_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table_) + 1);
        const int icon = index.data(Qt::DecorationRole).isValid() ? table_->iconSize().width() + margins : 0;
        if (!text.isEmpty() && table_->fontMetrics().horizontalAdvance(text) + margins + icon > cell.width()) {
            QToolTip::showText(help->globalPos(), text, viewport_, cell);
        } else {
            QToolTip::hideText();
        }
        return true;
    }

private:
    QTableView* table_;
    QWidget* viewport_;
};

// Every delegate draws its cell through the view's style, so one proxy on the
// view reaches them all (the chance bars' too).
class TSelectedFocusStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element == CE_ItemViewItem && (option->state & State_HasFocus) && !(option->state & State_Selected)) {
            if (const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option)) {
                QStyleOptionViewItem unfocused(*item);
                unfocused.state &= ~State_HasFocus;
                QProxyStyle::drawControl(element, &unfocused, painter, widget);
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

}  // namespace

void ShareColumns(QTableView* table, std::vector<TColumnShare> shares)
{
    new TColumnSharer(table, std::move(shares));
}

void ShowCutCellsAsTips(QTableView* table)
{
    new TCutCellTips(table);
}

void HideFocusMarkUntilSelected(QTableView* table)
{
    auto* style = new TSelectedFocusStyle;
    style->setParent(table);
    table->setStyle(style);
}

}  // namespace clutchcast::ui

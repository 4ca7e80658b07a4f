/*
 * Shows an engine grid store in a table view, with the store's first fixed row and column as the
 * headers. The model keeps no copy of the cells or counts: it reads the store whenever the view
 * asks, swapping (row, column) to (col, row) and adding the fixed offsets. The grid holds the same
 * store pointer as its model and remembers the revisions it last showed. Refresh compares these
 * with the store's, and only on a difference resets the model and places the current cell and
 * scroll position anew.
 */
#include "ui/controls/string_grid.h"

#include <QHeaderView>
#include <QScrollBar>

#include <algorithm>
#include <utility>

#include "engine/cross/grid_store.h"

namespace clutchcast::ui {

TStringGridModel::TStringGridModel(QObject* parent) : QAbstractTableModel(parent)
{ }

// The pointer is swapped inside the reset, so that the view drops its old indexes and asks for
// counts and texts again. The model doesn't own the store, which has to outlive the binding;
// nullptr gives an empty model.
void TStringGridModel::Bind(const clutchcast::TStringGridStore* store)
{
    beginResetModel();
    store_ = store;
    endResetModel();
}

// The store has already changed by the time this runs. That works because the model caches nothing
// itself; the reset makes the view discard what it had derived from the old contents.
void TStringGridModel::Reset()
{
    beginResetModel();
    endResetModel();
}

// Doubles as the offset from a model row to a store row, and is at most 1 because the header has
// room for one row. With two fixed rows the second one becomes model row 0.
int TStringGridModel::FixedRowShown() const
{
    return store_ != nullptr && store_->FixedRows() > 0 ? 1 : 0;
}

int TStringGridModel::FixedColShown() const
{
    return store_ != nullptr && store_->FixedCols() > 0 ? 1 : 0;
}

int TStringGridModel::rowCount(const QModelIndex& parent) const
{
    // A table's cells have no children, so a valid parent has no rows. A store of 513 rows with a
    // fixed one gives 512 here.
    return parent.isValid() || store_ == nullptr ? 0 : store_->RowCount() - FixedRowShown();
}

int TStringGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || store_ == nullptr ? 0 : store_->ColCount() - FixedColShown();
}

QVariant TStringGridModel::data(const QModelIndex& index, int role) const
{
    // Rejects indexes of another model and those outside the present counts, so that the store is
    // asked only for cells within them.
    if (store_ == nullptr || !checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return FromStore(store_->Cell(index.column() + FixedColShown(), index.row() + FixedRowShown()));
    }
    if (role == Qt::ToolTipRole) {
        return Hint(index.column() + FixedColShown(), index.row() + FixedRowShown());
    }
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignTop));
    }
    return {};
}

QVariant TStringGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (store_ == nullptr || section < 0) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        // The header's text comes from store row 0, so there is none unless the store has a fixed
        // row. Section 0 is store column 1 when a fixed column is shown, otherwise column 0.
        if (orientation == Qt::Horizontal && section < columnCount() && FixedRowShown() == 1) {
            return FromStore(store_->Cell(section + FixedColShown(), 0));
        }
        if (orientation == Qt::Vertical && section < rowCount() && FixedColShown() == 1) {
            return FromStore(store_->Cell(0, section + FixedRowShown()));
        }
        return {};
    }
    if (role == Qt::ToolTipRole) {
        if (orientation == Qt::Horizontal && section < columnCount() && FixedRowShown() == 1) {
            return Hint(section + FixedColShown(), 0);
        }
        if (orientation == Qt::Vertical && section < rowCount() && FixedColShown() == 1) {
            return Hint(0, section + FixedRowShown());
        }
        return {};
    }
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignTop));
    }
    return {};
}

void TStringGridModel::SetCellHint(TCellHint hint)
{
    hint_ = std::move(hint);
}

// Takes store coordinates, and callers must have checked store_ for null first.
QVariant TStringGridModel::Hint(int col, int row) const
{
    const std::string_view text = store_->Cell(col, row);
    if (text.empty()) {
        return {};
    }
    // Compares with the store's real fixed counts, not the 0 or 1 shown as headers: with two fixed
    // rows, store row 1 is drawn among the body cells but still counts as fixed.
    const bool fixed = col < store_->FixedCols() || row < store_->FixedRows();
    return hint_ ? hint_(text, fixed) : FromStore(text);
}

Qt::ItemFlags TStringGridModel::flags(const QModelIndex& index) const
{
    // Selectable for the current cell, never editable.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

TStringGrid::TStringGrid(QWidget* parent) : QTableView(parent), model_(new TStringGridModel(this))
{
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTextElideMode(Qt::ElideNone);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // Tab leaves the grid, as in any form; the arrow keys walk the cells.
    setTabKeyNavigation(false);
    // Scroll bar values now count rows and columns instead of pixels, which is the unit Refresh
    // saves and restores.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);

    // Fixed sizes throughout: a 513 x 513 square must never be measured.
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        header->setSectionResizeMode(QHeaderView::Fixed);
        // The style's own minimum could exceed the sizes set below.
        header->setMinimumSectionSize(1);
        header->setSectionsClickable(false);
        header->setHighlightSections(false);
        header->setTextElideMode(Qt::ElideNone);
        header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    horizontalHeader()->setDefaultSectionSize(kDefaultColWidth);
    verticalHeader()->setDefaultSectionSize(kDefaultRowHeight);
    // The headers are as thick as a cell, so that the fixed row and column line up as cells of the
    // same grid.
    horizontalHeader()->setFixedHeight(kDefaultRowHeight);
    verticalHeader()->setFixedWidth(kDefaultColWidth);
}

void TStringGrid::SetFixedColor(const QColor& color)
{
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        QPalette palette = header->palette();
        palette.setColor(QPalette::Button, color);
        header->setPalette(palette);
    }
    // The corner between the headers is a fixed cell too.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Button, color);
    setPalette(palette);
}

// The model is bound first because the header visibility is read from it. Recording both revisions
// makes the next Refresh do nothing until the store changes again. With nullptr both headers are
// hidden.
void TStringGrid::BindStore(const clutchcast::TStringGridStore* store)
{
    store_ = store;
    model_->Bind(store);
    shownRevision_ = store != nullptr ? store->Revision() : 0;
    shownHomeRevision_ = store != nullptr ? store->HomeRevision() : 0;
    horizontalHeader()->setVisible(model_->FixedRowShown() == 1);
    verticalHeader()->setVisible(model_->FixedColShown() == 1);
    if (store != nullptr) {
        setCurrentIndex(model_->index(0, 0));
    }
}

void TStringGrid::Refresh()
{
    if (store_ == nullptr || store_->Revision() == shownRevision_) {
        return;
    }
    // Has to be worked out before the remembered home revision is overwritten below.
    const bool home = store_->HomeRevision() != shownHomeRevision_;
    shownRevision_ = store_->Revision();
    shownHomeRevision_ = store_->HomeRevision();

    // Taken before the reset, which clears the view's current cell. Afterwards only its row and
    // column numbers are used.
    const QModelIndex previous = currentIndex();
    model_->Reset();
    horizontalHeader()->setVisible(model_->FixedRowShown() == 1);
    verticalHeader()->setVisible(model_->FixedColShown() == 1);
    // Without a previous cell, as when the grid had been empty, there is no place to keep, so the
    // view starts at the top left.
    if (home || !previous.isValid()) {
        horizontalScrollBar()->setValue(0);
        verticalScrollBar()->setValue(0);
        setCurrentIndex(model_->index(0, 0));
    } else {
        // Same fixed counts: the view stays where the user left it.
        const int left = horizontalScrollBar()->value();
        const int top = verticalScrollBar()->value();
        // The store may have shrunk: from row 8 with 4 rows left, min(8, 3) picks the last row.
        // Setting the current cell can scroll the view, hence the scroll values read before and
        // put back after.
        setCurrentIndex(model_->index(std::min(previous.row(), model_->rowCount() - 1),
                                      std::min(previous.column(), model_->columnCount() - 1)));
        horizontalScrollBar()->setValue(left);
        verticalScrollBar()->setValue(top);
    }
}

}  // namespace clutchcast::ui

#pragma once
// The Punnett square's view: an item model over the engine's grid store and
// a string grid that shows it. The store addresses a cell (col, row), Qt's
// model (row, column); the conversion lives in TStringGridModel alone.

#include <QAbstractTableModel>
#include <QColor>
#include <QTableView>

#include <cstdint>
#include <functional>
#include <string_view>

#include "ui/controls/forms.h"

namespace clutchcast {
class TStringGridStore;
}  // namespace clutchcast

namespace clutchcast::ui {

// The item model over a grid store. The store's fixed row 0 and column 0 are
// the view's headers; model cell (row, column) is store cell (column + 1,
// row + 1) while the store has a fixed column and row. The model is reset as
// a whole when the store changed: the store writes a cell at a time and
// nothing in between is ever shown.
class TStringGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TStringGridModel(QObject* parent = nullptr);

    // A cell's tooltip from its text and whether it is a fixed cell; empty
    // for none. Without one a cell's tooltip is its whole text.
    using TCellHint = std::function<QString(std::string_view text, bool fixed)>;

    void Bind(const clutchcast::TStringGridStore* store);
    void SetCellHint(TCellHint hint);
    // Announces that the bound store changed in any way.
    void Reset();

    [[nodiscard]] int FixedRowShown() const;
    [[nodiscard]] int FixedColShown() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    // The tooltip of store cell (col, row): nothing for an empty cell.
    [[nodiscard]] QVariant Hint(int col, int row) const;

    const clutchcast::TStringGridStore* store_ = nullptr;
    TCellHint hint_;
};

// A string grid over the engine's store: fixed row and column as headers in
// the fixed colour, fixed 64 x 24 cells, no editing. After a change of the
// store's fixed counts the view goes back to its top-left corner with the
// first non-fixed cell current.
class TStringGrid : public QTableView, public TDataControl {
    Q_OBJECT
public:
    static constexpr int kDefaultColWidth = 64;
    static constexpr int kDefaultRowHeight = 24;

    explicit TStringGrid(QWidget* parent);

    void BindStore(const clutchcast::TStringGridStore* store);
    void SetFixedColor(const QColor& color);
    [[nodiscard]] TStringGridModel* GridModel() const { return model_; }
    void Refresh() override;

private:
    TStringGridModel* model_;
    const clutchcast::TStringGridStore* store_ = nullptr;
    std::uint64_t shownRevision_ = 0;
    std::uint64_t shownHomeRevision_ = 0;
};

}  // namespace clutchcast::ui

#pragma once
// The collection's clutches as the window's second tab shows them: a row
// struct per clutch, built once per reload, and a model over them.

#include <QAbstractTableModel>
#include <QString>

#include <optional>
#include <vector>

#include "engine/family/collection.h"
#include "ui/collection/row_updates.h"

namespace clutchcast::ui {

struct TClutchRow {
    TClutchId Id = 0;
    QString Dam;
    QString Sire;
    QString Laid;  // "YYYY-MM-DD", empty when unknown
    std::optional<int> Eggs;
    QString Babies;      // "8 normal; 2 Amel"
    QString Impossible;  // why the record cannot be true, empty when it may be
    bool operator==(const TClutchRow&) const = default;
};

// Every clutch in the order recorded.
[[nodiscard]] std::vector<TClutchRow> BuildClutchRows(const TCollection& collection);

class TClutchTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TColumn { Dam, Sire, Laid, Eggs, Babies, ColumnCount };
    static constexpr int IdRole = Qt::UserRole;

    using QAbstractTableModel::QAbstractTableModel;

    // Row by row (UpdateRowsById): the selection stays on its clutches.
    void SetRows(std::vector<TClutchRow> rows);
    [[nodiscard]] const std::vector<TClutchRow>& Rows() const { return rows_; }

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role = Qt::DisplayRole) const override;

private:
    template <class TModel, class TRow>
    friend void UpdateRowsById(TModel& model, std::vector<TRow>& rows, std::vector<TRow>&& fresh);

    std::vector<TClutchRow> rows_;
};

}  // namespace clutchcast::ui

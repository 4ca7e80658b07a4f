#pragma once
// The collection's animals as the window's table shows them: one row struct
// per animal, built from the stored records at once and again with the
// family chances when they are reckoned, and a model over the vector of rows.

#include <QAbstractTableModel>
#include <QString>

#include <optional>
#include <string_view>
#include <vector>

#include "engine/family/collection.h"
#include "ui/collection/row_updates.h"

namespace clutchcast {
struct THetChance;
}

namespace clutchcast::ui {

struct TAnimalRow {
    TAnimalId Id = 0;
    TStatus Status = TStatus::Active;
    QString Name;
    QString Sex;
    QString Looks;
    QString Hets;           // "het Hypo, 0.19% het Amel"; a clash or tangle in a few words
    QString HetsWhole;      // the same with each clash's whole message, for the tooltip
    double HetsChance = 0;  // the likeliest het's chance, which the column sorts by
    std::optional<int> Hatched;
    QString StatusText;
    QString Dam;
    QString Sire;
    QString Impossible;  // why the record cannot be true, empty when it may be
    // The chances are being reckoned: Hets is the last reckoning's (if any),
    // shown greyed until the new one comes.
    bool Reckoning = false;
    bool operator==(const TAnimalRow&) const = default;
};

// Every animal in collection order, with hetChances every het chance of the
// collection (TFamilyChances::ForEachHetChance's, in any order); it may be
// null when the family chances are not (yet) reckoned: the hets stay empty.
[[nodiscard]] std::vector<TAnimalRow> BuildAnimalRows(const TCollection& collection,
                                                      const std::vector<THetChance>* hetChances,
                                                      std::string_view decimalSeparator);
// The rows of a new reading while its chances are reckoned: each animal's
// hets as the rows shown say them, marked as being reckoned.
[[nodiscard]] std::vector<TAnimalRow> RowsWhileReckoning(const TCollection& collection,
                                                         const std::vector<TAnimalRow>& shown,
                                                         std::string_view decimalSeparator);

class TAnimalTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TColumn { Name, Sex, Looks, Hets, Hatched, Status, Dam, Sire, ColumnCount };
    // The animal's id; the raw hatch year for sorting; the status for filtering.
    static constexpr int IdRole = Qt::UserRole;
    static constexpr int SortRole = Qt::UserRole + 1;
    static constexpr int StatusRole = Qt::UserRole + 2;

    using QAbstractTableModel::QAbstractTableModel;

    // Row by row (UpdateRowsById): the selection stays on its animals.
    void SetRows(std::vector<TAnimalRow> rows);
    [[nodiscard]] const std::vector<TAnimalRow>& Rows() const { return rows_; }
    // The row of an animal, or -1.
    [[nodiscard]] int RowOf(TAnimalId id) const;

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role = Qt::DisplayRole) const override;

private:
    template <class TModel, class TRow>
    friend void UpdateRowsById(TModel& model, std::vector<TRow>& rows, std::vector<TRow>&& fresh);

    std::vector<TAnimalRow> rows_;
};

}  // namespace clutchcast::ui

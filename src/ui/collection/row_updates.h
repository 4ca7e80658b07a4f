#pragma once
// A table model's rows brought up to a fresh reading row by row, as Qt's
// views want it: removed rows with beginRemoveRows, new ones with
// beginInsertRows, changed ones with one dataChanged per run. The views and
// a sort or filter proxy then keep the selection, the current row and the
// scroll position themselves. Rows are matched by their Id; the store reads
// records in id order, so the rows both readings share come in the same
// order (should they not, one reset).

#include <QAbstractItemModel>

#include <iterator>
#include <unordered_set>
#include <vector>

namespace clutchcast::ui {

template <class TModel, class TRow>
void UpdateRowsById(TModel& model, std::vector<TRow>& rows, std::vector<TRow>&& fresh)
{
    using TId = decltype(TRow::Id);
    std::unordered_set<TId> oldIds;
    std::unordered_set<TId> freshIds;
    for (const TRow& row : rows) {
        oldIds.insert(row.Id);
    }
    std::vector<TId> keptFresh;
    for (const TRow& row : fresh) {
        freshIds.insert(row.Id);
        if (oldIds.contains(row.Id)) {
            keptFresh.push_back(row.Id);
        }
    }
    std::vector<TId> keptOld;
    for (const TRow& row : rows) {
        if (freshIds.contains(row.Id)) {
            keptOld.push_back(row.Id);
        }
    }
    if (keptOld != keptFresh || oldIds.size() != rows.size() || freshIds.size() != fresh.size()) {
        model.beginResetModel();
        rows = std::move(fresh);
        model.endResetModel();
        return;
    }
    // Removed runs, from the back, so the rows before keep their numbers.
    for (int i = static_cast<int>(rows.size()) - 1; i >= 0;) {
        if (freshIds.contains(rows[static_cast<std::size_t>(i)].Id)) {
            --i;
            continue;
        }
        const int last = i;
        while (i >= 0 && !freshIds.contains(rows[static_cast<std::size_t>(i)].Id)) {
            --i;
        }
        model.beginRemoveRows({}, i + 1, last);
        // cppcheck-suppress derefInvalidIteratorRedundantCheck ; i + 1 is at least 0 here
        rows.erase(rows.begin() + i + 1, rows.begin() + last + 1);
        model.endRemoveRows();
    }
    // What is left is the kept rows in fresh's order: insert and change.
    std::size_t i = 0;
    while (i < fresh.size()) {
        if (!oldIds.contains(fresh[i].Id)) {
            std::size_t end = i;
            while (end < fresh.size() && !oldIds.contains(fresh[end].Id)) {
                ++end;
            }
            model.beginInsertRows({}, static_cast<int>(i), static_cast<int>(end) - 1);
            rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(i),
                        std::make_move_iterator(fresh.begin() + static_cast<std::ptrdiff_t>(i)),
                        std::make_move_iterator(fresh.begin() + static_cast<std::ptrdiff_t>(end)));
            model.endInsertRows();
            i = end;
            continue;
        }
        if (rows[i] == fresh[i]) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < fresh.size() && oldIds.contains(fresh[end].Id) && !(rows[end] == fresh[end])) {
            rows[end] = std::move(fresh[end]);
            ++end;
        }
        emit model.dataChanged(model.index(static_cast<int>(i), 0),
                               model.index(static_cast<int>(end) - 1, model.columnCount() - 1));
        i = end;
    }
}

}  // namespace clutchcast::ui

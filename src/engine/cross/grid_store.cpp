/*
 * Keeps the grid's shape and cell texts, with short texts inside their slots and longer ones in a
 * side table. The counts and the storage are separate: changing a count moves no text, and a
 * column's storage grows only when something is written to it. The inline Cell and SetCell fall
 * back to the slow paths here, while PrepareColumn readies a column for WriteColumn. Changes raise
 * the revisions that a view compares.
 */
#include "engine/cross/grid_store.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace clutchcast {

TStringGridStore::TStringGridStore() = default;

void TStringGridStore::SetColCount(int count)
{
    count = std::max(count, 1);
    if (count == colCount_) {
        return;
    }
    colCount_ = count;
    if (fixedCols_ >= colCount_) {
        fixedCols_ = colCount_ - 1;
        ++homeRevision_;
    }
    ++revision_;
}

void TStringGridStore::SetRowCount(int count)
{
    count = std::max(count, 1);
    if (count == rowCount_) {
        return;
    }
    rowCount_ = count;
    if (fixedRows_ >= rowCount_) {
        fixedRows_ = rowCount_ - 1;
        ++homeRevision_;
    }
    ++revision_;
}

void TStringGridStore::SetFixedCols(int count)
{
    // Raise the column count before the fixed count: with the initial 5 columns, 4 is the highest
    // value accepted.
    if (count < 0 || count >= colCount_) {
        throw std::invalid_argument("Fixed column count must be less than column count");
    }
    if (count != fixedCols_) {
        fixedCols_ = count;
        ++homeRevision_;
        ++revision_;
    }
}

void TStringGridStore::SetFixedRows(int count)
{
    if (count < 0 || count >= rowCount_) {
        throw std::invalid_argument("Fixed row count must be less than row count");
    }
    if (count != fixedRows_) {
        fixedRows_ = count;
        ++homeRevision_;
        ++revision_;
    }
}

std::string_view TStringGridStore::CellSlow(int col, int row) const
{
    if (col < 0 || row < 0) {
        throw std::out_of_range("Grid index out of range");
    }
    const auto c = static_cast<std::size_t>(col);
    const auto r = static_cast<std::size_t>(row);
    // Storage can lag behind the counts, so a cell inside the grid may have no slot yet.
    if (c >= columns_.size() || r >= columns_[c].size()) {
        return {};
    }
    const Slot& slot = columns_[c][r];
    if (slot.size == Slot::kLong) {
        // Relies on every slot marked kLong having its text in the side table under the same key.
        return longTexts_.at(Key(col, row));
    }
    return {slot.text, slot.size};
}

void TStringGridStore::SetCellSlow(int col, int row, std::string_view text)
{
    if (col < 0 || row < 0) {
        throw std::out_of_range("Grid index out of range");
    }
    const auto c = static_cast<std::size_t>(col);
    const auto r = static_cast<std::size_t>(row);
    if (c >= columns_.size()) {
        if (text.empty()) {
            return;  // unwritten cells already read empty
        }
        // Sized to the whole grid at once, so filling column after column does not regrow the
        // outer vector each time.
        columns_.resize(std::max(c + 1, static_cast<std::size_t>(colCount_)));
    }
    auto& column = columns_[c];
    if (r >= column.size()) {
        if (text.empty()) {
            return;
        }
        column.resize(std::max(r + 1, static_cast<std::size_t>(rowCount_)));
    }
    Slot& slot = column[r];
    // The old long text goes first; once the slot holds a short size, nothing would lead back to
    // it.
    if (slot.size == Slot::kLong) {
        longTexts_.erase(Key(col, row));
    }
    // 19 bytes still fit the slot; 20 go to the side table.
    if (text.size() < Slot::kInline + 1) {
        slot.size = static_cast<std::uint8_t>(text.size());
        std::memcpy(slot.text, text.data(), text.size());
    } else {
        slot.size = Slot::kLong;
        longTexts_[Key(col, row)] = std::string(text);
    }
    ++revision_;
}

void TStringGridStore::PrepareColumn(int col, int firstRow)
{
    if (col < 0 || firstRow < 0) {
        throw std::out_of_range("Grid index out of range");
    }
    const auto c = static_cast<std::size_t>(col);
    if (c >= columns_.size()) {
        columns_.resize(std::max(c + 1, static_cast<std::size_t>(colCount_)));
    }
    auto& column = columns_[c];
    // Never shrinks, so rows kept from a larger shape survive.
    column.resize(std::max(column.size(), static_cast<std::size_t>(rowCount_)));
    if (longTexts_.empty()) {
        return;
    }
    for (int row = firstRow; row < rowCount_; ++row) {
        if (column[static_cast<std::size_t>(row)].size == Slot::kLong) {
            // The slot stays marked kLong until WriteColumn stores its new size; reading the cell
            // before that would make CellSlow throw.
            longTexts_.erase(Key(col, row));
        }
    }
}

}  // namespace clutchcast

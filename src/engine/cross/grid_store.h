#pragma once
// The store behind the result grid: cell texts addressed by column, then row,
// with the grid's count rules. It holds no view; a view watches Revision() and
// redraws once per event, not once per cell.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace clutchcast {

class TStringGridStore {
public:
    // The shape of a new grid: 5 x 5 with the first row and column fixed.
    TStringGridStore();

    [[nodiscard]] int ColCount() const { return colCount_; }
    [[nodiscard]] int RowCount() const { return rowCount_; }
    [[nodiscard]] int FixedCols() const { return fixedCols_; }
    [[nodiscard]] int FixedRows() const { return fixedRows_; }

    // A count below 1 becomes 1. Lowering a count to or below its fixed count
    // lowers the fixed count to count - 1. Texts beyond a lowered count are
    // kept and come back when the count grows again.
    void SetColCount(int count);
    void SetRowCount(int count);
    // A fixed count must stay below its count; any other value is refused
    // (std::invalid_argument) and nothing changes.
    void SetFixedCols(int count);
    void SetFixedRows(int count);

    // A cell never written reads empty. Negative coordinates are refused.
    [[nodiscard]] std::string_view Cell(int col, int row) const
    {
        // Inline: the grid view and its text read every cell of a 513 x 513 square.
        if (col >= 0 && row >= 0) {
            const auto c = static_cast<std::size_t>(col);
            const auto r = static_cast<std::size_t>(row);
            if (c < columns_.size() && r < columns_[c].size() && columns_[c][r].size != Slot::kLong) {
                const Slot& slot = columns_[c][r];
                return {slot.text, slot.size};
            }
        }
        return CellSlow(col, row);
    }
    void SetCell(int col, int row, std::string_view text)
    {
        // Inline: the fill writes every cell of a 513 x 513 square.
        if (col >= 0 && row >= 0 && text.size() <= Slot::kInline) {
            const auto c = static_cast<std::size_t>(col);
            const auto r = static_cast<std::size_t>(row);
            if (c < columns_.size() && r < columns_[c].size() && columns_[c][r].size != Slot::kLong) {
                Slot& slot = columns_[c][r];
                slot.size = static_cast<std::uint8_t>(text.size());
                CopyShort(slot.text, text.data(), text.size());
                ++revision_;
                return;
            }
        }
        SetCellSlow(col, row, text);
    }

    // The longest text a cell holds in place (longer ones go to a side table):
    // room for the nine pairs of the largest cross, in a slot of 20 bytes.
    static constexpr std::size_t kInlineText = 19;
    // Writes the cells of column col from firstRow to the last row, top to
    // bottom, as SetCell on each in turn would: write(row, text) puts the row's
    // text, at most kInlineText letters, at text and returns its length. A fill
    // of the whole square checks each column's storage once, not every cell.
    template <class Writer>
    void WriteColumn(int col, int firstRow, Writer write)
    {
        PrepareColumn(col, firstRow);
        std::vector<Slot>& column = columns_[static_cast<std::size_t>(col)];
        for (int row = firstRow; row < rowCount_; ++row) {
            Slot& slot = column[static_cast<std::size_t>(row)];
            const std::size_t size = write(row, std::span<char, kInlineText>(slot.text));
            slot.size = static_cast<std::uint8_t>(std::min(size, kInlineText));
        }
        revision_ += static_cast<std::uint64_t>(std::max(rowCount_ - firstRow, 0));
    }

    // Raised by every change of shape or text; views compare it to redraw lazily.
    [[nodiscard]] std::uint64_t Revision() const { return revision_; }
    // Raised by every change of a fixed count, which sends the view back to
    // its top-left corner with the first non-fixed cell current.
    [[nodiscard]] std::uint64_t HomeRevision() const { return homeRevision_; }

private:
    // A cell's text lives inline in its slot, so a 513 x 513 square of short
    // genotypes is one allocation per column rather than one per cell; the
    // rare longer text goes to a side table keyed by its position.
    struct Slot {
        static constexpr std::size_t kInline = kInlineText;
        static constexpr std::uint8_t kLong = 0xFF;
        std::uint8_t size = 0;
        char text[kInline] = {};
    };
    // Copies n <= kInline bytes in at most three word moves, the last one
    // overlapping the one before: a library call per cell would cost more
    // than the copy itself.
    static void CopyShort(char* to, const char* from, std::size_t n)
    {
        if (n < 8) {
            std::copy(from, from + n, to);
            return;
        }
        for (std::size_t at = 0; at + 8 < n; at += 8) {
            std::memcpy(to + at, from + at, 8);
        }
        std::memcpy(to + n - 8, from + n - 8, 8);
    }
    [[nodiscard]] std::string_view CellSlow(int col, int row) const;
    void SetCellSlow(int col, int row, std::string_view text);
    // Makes room for rows up to the row count in column col and drops the side
    // table's texts of its rows from firstRow on, ahead of WriteColumn.
    void PrepareColumn(int col, int firstRow);
    static std::uint64_t Key(int col, int row)
    {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(col)) << 32U) | static_cast<std::uint32_t>(row);
    }

    int colCount_ = 5;
    int rowCount_ = 5;
    int fixedCols_ = 1;
    int fixedRows_ = 1;
    std::uint64_t revision_ = 0;
    std::uint64_t homeRevision_ = 0;
    // columns_[c] holds the rows of column c written so far (or kept from a
    // larger shape); it grows to the current row count at once when written.
    std::vector<std::vector<Slot>> columns_;
    std::unordered_map<std::uint64_t, std::string> longTexts_;
};

}  // namespace clutchcast

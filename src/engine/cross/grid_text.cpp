/*
 * Turns the grid into delimited text, row by row, with each cell passing through AppendField so
 * that its content cannot be taken for a field or line boundary.
 */
#include "engine/cross/grid_text.h"

#include <string_view>

#include "engine/cross/grid_store.h"

namespace clutchcast {

namespace {

void AppendField(std::string_view cell, char separator, std::string& text)
{
    // Only the format's own separator counts: "a,b" is quoted in Csv but stands plain in Tabs.
    const bool quoted = cell.find_first_of(std::string_view{&separator, 1}) != std::string_view::npos ||
                        cell.find_first_of("\"\r\n") != std::string_view::npos;
    if (!quoted) {
        text += cell;
        return;
    }
    text += '"';
    for (const char c : cell) {
        if (c == '"') {
            text += '"';
        }
        text += c;
    }
    text += '"';
}

}  // namespace

void AppendGridRow(const TStringGridStore& grid, int row, TGridTextFormat format, std::string& text)
{
    const char separator = format == TGridTextFormat::Csv ? ',' : '\t';
    for (int col = 0; col < grid.ColCount(); ++col) {
        // An empty cell still gets its separator, which keeps later cells in their columns.
        if (col > 0) {
            text += separator;
        }
        AppendField(grid.Cell(col, row), separator, text);
    }
    text += format == TGridTextFormat::Csv ? "\r\n" : "\n";
}

std::string GridText(const TStringGridStore& grid, TGridTextFormat format)
{
    std::string text;
    for (int row = 0; row < grid.RowCount(); ++row) {
        AppendGridRow(grid, row, format, text);
    }
    return text;
}

}  // namespace clutchcast

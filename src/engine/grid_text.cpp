/*
 * Turns a string grid into comma- or tab-separated text, row by row, quoting just the cells that
 * would otherwise break the layout.
 */
#include "engine/grid_text.h"

#include <string_view>

#include "engine/grid_store.h"

namespace clutchcast {

namespace {

void AppendField(std::string_view cell, char separator, std::string& text)
{
    // The separator in use decides: a,b is quoted in Csv but stays bare between tabs.
    const bool quoted = cell.find_first_of(std::string_view{&separator, 1}) != std::string_view::npos ||
                        cell.find_first_of("\"\r\n") != std::string_view::npos;
    if (!quoted) {
        text += cell;
        return;
    }
    text += '"';
    for (const char c : cell) {
        // A quote inside a quoted cell is doubled, so 5" becomes "5""".
        if (c == '"') {
            text += '"';
        }
        text += c;
    }
    text += '"';
}

}  // namespace

std::string GridText(const TStringGridStore& grid, TGridTextFormat format)
{
    const char separator = format == TGridTextFormat::Csv ? ',' : '\t';
    const std::string_view lineEnd = format == TGridTextFormat::Csv ? "\r\n" : "\n";
    std::string text;
    for (int row = 0; row < grid.RowCount(); ++row) {
        for (int col = 0; col < grid.ColCount(); ++col) {
            if (col > 0) {
                text += separator;
            }
            AppendField(grid.Cell(col, row), separator, text);
        }
        // The last row is ended too; a grid without rows gives empty text.
        text += lineEnd;
    }
    return text;
}

}  // namespace clutchcast

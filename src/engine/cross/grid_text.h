#pragma once
// The Punnett square as text for other programs: every cell of the grid
// store, the fixed row and column included, one grid row per line.

#include <string>

namespace clutchcast {

class TStringGridStore;

enum class TGridTextFormat {
    // Tab-separated lines ending in "\n", as spreadsheets paste them.
    Tabs,
    // Comma-separated lines ending in "\r\n" (RFC 4180).
    Csv,
};

// A cell holding the separator, a double quote or a line break is quoted, its
// quotes doubled; others stand as they are.
[[nodiscard]] std::string GridText(const TStringGridStore& grid, TGridTextFormat format);
// Appends one grid row of GridText, its line end included: for writing a
// large square out row by row instead of holding its text whole.
void AppendGridRow(const TStringGridStore& grid, int row, TGridTextFormat format, std::string& text);

}  // namespace clutchcast

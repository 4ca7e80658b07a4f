/*
 * Checks the text that GridText makes of a whole grid, headers included, in a tab-separated form
 * with line feeds and a comma-separated form with CR LF. A small grid is built around one varying
 * inner cell, and each table row gives that cell's raw text and its expected form in both formats,
 * so quoting is judged among plain neighbours.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/cross/grid_store.h"
#include "engine/cross/grid_text.h"

namespace clutchcast {
namespace {

// A 3 x 2 store: header row "", "A", "a"; one row "A", and two inner cells.
TStringGridStore SmallGrid(const std::string& inner)
{
    TStringGridStore grid;
    // Cell (0, 0) is left unwritten, which is why the expected texts begin with a separator.
    grid.SetColCount(3);
    grid.SetRowCount(2);
    grid.SetCell(1, 0, "A");
    grid.SetCell(2, 0, "a");
    grid.SetCell(0, 1, "A");
    grid.SetCell(1, 1, "AA");
    grid.SetCell(2, 1, inner);
    return grid;
}

struct QuotingRow {
    std::string name;
    std::string cell;
    std::string tabs;
    std::string csv;
};

// gtest finds this overload through the argument's namespace and prints a failing row by its name.
void PrintTo(const QuotingRow& row, std::ostream* os)
{
    *os << row.name;
}

class GridTextQuoting : public ::testing::TestWithParam<QuotingRow> { };

TEST_P(GridTextQuoting, EveryCellWithTheHeadersOneRowALine)
{
    const QuotingRow& row = GetParam();
    const TStringGridStore grid = SmallGrid(row.cell);
    EXPECT_EQ(GridText(grid, TGridTextFormat::Tabs), "\tA\ta\nA\tAA\t" + row.tabs + "\n");
    EXPECT_EQ(GridText(grid, TGridTextFormat::Csv), ",A,a\r\nA,AA," + row.csv + "\r\n");
}

// A quote, line feed or carriage return forces quoting in both formats, a tab or comma only where
// it is the separator. Inner quotes are doubled.
INSTANTIATE_TEST_SUITE_P(
    GridText, GridTextQuoting,
    ::testing::Values(QuotingRow{"Plain", "Aa", "Aa", "Aa"}, QuotingRow{"Empty", "", "", ""},
                      QuotingRow{"Comma", "a,b", "a,b", "\"a,b\""}, QuotingRow{"Tab", "a\tb", "\"a\tb\"", "a\tb"},
                      QuotingRow{"Quote", "say \"aa\"", "\"say \"\"aa\"\"\"", "\"say \"\"aa\"\"\""},
                      QuotingRow{"LineFeed", "a\nb", "\"a\nb\"", "\"a\nb\""},
                      QuotingRow{"CarriageReturn", "a\rb", "\"a\rb\"", "\"a\rb\""},
                      QuotingRow{"Utf8", "\xC3\xA4", "\xC3\xA4", "\xC3\xA4"}),
    [](const auto& info) { return info.param.name; });

TEST(GridText, NewGridIsFiveEmptyRowsOfFiveCells)
{
    const TStringGridStore grid;
    // Five cells take four separators, and the last row has a line end too.
    EXPECT_EQ(GridText(grid, TGridTextFormat::Tabs), "\t\t\t\t\n\t\t\t\t\n\t\t\t\t\n\t\t\t\t\n\t\t\t\t\n");
    EXPECT_EQ(GridText(grid, TGridTextFormat::Csv), ",,,,\r\n,,,,\r\n,,,,\r\n,,,,\r\n,,,,\r\n");
}

}  // namespace
}  // namespace clutchcast

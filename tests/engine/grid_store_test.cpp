/*
 * Exercises TStringGridStore through its public calls: the shape, the cell texts, whole-column
 * writes and the two revision counters. Each test builds its own store, so nothing passes from one
 * test to another, and the starting point is the new grid's 5 x 5 shape with one fixed column and
 * one fixed row. Shape and texts are held to be separate: a text can be written or read outside
 * the current counts, and lowering a count hides texts without erasing them.
 */
#include <gtest/gtest.h>

#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/cross/grid_store.h"
#include "test_support.h"

namespace clutchcast {
namespace {

using test::RowName;

TEST(GridStore, NewGridIsFiveByFiveWithFixedHeaders)
{
    const TStringGridStore grid;
    EXPECT_EQ(grid.ColCount(), 5);
    EXPECT_EQ(grid.RowCount(), 5);
    EXPECT_EQ(grid.FixedCols(), 1);
    EXPECT_EQ(grid.FixedRows(), 1);
    for (int c = 0; c < 5; ++c) {
        for (int r = 0; r < 5; ++r) {
            EXPECT_EQ(grid.Cell(c, r), "") << c << "," << r;
        }
    }
}

// Counts never fall below 1; lowering a count to or below its fixed count
// lowers the fixed count to count - 1. Columns and rows follow one rule.
struct CountRow {
    std::string name;
    int count;  // starting count
    int fixed;  // starting fixed count
    int newCount;
    int expectCount;
    int expectFixed;
};

// Each row of the table runs once against the columns and once against the rows, so a rule that
// holds on one axis only fails here.
class GridCountRules : public ::testing::TestWithParam<CountRow> { };

TEST_P(GridCountRules, Columns)
{
    const CountRow& row = GetParam();
    TStringGridStore grid;
    // The starting count goes in before the fixed count because a fixed count is accepted only
    // while it is below its count.
    grid.SetColCount(row.count);
    grid.SetFixedCols(row.fixed);
    grid.SetColCount(row.newCount);
    EXPECT_EQ(grid.ColCount(), row.expectCount);
    EXPECT_EQ(grid.FixedCols(), row.expectFixed);
    // The other axis must keep its new-grid values, which catches a store that mixes up the two.
    EXPECT_EQ(grid.RowCount(), 5);
    EXPECT_EQ(grid.FixedRows(), 1);
}

TEST_P(GridCountRules, Rows)
{
    const CountRow& row = GetParam();
    TStringGridStore grid;
    grid.SetRowCount(row.count);
    grid.SetFixedRows(row.fixed);
    grid.SetRowCount(row.newCount);
    EXPECT_EQ(grid.RowCount(), row.expectCount);
    EXPECT_EQ(grid.FixedRows(), row.expectFixed);
    EXPECT_EQ(grid.ColCount(), 5);
    EXPECT_EQ(grid.FixedCols(), 1);
}

// With 6 columns of which 3 are fixed, a new count of 4 keeps 3 fixed, 3 leaves 2 and 2 leaves 1.
// A count of -4 is raised to 1 first, and the single fixed column then drops to 0.
INSTANTIATE_TEST_SUITE_P(
    GridStore, GridCountRules,
    ::testing::Values(CountRow{"ToOneDropsFixed", 5, 1, 1, 1, 0}, CountRow{"ZeroBecomesOne", 5, 1, 0, 1, 0},
                      CountRow{"NegativeBecomesOne", 5, 1, -4, 1, 0}, CountRow{"AboveFixedKeepsFixed", 5, 1, 2, 2, 1},
                      CountRow{"EqualToFixedLowersIt", 6, 3, 3, 3, 2}, CountRow{"BelowFixedLowersIt", 6, 3, 2, 2, 1},
                      CountRow{"JustAboveFixedKeepsIt", 6, 3, 4, 4, 3}, CountRow{"Grows", 5, 1, 513, 513, 1},
                      CountRow{"FixedZeroStaysZero", 5, 0, 1, 1, 0}),
    RowName{});

TEST(GridStore, FixedCountMustStayBelowCount)
{
    TStringGridStore grid;
    // The allowed range is 0 to count - 1, so with five columns 5 is the first value refused.
    EXPECT_THROW(grid.SetFixedCols(5), std::invalid_argument);
    EXPECT_THROW(grid.SetFixedRows(5), std::invalid_argument);
    EXPECT_THROW(grid.SetFixedCols(-1), std::invalid_argument);
    EXPECT_THROW(grid.SetFixedRows(-1), std::invalid_argument);
    // A refused call leaves the earlier value in place.
    EXPECT_EQ(grid.FixedCols(), 1);
    EXPECT_EQ(grid.FixedRows(), 1);

    // Going down to one column has already dropped the fixed count to 0, so the refused call below
    // must leave 0 behind and not the 1 of a new grid.
    grid.SetColCount(1);
    EXPECT_THROW(grid.SetFixedCols(1), std::invalid_argument);
    EXPECT_EQ(grid.FixedCols(), 0);

    grid.SetFixedRows(4);
    EXPECT_EQ(grid.FixedRows(), 4);
}

TEST(GridStore, WrittenTextsReadBackUnchanged)
{
    TStringGridStore grid;
    grid.SetCell(2, 3, "aAbB");
    EXPECT_EQ(grid.Cell(2, 3), "aAbB");
    // Reading the swapped coordinates shows that column and row are not confused.
    EXPECT_EQ(grid.Cell(3, 2), "");
    EXPECT_EQ(grid.Cell(400, 400), "");  // never written, beyond the shape
    grid.SetCell(2, 3, "");
    EXPECT_EQ(grid.Cell(2, 3), "");
}

TEST(GridStore, LongAndShortTextsReplaceEachOther)
{
    // The lengths sit on both sides of a boundary: exactly kInlineText characters, one more than
    // that, and a fixed text of 32.
    const std::string inlineLimit(TStringGridStore::kInlineText, 'x');
    const std::string justLonger(TStringGridStore::kInlineText + 1, 'y');
    const std::string longer = "aAbBcCdDeEfFgGhHiIjJkKlLmMnNoOpP";
    TStringGridStore grid;
    grid.SetCell(1, 1, inlineLimit);
    grid.SetCell(1, 2, justLonger);
    grid.SetCell(1, 3, longer);
    EXPECT_EQ(grid.Cell(1, 1), inlineLimit);
    EXPECT_EQ(grid.Cell(1, 2), justLonger);
    EXPECT_EQ(grid.Cell(1, 3), longer);

    // Every cell now gets a text of another length, so that remains of the old text or a stale
    // length would show in the reads below.
    grid.SetCell(1, 1, longer);
    grid.SetCell(1, 2, "Aa");
    grid.SetCell(1, 3, justLonger);
    EXPECT_EQ(grid.Cell(1, 1), longer);
    EXPECT_EQ(grid.Cell(1, 2), "Aa");
    EXPECT_EQ(grid.Cell(1, 3), justLonger);
}

TEST(GridStore, TextsBeyondALoweredCountComeBack)
{
    TStringGridStore grid;
    // The three cells fall outside the later 2 x 2 shape by column only, by row only and by both.
    grid.SetCell(4, 0, "ab");
    grid.SetCell(0, 4, "AB");
    grid.SetCell(4, 4, "aAbB");
    grid.SetColCount(2);
    grid.SetRowCount(2);
    grid.SetColCount(5);
    grid.SetRowCount(5);
    EXPECT_EQ(grid.Cell(4, 0), "ab");
    EXPECT_EQ(grid.Cell(0, 4), "AB");
    EXPECT_EQ(grid.Cell(4, 4), "aAbB");
}

TEST(GridStore, WriteColumnWritesEveryRowFromTheFirstGiven)
{
    TStringGridStore grid;  // 5 x 5
    grid.SetCell(2, 0, "head");
    grid.SetCell(2, 2, std::string(30, 'L'));  // a long text, replaced by a short one
    grid.SetCell(2, 7, "beyond");              // kept: below the last row
    grid.SetCell(3, 1, "next column");
    // Taken after the setup writes, so the later comparison measures WriteColumn alone.
    const auto revision = grid.Revision();

    std::vector<int> rows;
    // The callback gets the row and a buffer of kInlineText characters, and returns how many of
    // them it filled: row 3 gives 'r' and '0' + 3, length 2, so "r3". The digit works only for
    // rows up to 9.
    grid.WriteColumn(2, 1, [&rows](int row, std::span<char, TStringGridStore::kInlineText> text) {
        rows.push_back(row);
        text[0] = 'r';
        text[1] = static_cast<char>('0' + row);
        return std::size_t{2};
    });

    // The calls come in ascending order and stop at the last row of the shape, so the text stored
    // at row 7 is not visited.
    EXPECT_EQ(rows, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(grid.Cell(2, 0), "head");
    EXPECT_EQ(grid.Cell(2, 1), "r1");
    EXPECT_EQ(grid.Cell(2, 2), "r2");
    EXPECT_EQ(grid.Cell(2, 4), "r4");
    EXPECT_GT(grid.Revision(), revision);
    grid.SetRowCount(8);
    EXPECT_EQ(grid.Cell(2, 7), "beyond");
    EXPECT_EQ(grid.Cell(3, 1), "next column");
    // The replaced long text is gone for good, also after rewriting the cell.
    grid.SetCell(2, 2, "aa");
    EXPECT_EQ(grid.Cell(2, 2), "aa");
}

TEST(GridStore, WriteColumnCreatesAColumnNeverWritten)
{
    TStringGridStore grid;
    grid.SetColCount(600);
    grid.SetRowCount(3);
    // With three rows and a start at row 1 the callback runs for rows 1 and 2, and row 0 stays
    // empty.
    grid.WriteColumn(599, 1, [](int, std::span<char, TStringGridStore::kInlineText> text) {
        text[0] = 'x';
        return std::size_t{1};
    });
    EXPECT_EQ(grid.Cell(599, 0), "");
    EXPECT_EQ(grid.Cell(599, 1), "x");
    EXPECT_EQ(grid.Cell(599, 2), "x");
    EXPECT_THROW(
        grid.WriteColumn(-1, 1, [](int, std::span<char, TStringGridStore::kInlineText>) { return std::size_t{0}; }),
        std::out_of_range);
}

TEST(GridStore, NegativeCoordinatesAreRefused)
{
    TStringGridStore grid;
    // Negative coordinates throw, unlike ones beyond the shape, which read as empty. The cast
    // drops the result on purpose, since only the exception matters.
    EXPECT_THROW((void)grid.Cell(-1, 0), std::out_of_range);
    EXPECT_THROW((void)grid.Cell(0, -1), std::out_of_range);
    EXPECT_THROW(grid.SetCell(-1, 0, "a"), std::out_of_range);
    EXPECT_THROW(grid.SetCell(0, -1, "a"), std::out_of_range);
}

TEST(GridStore, RevisionFollowsEveryChange)
{
    TStringGridStore grid;
    auto revision = grid.Revision();

    grid.SetCell(1, 1, "aa");
    EXPECT_GT(grid.Revision(), revision);
    // The baseline is taken anew after a rise, so the next check judges its own change and not an
    // earlier one.
    revision = grid.Revision();

    grid.SetColCount(5);  // the current value: nothing changes
    grid.SetRowCount(5);
    grid.SetFixedCols(1);
    EXPECT_EQ(grid.Revision(), revision);

    grid.SetColCount(9);
    EXPECT_GT(grid.Revision(), revision);
    revision = grid.Revision();
    grid.SetFixedRows(2);
    EXPECT_GT(grid.Revision(), revision);
}

TEST(GridStore, HomeRevisionFollowsFixedCountsOnly)
{
    TStringGridStore grid;
    auto home = grid.HomeRevision();

    grid.SetCell(1, 1, "aa");
    grid.SetColCount(9);
    grid.SetRowCount(2);  // still above the fixed row
    EXPECT_EQ(grid.HomeRevision(), home);

    grid.SetRowCount(1);  // drops the fixed row
    EXPECT_GT(grid.HomeRevision(), home);
    home = grid.HomeRevision();

    // The count has to rise first: with a single row a fixed count of 1 would be refused.
    grid.SetRowCount(3);
    grid.SetFixedRows(1);
    EXPECT_GT(grid.HomeRevision(), home);
    home = grid.HomeRevision();

    grid.SetFixedCols(1);  // unchanged
    EXPECT_EQ(grid.HomeRevision(), home);
}

}  // namespace
}  // namespace clutchcast

/*
 * Covers the letter coding of a cross, where two letters stand for one trait: both small is a
 * visual pair, mixed case a het one, and a genotype is such pairs in a row. Free functions
 * classify and order the pairs. TGeneList takes a genotype apart and writes its gametes into a
 * grid; Emit runs that path on a fresh grid, so the tests can compare the row or column that
 * results.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/cross/genotype.h"
#include "engine/cross/grid_store.h"
#include "engine/cross/result_list.h"
#include "test_support.h"

namespace clutchcast {
namespace {

using test::GridRows;
using test::RowName;
using test::Traits;

TEST(GeneOfPair, FirstLetterEitherCase)
{
    EXPECT_EQ(GeneOfPair("Ff"), 5);
    EXPECT_EQ(GeneOfPair("fF"), 5);
    EXPECT_EQ(GeneOfPair("aa"), 0);
    EXPECT_EQ(GeneOfPair("AA"), 0);
    EXPECT_EQ(GeneOfPair("pp"), 15);
    EXPECT_EQ(GeneOfPair("Pp"), 15);
    EXPECT_EQ(GeneOfPair("aQ"), 0);  // the second letter is not looked at
    // Traits run from 0 to 15, that is a to p, so q is the first letter past the end.
    EXPECT_EQ(GeneOfPair("Qq"), kNoTrait);
    EXPECT_EQ(GeneOfPair("1a"), kNoTrait);
    EXPECT_EQ(GeneOfPair("`a"), kNoTrait);  // the byte just below 'a'
}

TEST(NotInSet, MembershipOfSixteenBitSet)
{
    EXPECT_FALSE(NotInSet(3, Traits({3})));
    EXPECT_TRUE(NotInSet(3, TTraitSet{}));
    EXPECT_TRUE(NotInSet(0, Traits({1})));
    EXPECT_FALSE(NotInSet(15, Traits({15})));
    const TTraitSet full = Traits({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    // A number past 15 counts as absent even from the full set; it must not wrap round to a trait
    // that is in it.
    EXPECT_TRUE(NotInSet(16, full));
    EXPECT_TRUE(NotInSet(255, full));
}

struct SortRow {
    std::string name;
    std::string input;
    std::string expected;
};

class SortPairsTable : public ::testing::TestWithParam<SortRow> { };

TEST_P(SortPairsTable, CanonicalForm)
{
    std::string genotype = GetParam().input;
    SortPairs(genotype);
    EXPECT_EQ(genotype, GetParam().expected);
}

// Pairs come out in trait order, with the capital first in a het pair. Of two pairs for one trait
// the later wins, so aaAa gives Aa, and a letter without a partner is dropped. The result can
// therefore be shorter than the input.
INSTANTIATE_TEST_SUITE_P(
    Genotype, SortPairsTable,
    ::testing::Values(SortRow{"PairsIntoTraitOrder", "ggAAFf", "AAFfgg"}, SortRow{"HetLettersSwapped", "aA", "Aa"},
                      SortRow{"VisualFirstPairLast", "iiCCaa", "aaCCii"}, SortRow{"HetStays", "Aa", "Aa"},
                      SortRow{"VisualStays", "aa", "aa"}, SortRow{"NormalStays", "AA", "AA"},
                      SortRow{"LaterPairOfSameTraitWins", "aaAa", "Aa"}, SortRow{"TrailingLetterDropped", "AAb", "AA"},
                      SortRow{"RawCellOfTwoHets", "bBaA", "AaBb"},
                      SortRow{"NineRawHets", "iIhHgGfFeEdDcCbBaA", "AaBbCcDdEeFfGgHhIi"},
                      SortRow{"ComboLetters", "mMjJ", "JjMm"}),
    RowName{});

struct PairClassRow {
    std::string name;
    std::string pair;
    bool visual;
    bool het;
};

class PairClassTable : public ::testing::TestWithParam<PairClassRow> { };

// The letter a is byte 97, so a byte above 96 is small. Two small letters are visual, exactly one
// is het in either order, and an empty pair is neither.
TEST_P(PairClassTable, ByteAbove96IsLowerCase)
{
    const PairClassRow& row = GetParam();
    EXPECT_EQ(IsVisualPair(row.pair), row.visual);
    EXPECT_EQ(IsHetPair(row.pair), row.het);
}

INSTANTIATE_TEST_SUITE_P(
    Genotype, PairClassTable,
    ::testing::Values(PairClassRow{"Visual", "aa", true, false}, PairClassRow{"Het", "Aa", false, true},
                      PairClassRow{"HetRaw", "aA", false, true}, PairClassRow{"Normal", "AA", false, false},
                      PairClassRow{"Empty", "", false, false}, PairClassRow{"VisualCombo", "jj", true, false},
                      PairClassRow{"HetCombo", "pP", false, true}),
    RowName{});

// --- TGeneList --------------------------------------------------------------

TEST(GeneList, SplitPairsDropsTrailingLetter)
{
    TGeneList list;
    list.SplitPairs("aaFfG");
    EXPECT_EQ(test::MemoLines(list), (std::vector<std::string>{"aa", "Ff"}));
}

TEST(GeneList, SplitPairsOfEmptyStringAddsNothing)
{
    TGeneList list;
    list.SplitPairs("");
    EXPECT_EQ(list.Count(), 0);
}

TEST(GeneList, SplitPairsAppends)
{
    TGeneList list;
    list.SplitPairs("aa");
    list.SplitPairs("BbCC");
    EXPECT_EQ(test::MemoLines(list), (std::vector<std::string>{"aa", "Bb", "CC"}));
}

TEST(GeneList, JoinPairsSkipsEmptiedEntries)
{
    TGeneList list;
    list.Add("aa");
    list.Add("");
    list.Add("Ff");
    // An emptied entry leaves no gap in the string, so a pair can be blanked without removing it
    // from the list.
    EXPECT_EQ(list.JoinPairs(), "aaFf");
    EXPECT_EQ(TGeneList{}.JoinPairs(), "");
}

// --- Gametes ------------------------------------------------------------------

// A grid of one cell, as a cross starts it, with the gametes of one parent.
TStringGridStore Emit(std::string_view genotype, bool female)
{
    TStringGridStore grid;
    // The one cell is the corner at column 0, row 0. It stays empty: female gametes go into the
    // columns after it, male ones into the rows below it.
    grid.SetRowCount(1);
    grid.SetColCount(1);
    TGeneList list;
    list.SplitPairs(genotype);
    list.EmitGametes(female, grid);
    return grid;
}

TEST(EmitGametes, FemaleGametesFillRowZeroPairZeroFastest)
{
    const TStringGridStore grid = Emit("AaBb", true);
    EXPECT_EQ(grid.ColCount(), 5);
    EXPECT_EQ(grid.RowCount(), 1);
    // Gamete k, counted from 0, takes the second letter of pair p when bit p of k is set. With
    // AaBb, k = 1 gives aB and k = 2 gives Ab; four gametes and the corner make 5 columns.
    EXPECT_EQ(GridRows(grid), (std::vector<std::string>{"\tAB\taB\tAb\tab"}));
}

TEST(EmitGametes, MaleGametesFillColumnZero)
{
    const TStringGridStore grid = Emit("AaBb", false);
    EXPECT_EQ(grid.ColCount(), 1);
    EXPECT_EQ(grid.RowCount(), 5);
    EXPECT_EQ(GridRows(grid), (std::vector<std::string>{"", "AB", "aB", "Ab", "ab"}));
}

TEST(EmitGametes, ThreePairs)
{
    const TStringGridStore grid = Emit("AaBbCc", true);
    EXPECT_EQ(GridRows(grid), (std::vector<std::string>{"\tABC\taBC\tAbC\tabC\tABc\taBc\tAbc\tabc"}));
}

TEST(EmitGametes, DuplicateGametesAreKept)
{
    const TStringGridStore grid = Emit("aaBB", true);
    // Both letters of aa and of BB are equal, so the four choices read the same, yet each keeps
    // its own cell.
    EXPECT_EQ(GridRows(grid), (std::vector<std::string>{"\taB\taB\taB\taB"}));
}

TEST(EmitGametes, NoPairsGiveOneEmptyGamete)
{
    const TStringGridStore grid = Emit("", true);
    // No pairs still leave one choice, 2^0 = 1, so one cell follows the corner.
    EXPECT_EQ(grid.ColCount(), 2);
    EXPECT_EQ(grid.Cell(1, 0), "");
}

TEST(EmitGametes, AppendsAfterExistingColumns)
{
    TStringGridStore grid;
    grid.SetRowCount(1);
    grid.SetColCount(3);
    TGeneList list;
    list.SplitPairs("Aa");
    list.EmitGametes(true, grid);
    // Columns 0 to 2 exist already, so the two gametes go to 3 and 4 and the count becomes 3 + 2 =
    // 5. Cell takes the column first.
    EXPECT_EQ(grid.ColCount(), 5);
    EXPECT_EQ(grid.Cell(3, 0), "A");
    EXPECT_EQ(grid.Cell(4, 0), "a");
}

}  // namespace
}  // namespace clutchcast

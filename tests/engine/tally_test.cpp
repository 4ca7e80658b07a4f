/*
 * Follows a cross from its Punnett square to the counted list of genotypes. SquareOf lets
 * CalcCross fill a grid, TallyCross counts that grid into a TResultList, and GroupPairs then
 * rewrites the entries for the report. PlainTally does the same count cell by cell and serves as
 * the reference for the tally. The remaining tests work on the list itself, where texts and counts
 * are kept apart and have to be moved in step.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/cross/cross.h"
#include "engine/cross/genotype.h"
#include "engine/cross/result_list.h"
#include "test_support.h"

namespace clutchcast {
namespace {

using namespace test;  // NOLINT(google-build-using-namespace)

using test::Entries;
using test::EntriesOf;

// The square as the window would hold it after this selection.
TStringGridStore SquareOf(const TSelection& selection)
{
    // The options are left at their defaults, since just the grid is wanted. The grid is returned
    // by value and outlives the view.
    TCrossView view;
    CalcCross(selection, {}, view);
    return view.Grid;
}

// The tally the plain way: every inner cell sorted, columns outer, rows
// inner, counted on the entry where its text first came up.
Entries PlainTally(const TStringGridStore& grid)
{
    Entries entries;
    std::unordered_map<std::string, std::size_t> entryOf;
    // Both loops start at 1 because row 0 and column 0 hold the gametes. Columns must stay the
    // outer loop, as the order of first appearance is part of what is compared.
    for (int c = 1; c < grid.ColCount(); ++c) {
        for (int r = 1; r < grid.RowCount(); ++r) {
            std::string genotype(grid.Cell(c, r));
            // Sorts the copy in place, so that "aA" and "Aa" count as one genotype while the grid
            // keeps its raw cell.
            SortPairs(genotype);
            // entries.size() is the index the new entry is about to get. If the genotype is
            // already known, emplace changes nothing and returns the earlier index, so the count
            // goes to the first entry either way.
            const auto [at, added] = entryOf.emplace(genotype, entries.size());
            if (added) {
                entries.emplace_back(genotype, 0);
            }
            ++entries[at->second].second;
        }
    }
    return entries;
}

Entries GameteTally(const TStringGridStore& grid)
{
    TResultList list;
    list.TallyCross(grid);
    return EntriesOf(list);
}

// --- The square fill ------------------------------------------------------

struct SquareRow {
    std::string name;
    TSelection selection;
    // The corner cell is empty, so row 0 begins with a tab.
    std::vector<std::string> rows;  // row 0 first, cells joined by tabs
};

class PunnettSquare : public ::testing::TestWithParam<SquareRow> { };

// Columns carry the female gametes and rows the male ones. Male "a" with female "A" therefore
// gives the raw cell "aA", which is not yet sorted.
TEST_P(PunnettSquare, RawCellsMaleLetterFirst)
{
    const TStringGridStore grid = SquareOf(GetParam().selection);
    EXPECT_EQ(GridRows(grid), GetParam().rows);
    EXPECT_EQ(grid.FixedCols(), 1);
    EXPECT_EQ(grid.FixedRows(), 1);
}

// The first trait changes fastest along the gametes: AB, aB, Ab, ab. A trait that a parent carries
// twice alike still doubles its gametes, so an Amel female crossed over two traits has four equal
// columns "aB". Removing such repeats would change the counts.
INSTANTIATE_TEST_SUITE_P(
    Square, PunnettSquare,
    ::testing::Values(
        SquareRow{"HetAmelByAmel", Select({}, {kAmel}, {kAmel}, {}), {"\tA\ta", "a\taA\taa", "a\taA\taa"}},
        SquareRow{"HetAmelHetAneryBoth",
                  Select({}, {kAmel, kAnery}, {}, {kAmel, kAnery}),
                  {"\tAB\taB\tAb\tab", "AB\tAABB\tAaBB\tAABb\tAaBb", "aB\taABB\taaBB\taABb\taaBb",
                   "Ab\tAAbB\tAabB\tAAbb\tAabb", "ab\taAbB\taabB\taAbb\taabb"}},
        SquareRow{"AmelByHetAnery",
                  Select({kAmel}, {}, {}, {kAnery}),
                  {"\taB\taB\taB\taB", "AB\tAaBB\tAaBB\tAaBB\tAaBB", "AB\tAaBB\tAaBB\tAaBB\tAaBB",
                   "Ab\tAabB\tAabB\tAabB\tAabB", "Ab\tAabB\tAabB\tAabB\tAabB"}}),
    RowName{});

TEST(PunnettSquare, ShapeIsTwoToTheNPlusOne)
{
    // The traits of both parents count together, each once: 2 to the power of 5 gametes plus the
    // header line make 33.
    const TStringGridStore grid = SquareOf(Select({kAmel, kCharcoal}, {kHypo}, {}, {kAnery, kBloodred}));  // 5 traits
    EXPECT_EQ(grid.ColCount(), 33);
    EXPECT_EQ(grid.RowCount(), 33);
    EXPECT_EQ(grid.Cell(0, 0), "");
}

// --- The tally -----------------------------------------------------------

struct TallyRow {
    std::string name;
    TSelection selection;
    Entries tallied;  // first-seen order, canonical
    Entries grouped;  // after GroupPairs
};

class Tally : public ::testing::TestWithParam<TallyRow> { };

TEST_P(Tally, FirstSeenOrderThenGrouped)
{
    const TallyRow& row = GetParam();
    const TStringGridStore grid = SquareOf(row.selection);
    TResultList list;
    list.TallyCross(grid);
    EXPECT_EQ(EntriesOf(list), row.tallied);
    // Each inner cell is counted exactly once, so the total is the size of the square without its
    // header row and column.
    EXPECT_EQ(list.TotalCount(), (grid.ColCount() - 1) * (grid.RowCount() - 1));
    // Grouping reorders the pairs inside each text, "AABb" to "BbAA" for instance, and leaves the
    // order of the entries and their counts alone. It has to run after the tally, whose canonical
    // texts are checked first.
    list.GroupPairs();
    EXPECT_EQ(EntriesOf(list), row.grouped);
}

INSTANTIATE_TEST_SUITE_P(Square, Tally,
                         ::testing::Values(TallyRow{"HetAmelByAmel",
                                                    Select({}, {kAmel}, {kAmel}, {}),
                                                    {{"Aa", 2}, {"aa", 2}},
                                                    {{"Aa", 2}, {"aa", 2}}},
                                           TallyRow{"HetAmelByHetAmel",
                                                    Select({}, {kAmel}, {}, {kAmel}),
                                                    {{"AA", 1}, {"Aa", 2}, {"aa", 1}},
                                                    {{"AA", 1}, {"Aa", 2}, {"aa", 1}}},
                                           TallyRow{"HetAmelHetAneryBoth",
                                                    Select({}, {kAmel, kAnery}, {}, {kAmel, kAnery}),
                                                    {{"AABB", 1},
                                                     {"AaBB", 2},
                                                     {"AABb", 2},
                                                     {"AaBb", 4},
                                                     {"aaBB", 1},
                                                     {"aaBb", 2},
                                                     {"AAbb", 1},
                                                     {"Aabb", 2},
                                                     {"aabb", 1}},
                                                    {{"AABB", 1},
                                                     {"AaBB", 2},
                                                     {"BbAA", 2},
                                                     {"AaBb", 4},
                                                     {"aaBB", 1},
                                                     {"aaBb", 2},
                                                     {"bbAA", 1},
                                                     {"bbAa", 2},
                                                     {"aabb", 1}}},
                                           TallyRow{"AmelByHetAnery",
                                                    Select({kAmel}, {}, {}, {kAnery}),
                                                    {{"AaBB", 8}, {"AaBb", 8}},
                                                    {{"AaBB", 8}, {"AaBb", 8}}}),
                         RowName{});

// TallyCross keys and names the entries from the gametes alone; it must
// still give exactly what AddGenotype(SortPairs(cell)) per cell gives.
struct SquareCase {
    std::string name;
    TSelection selection;
};

// The comparison covers texts, counts and the order of the entries, so a tally that finds the
// right numbers in another order fails as well.
class CrossTallyMatchesPlainTally : public ::testing::TestWithParam<SquareCase> { };

TEST_P(CrossTallyMatchesPlainTally, OnCrossSquares)
{
    const TStringGridStore grid = SquareOf(GetParam().selection);
    EXPECT_EQ(GameteTally(grid), PlainTally(grid));
}

// The cases mix visual and het traits, give one parent no traits at all, and end with nine hets on
// each side: 512 x 512 = 262144 cells with 3 to the power of 9 = 19683 genotypes.
INSTANTIATE_TEST_SUITE_P(
    Square, CrossTallyMatchesPlainTally,
    ::testing::Values(
        SquareCase{"OneHetPair", Select({}, {kAmel}, {}, {kAmel})},
        SquareCase{"ButterByHetButter", Select({kAmel, kCharcoal}, {}, {}, {kAmel, kCharcoal})},
        SquareCase{"MixedClasses", Select({kAmel, kStripe}, {kHypo}, {kHypo}, {kAmel, kBloodred})},
        SquareCase{"OnlyMaleHasTraits", Select({}, {}, {kCharcoal}, {kMotley, kLavender})},
        SquareCase{"NineHetsEach",
                   Select({}, {kAmel, kAnery, kCharcoal, kStripe, kMotley, kCaramel, kHypo, kLavender, kBloodred}, {},
                          {kAmel, kAnery, kCharcoal, kStripe, kMotley, kCaramel, kHypo, kLavender, kBloodred})}),
    RowName{});

// Gametes no cross writes: the fill and the tally refuse them rather than
// count a square they do not understand.
TStringGridStore GametesOnly(const std::vector<std::string>& female, const std::vector<std::string>& male)
{
    // Only the header row and column are written; the inner cells are left unfilled. The sizes are
    // one larger than the gamete lists to make room for the corner.
    TStringGridStore grid;
    grid.SetColCount(static_cast<int>(female.size()) + 1);
    grid.SetRowCount(static_cast<int>(male.size()) + 1);
    for (std::size_t c = 0; c < female.size(); ++c) {
        grid.SetCell(static_cast<int>(c) + 1, 0, female[c]);
    }
    for (std::size_t r = 0; r < male.size(); ++r) {
        grid.SetCell(0, static_cast<int>(r) + 1, male[r]);
    }
    return grid;
}

TEST(CrossTally, RefusesGametesOfNoCross)
{
    const std::vector<std::pair<std::string, TStringGridStore>> squares = {
        {"gametes of different lengths", GametesOnly({"a", "ab"}, {"A", "AB"})},
        {"other traits", GametesOnly({"ab", "Ab"}, {"AC", "ac"})},
        {"a trait twice", GametesOnly({"aA", "aa"}, {"aA", "AA"})},
        {"no trait letter", GametesOnly({"a1", "A1"}, {"a1", "A1"})},
        {"thirteen pairs", GametesOnly({"abcdefghijklm"}, {"ABCDEFGHIJKLM"})},
    };
    for (const auto& [name, grid] : squares) {
        TResultList list;
        // The name is printed on failure, as all squares share this one check.
        EXPECT_THROW(list.TallyCross(grid), std::invalid_argument) << name;
    }
    // FillSquare writes into its grid, while those in the loop are const, so the square with
    // unequal gametes is built anew.
    TStringGridStore differing = GametesOnly({"a", "ab"}, {"A", "AB"});
    EXPECT_THROW(FillSquare(differing), std::invalid_argument);
}

// The "DD" entry from before the tally must be gone, not counted along with the new ones.
TEST(CrossTally, StartsFromAnEmptyList)
{
    TResultList list;
    list.AddGenotype("DD");
    list.TallyCross(SquareOf(Select({}, {kAmel}, {kAmel}, {})));
    EXPECT_EQ(EntriesOf(list), (Entries{{"Aa", 2}, {"aa", 2}}));
}

// --- AddGenotype and the counts ------------------------------------------

TEST(AddGenotype, ComparesExactly)
{
    // AddGenotype compares the text as given: "aA" and "Aa" become two entries. Bringing pairs
    // into one form is the caller's part, as PlainTally does with SortPairs.
    TResultList list;
    list.AddGenotype("Aa");
    list.AddGenotype("aA");
    list.AddGenotype("Aa");
    list.AddGenotype("AA");
    EXPECT_EQ(EntriesOf(list), (Entries{{"Aa", 2}, {"aA", 1}, {"AA", 1}}));
    EXPECT_EQ(list.TotalCount(), 4);
}

TEST(AddGenotype, FollowsDeletedEntries)
{
    TResultList list;
    list.AddGenotype("AA");
    list.AddGenotype("aa");
    list.AddGenotype("AA");
    // The count goes first, then the text. The counts 2, 1 become 1, 1, with the last one left
    // over behind the remaining entry. The "Aa" added next lands on that leftover place and must
    // start again at 1, not reach 2.
    list.RemoveCountAt(0);
    list.Delete(0);
    list.AddGenotype("Aa");
    list.AddGenotype("AA");  // no longer an entry: appended
    EXPECT_EQ(EntriesOf(list), (Entries{{"aa", 1}, {"Aa", 1}, {"AA", 1}}));
}

// Add appends without looking for an equal text, so the list can hold "AA" twice. AddGenotype then
// raises the first of them to 2 and leaves the second at 1.
TEST(AddGenotype, EqualEntriesCountOnTheFirst)
{
    TResultList list;
    list.Add("AA");
    list.SetCountAt(0, 1);
    list.Add("AA");
    list.SetCountAt(1, 1);
    list.AddGenotype("AA");
    EXPECT_EQ(EntriesOf(list), (Entries{{"AA", 2}, {"AA", 1}}));
}

// Every stored count, of an entry or not: CountAt answers up to the end of
// the counts and refuses the index past it.
std::vector<std::int32_t> StoredCounts(const TResultList& list)
{
    std::vector<std::int32_t> counts;
    // The loop has no bound of its own: the out_of_range thrown by CountAt is what ends it.
    for (int i = 0;; ++i) {
        try {
            counts.push_back(list.CountAt(i));
        } catch (const std::out_of_range&) {
            return counts;
        }
    }
}

TEST(Counts, SetCountAtGrowsWithZeros)
{
    TResultList list;
    // The list has no entries at all, yet a count may be set at index 5; the five places before it
    // are filled with zeros. Setting a lower index later keeps the length.
    list.SetCountAt(5, 7);
    EXPECT_EQ(StoredCounts(list), (std::vector<std::int32_t>{0, 0, 0, 0, 0, 7}));
    list.SetCountAt(2, 3);
    EXPECT_EQ(StoredCounts(list), (std::vector<std::int32_t>{0, 0, 3, 0, 0, 7}));
}

class RemoveCount : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const auto& [text, count] : Entries{{"AA", 3}, {"Aa", 5}, {"aa", 2}}) {
            list.Add(text);
            // Add has just appended the text, so its index is Count() - 1.
            list.SetCountAt(list.Count() - 1, count);
        }
    }
    TResultList list;
};

TEST_F(RemoveCount, ShiftsLaterCountsAheadOfDelete)
{
    // The counts 3, 5, 2 become 3, 2, 2: those behind index 1 move down one place, and the length
    // stays. Entry and count match again once Delete has taken out the text.
    list.RemoveCountAt(1);
    EXPECT_EQ(StoredCounts(list), (std::vector<std::int32_t>{3, 2, 2}));
    list.Delete(1);
    EXPECT_EQ(EntriesOf(list), (Entries{{"AA", 3}, {"aa", 2}}));
    // TotalCount stops at the number of entries: 3 + 2, where all the stored counts would give 7.
    EXPECT_EQ(list.TotalCount(), 5);  // the stale third count is not summed
}

TEST_F(RemoveCount, LastIndexMovesNothing)
{
    // No count stands behind the last one, so even its own value stays stored.
    list.RemoveCountAt(2);
    EXPECT_EQ(StoredCounts(list), (std::vector<std::int32_t>{3, 5, 2}));
}

TEST(Counts, EmptyList)
{
    TResultList list;
    EXPECT_EQ(list.TotalCount(), 0);
    list.GroupPairs();
    EXPECT_EQ(list.Count(), 0);
}

// --- GroupPairs ----------------------------------------------------------

TEST(GroupPairs, VisualThenHetThenNormalEachInTraitOrder)
{
    // Each text is split into visual, het and normal pairs, which are joined in that order:
    // "AAbbccDdEE" becomes "bbccDdAAEE". The lone letter of "AAb" is dropped, which leaves two
    // equal "AA" entries that grouping does not merge.
    TResultList list;
    for (const char* entry : {"AaBBcc", "AABbCC", "AaBbcc", "aaBBCc", "AAbbccDdEE", "AA", "AAb"}) {
        list.AddGenotype(entry);
    }
    // A count unlike the others shows that it stays with its entry while the text is rewritten.
    list.SetCountAt(2, 9);
    list.GroupPairs();
    EXPECT_EQ(
        EntriesOf(list),
        (Entries{{"ccAaBB", 1}, {"BbAACC", 1}, {"ccAaBb", 9}, {"aaCcBB", 1}, {"bbccDdAAEE", 1}, {"AA", 1}, {"AA", 1}}));
}

}  // namespace
}  // namespace clutchcast

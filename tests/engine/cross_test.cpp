/*
 * Runs whole crosses from ticked traits and compares the memo text, the parents' labels and the
 * Punnett square with results written out by hand. A selection is first turned into header lines
 * and two genotypes; if anything is ticked, the square and the offspring report follow. A view is
 * passed in and reused, so several tests cross twice into the same view and compare it with a
 * fresh one. What the last cross left behind must not show, except that an empty selection keeps
 * the old square and labels.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/cross/cross.h"
#include "test_support.h"

namespace clutchcast {
namespace {

using namespace test;  // NOLINT(google-build-using-namespace)

using Lines = std::vector<std::string>;

TEST(TraitNames, EachNamePrecededByOneSpace)
{
    EXPECT_EQ(VisualNames({}), "");
    EXPECT_EQ(HetNames({}), "");
    // The traits are given as Caramel, Amel but named in trait order, because a set has no memory
    // of the order it was filled in.
    EXPECT_EQ(VisualNames(Traits({kCaramel, kAmel})), " Amel Caramel");
    EXPECT_EQ(HetNames(Traits({kAnery, kBloodred})), " het. Anery A het. Bloodred");
    EXPECT_EQ(VisualNames(Traits({12})), " Snow");  // sets of combos never occur, but name alike
}

// Header lines and both parents' genotypes; spaces matter.
struct ParentRow {
    std::string name;
    // The four lists of a selection are the female's visual traits, her hets, the male's visual
    // traits and his hets.
    TSelection selection;
    std::string femaleLine;
    std::string maleLine;
    std::string female;
    std::string male;
};

class Parents : public ::testing::TestWithParam<ParentRow> { };

TEST_P(Parents, HeaderLines)
{
    TStringList memo;
    WriteHeaderLines(GetParam().selection, memo);
    EXPECT_EQ(MemoLines(memo), (Lines{GetParam().femaleLine, GetParam().maleLine, "Offspring is predicted :"}));
}

TEST_P(Parents, GenotypesCompletedWithNormalPairs)
{
    // A gene ticked for either parent appears in both genotypes. With Amel and het Caramel on one
    // side and Hypo on the other, the genes are a, f and g: the female is aaFfGG and the male
    // AAFFgg.
    const TParentGenotypes genotypes = ParentGenotypes(GetParam().selection);
    EXPECT_EQ(genotypes.Female, GetParam().female);
    EXPECT_EQ(genotypes.Male, GetParam().male);
}

TEST_P(Parents, CalcCrossWritesHeaderAndLabels)
{
    TCrossView view;
    CalcCross(GetParam().selection, {}, view);
    // Offspring lines follow the header, so the count has only a lower limit; the assertion stops
    // the test before a missing line is read.
    ASSERT_GE(view.Memo.Count(), 3);
    EXPECT_EQ(view.Memo.Strings(0), GetParam().femaleLine);
    EXPECT_EQ(view.Memo.Strings(1), GetParam().maleLine);
    EXPECT_EQ(view.FemaleCaption, "Female " + GetParam().female);
    EXPECT_EQ(view.MaleCaption, "Male " + GetParam().male);
}

INSTANTIATE_TEST_SUITE_P(
    Cross, Parents,
    ::testing::Values(
        ParentRow{"AmelByNormal", Select({kAmel}, {}, {}, {}), "Female is :  Amel ", "Male is   : normal", "aa", "AA"},
        ParentRow{"AmelByHetAmel", Select({kAmel}, {}, {}, {kAmel}), "Female is :  Amel ", "Male is   :   het. Amel",
                  "aa", "Aa"},
        ParentRow{"AmelHetCaramelByHypo", Select({kAmel}, {kCaramel}, {kHypo}, {}), "Female is :  Amel  het. Caramel",
                  "Male is   :  Hypo ", "aaFfGG", "AAFFgg"},
        ParentRow{"HetAmelOnly", Select({}, {kAmel}, {}, {}), "Female is :   het. Amel", "Male is   : normal", "Aa",
                  "AA"},
        ParentRow{"SnowComponents", Select({kAmel, kAnery}, {}, {}, {}), "Female is :  Amel Anery A ",
                  "Male is   : normal", "aabb", "AABB"},
        ParentRow{"OnlyMale", Select({}, {}, {}, {kAmel}), "Female is : normal", "Male is   :   het. Amel", "AA", "Aa"},
        ParentRow{"BothSidesComplete", Select({kHypo}, {kBloodred}, {kAnery}, {kCharcoal, kBloodred}),
                  "Female is :  Hypo  het. Bloodred", "Male is   :  Anery A  het. Charcoal het. Bloodred", "BBCCggIi",
                  "bbCcGGIi"},
        ParentRow{
            "NineVisualByNothing",
            Select({kAmel, kAnery, kCharcoal, kStripe, kMotley, kCaramel, kHypo, kLavender, kBloodred}, {}, {}, {}),
            "Female is :  Amel Anery A Charcoal Stripe Motley Caramel Hypo Lavender Bloodred ", "Male is   : normal",
            "aabbccddeeffgghhii", "AABBCCDDEEFFGGHHII"}),
    RowName{});

TEST(Cross, NothingTickedWritesOnlyTheHeader)
{
    TCrossView view;
    CalcCross({}, {}, view);
    EXPECT_EQ(MemoLines(view.Memo), (Lines{"Female is : normal", "Male is   : normal", "Offspring is predicted :"}));
    // With no trait ticked on either side there is nothing to cross, and the labels keep their
    // bare words.
    EXPECT_FALSE(NeedsCross({}));
    EXPECT_EQ(view.FemaleCaption, "Female");
    EXPECT_EQ(view.MaleCaption, "Male");
    EXPECT_EQ(view.Grid.ColCount(), 5);
    EXPECT_EQ(view.Grid.RowCount(), 5);
    // The revision equals that of an untouched grid, so the cross did not write even a cell that
    // would have looked the same.
    EXPECT_EQ(view.Grid.Revision(), TStringGridStore{}.Revision());
}

TEST(Cross, BothNormalLeavesLabelsAndGridOfTheLastCross)
{
    TCrossView view;
    CalcCross(Select({kAmel}, {}, {}, {kAmel}), {}, view);
    // The square and both counters are kept before the second call, so that a rewrite with equal
    // text would still be noticed.
    const Lines square = GridRows(view.Grid);
    const auto revision = view.Grid.Revision();
    const auto home = view.Grid.HomeRevision();

    CalcCross({}, {}, view);
    // The memo is written anew even though the cross stops after the header; the labels and the
    // square below stay those of Amel by het Amel.
    EXPECT_EQ(MemoLines(view.Memo), (Lines{"Female is : normal", "Male is   : normal", "Offspring is predicted :"}));
    EXPECT_EQ(view.FemaleCaption, "Female aa");
    EXPECT_EQ(view.MaleCaption, "Male Aa");
    EXPECT_EQ(GridRows(view.Grid), square);
    EXPECT_EQ(view.Grid.Revision(), revision);
    EXPECT_EQ(view.Grid.HomeRevision(), home);
}

TEST(Cross, EveryCrossEmptiesTheMemoFirst)
{
    TCrossView view;
    view.Memo.Add("left over");
    CalcCross(Select({}, {kAmel}, {}, {}), {}, view);
    // The second run must replace the first one's lines as well as the text put in by hand. Aa by
    // AA gives half AA and half Aa, hence two lines of 1/2.
    CalcCross(Select({}, {kAmel}, {}, {}), {}, view);
    EXPECT_EQ(MemoLines(view.Memo), (Lines{"Female is :   het. Amel", "Male is   : normal",
                                           "Offspring is predicted :", "1/2 normal ", "1/2  het. Amel"}));
}

TEST(Cross, ShapeAndFixedHeadersAfterACross)
{
    TCrossView view;
    const auto home = view.Grid.HomeRevision();
    CalcCross(Select({kAmel}, {kCaramel}, {kHypo}, {}), {}, view);
    // Three genes, a, f and g, give two to the third, 8 gametes per parent, and one more row and
    // column hold the headers.
    EXPECT_EQ(view.Grid.ColCount(), 9);
    EXPECT_EQ(view.Grid.RowCount(), 9);
    EXPECT_EQ(view.Grid.FixedCols(), 1);
    EXPECT_EQ(view.Grid.FixedRows(), 1);
    EXPECT_GT(view.Grid.HomeRevision(), home);  // the view goes back to its top-left corner
}

TEST(Cross, ShrinkingSquareShowsNoStaleText)
{
    const TSelection large = Select({}, {kAmel, kAnery, kCharcoal}, {}, {kAmel, kAnery, kCharcoal});
    const TSelection small = Select({}, {kAmel}, {kAmel}, {});

    // The small cross in an untouched view is the reference for the one that follows a larger
    // square.
    TCrossView fresh;
    CalcCross(small, Options(true, false, false), fresh);

    TCrossView view;
    CalcCross(large, Options(true, false, false), view);
    // Unless the first square really was larger, the shrinking below would prove nothing.
    ASSERT_EQ(view.Grid.ColCount(), 9);
    ASSERT_EQ(view.Grid.RowCount(), 9);
    const auto home = view.Grid.HomeRevision();

    CalcCross(small, Options(true, false, false), view);
    EXPECT_EQ(view.Grid.ColCount(), 3);
    EXPECT_EQ(view.Grid.RowCount(), 3);
    EXPECT_EQ(view.Grid.FixedCols(), 1);
    EXPECT_EQ(view.Grid.FixedRows(), 1);
    EXPECT_GT(view.Grid.HomeRevision(), home);
    // The female's gametes A and a run across the top and the male's a and a down the side. A
    // gamete that occurs twice keeps both its rows, and a cell puts the row's letter first, giving
    // aA.
    EXPECT_EQ(GridRows(view.Grid), (Lines{"\tA\ta", "a\taA\taa", "a\taA\taa"}));
    EXPECT_EQ(MemoLines(view.Memo), MemoLines(fresh.Memo));
    // Two of the four cells are aA and two are aa, which makes 50 percent each.
    EXPECT_EQ(ReportLines(view.Memo), (Lines{"50.00%   het. Amel", "50.00%   Amel"}));
    EXPECT_EQ(view.FemaleCaption, "Female Aa");
    EXPECT_EQ(view.MaleCaption, "Male aa");
}

TEST(Cross, GrowingAgainRewritesEveryCell)
{
    const TSelection large = Select({}, {kAmel, kAnery, kCharcoal}, {}, {kAmel, kAnery, kCharcoal});
    TCrossView fresh;
    CalcCross(large, {}, fresh);

    TCrossView view;
    // The first square is as large as the last but uses the letters d, g and h. After the small
    // cross between them, any cell left unwritten by the last one would show those letters or be
    // empty.
    CalcCross(Select({kHypo, kLavender, kStripe}, {}, {}, {kHypo, kLavender, kStripe}), {}, view);
    CalcCross(Select({}, {kAmel}, {kAmel}, {}), {}, view);
    CalcCross(large, {}, view);
    EXPECT_EQ(GridRows(view.Grid), GridRows(fresh.Grid));
    EXPECT_EQ(MemoLines(view.Memo), MemoLines(fresh.Memo));
}

}  // namespace
// A view keeps the strings of its last tally for the next one; whatever a
// fold did to them (the phenotype fold merges and moves entries), the next
// calculation must report exactly what a fresh view does.
TEST(Cross, ReusedViewMatchesAFreshOneUnderEveryOption)
{
    const TSelection large = Select({kHypo}, {kAmel, kAnery, kCharcoal}, {kAmel}, {kAnery, kCharcoal, kHypo});
    const TSelection small = Select({}, {kAmel, kAnery}, {kAmel}, {kAnery});
    // This view outlives both loops and collects the leftovers of up to sixteen crosses, while the
    // reference is made new for each.
    TCrossView view;
    for (int options = 0; options < 8; ++options) {
        // The three low bits switch the three options, so 0 to 7 covers all combinations; 5, for
        // example, sets the first and the third.
        const TReportOptions chosen = Options((options & 1) != 0, (options & 2) != 0, (options & 4) != 0);
        // The large cross has four genes and the small one two. Taking them in turn makes the
        // square shrink within a round and grow again at the start of the next.
        for (const TSelection& selection : {large, small}) {
            TCrossView fresh;
            CalcCross(selection, chosen, fresh);
            CalcCross(selection, chosen, view);
            EXPECT_EQ(MemoLines(view.Memo), MemoLines(fresh.Memo)) << "options " << options;
            EXPECT_EQ(GridRows(view.Grid), GridRows(fresh.Grid)) << "options " << options;
        }
    }
}

}  // namespace clutchcast

/*
 * Checks the text of an offspring report from its smallest parts up to its full lines. Tables
 * first fix how a count out of a total becomes a ratio or a percentage, then how a genotype
 * becomes words. The later tests run CalcCross on a selection of parents and compare the offspring
 * lines in the view's memo, so they cover square, tally, grouping, naming and number format
 * together. Spaces in the expected lines are part of the format and must match exactly.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/cross/cross.h"
#include "test_support.h"

namespace clutchcast {
namespace {

using namespace test;  // NOLINT(google-build-using-namespace)

using Lines = std::vector<std::string>;

// --- Number formats ------------------------------------------------------

struct NumberRow {
    std::string name;
    // Cells with this outcome out of total; both number tables share the row type, but each
    // expects its own text.
    std::int32_t count;
    std::int32_t total;
    std::string expected;
};

class RatioNumberTable : public ::testing::TestWithParam<NumberRow> { };

// The number is the N of "1/N", total over count rounded to a whole. Exact halves go to the even
// neighbour: 3/2 gives 2, 5/2 also gives 2, and 7/2 gives 4. The 2 of 5 case tells this apart from
// rounding halves up, which would give 3.
TEST_P(RatioNumberTable, NearestWholeHalfwayToEven)
{
    EXPECT_EQ(RatioNumber(GetParam().count, GetParam().total), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Report, RatioNumberTable,
    ::testing::Values(NumberRow{"All", 16, 16, "1"}, NumberRow{"ThreeQuartersIsOne", 3, 4, "1"},
                      NumberRow{"TwelveOfSixteen", 12, 16, "1"}, NumberRow{"NineOfSixteen", 9, 16, "2"},
                      NumberRow{"ThreeOfSixteen", 3, 16, "5"}, NumberRow{"SixOfSixtyFour", 6, 64, "11"},
                      NumberRow{"OneOfSixtyFour", 1, 64, "64"}, NumberRow{"OneOfAQuarterMillion", 1, 262144, "262144"},
                      NumberRow{"OneAndAHalfToTwo", 2, 3, "2"}, NumberRow{"TwoAndAHalfToTwo", 2, 5, "2"},
                      NumberRow{"ThreeAndAHalfToFour", 2, 7, "4"}),
    RowName{});

class PercentNumberTable : public ::testing::TestWithParam<NumberRow> { };

// Halves go up here, unlike in the ratio: 2 of 64 is exactly 3.125 and reads 3.13. 1 of 16384 is
// about 0.0061 and still shows as 0.01, while 1 of 32768 is about 0.0031 and falls to 0.00.
TEST_P(PercentNumberTable, TwoDecimalsHalfAwayFromZero)
{
    EXPECT_EQ(PercentNumber(GetParam().count, GetParam().total, "."), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Report, PercentNumberTable,
    ::testing::Values(NumberRow{"All", 16, 16, "100.00"}, NumberRow{"Half", 8, 16, "50.00"},
                      NumberRow{"NineOfSixteen", 9, 16, "56.25"}, NumberRow{"HalfwayUp", 2, 64, "3.13"},
                      NumberRow{"OneOfSixtyFour", 1, 64, "1.56"}, NumberRow{"OneOf256", 1, 256, "0.39"},
                      NumberRow{"OneOf1024", 1, 1024, "0.10"}, NumberRow{"JustAboveHalfAHundredth", 1, 16384, "0.01"},
                      NumberRow{"BelowHalfAHundredth", 1, 32768, "0.00"}, NumberRow{"OneOf65536", 1, 65536, "0.00"},
                      NumberRow{"OneOfAQuarterMillion", 1, 262144, "0.00"},
                      NumberRow{"AllOfAQuarterMillion", 262144, 262144, "100.00"}, NumberRow{"OneThird", 1, 3, "33.33"},
                      NumberRow{"TwoThirds", 2, 3, "66.67"}),
    RowName{});

TEST(PercentNumber, DecimalSeparatorIsPassedIn)
{
    EXPECT_EQ(PercentNumber(9, 16, ","), "56,25");
    EXPECT_EQ(PercentNumber(1, 65536, ","), "0,00");
    EXPECT_EQ(PercentNumber(16, 16, ","), "100,00");
}

// --- DescribeGenotype ------------------------------------------------------
// The words alone; a report line's padded form is checked in the whole
// reports below.

struct DescribeRow {
    std::string name;
    std::string genotype;
    std::string expected;
};

class DescribeTable : public ::testing::TestWithParam<DescribeRow> { };

// The text is read two letters at a time. Two small letters name the trait, mixed case gives
// "het." in either order, and two capitals add nothing, so a genotype without any named pair reads
// "normal". Names follow the order of the pairs, and a lone last letter is left out.
TEST_P(DescribeTable, Words)
{
    EXPECT_EQ(DescribeGenotype(GetParam().genotype), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Report, DescribeTable,
    ::testing::Values(DescribeRow{"AllNormal", "AAFF", "normal"}, DescribeRow{"Placeholder", "AA", "normal"},
                      DescribeRow{"Empty", "", "normal"}, DescribeRow{"OneHet", "AaFF", "het. Amel"},
                      DescribeRow{"TwoHets", "AaFf", "het. Amel, het. Caramel"},
                      DescribeRow{"VisualThenHet", "ffAa", "Caramel, het. Amel"},
                      DescribeRow{"RawHetPair", "aA", "het. Amel"}, DescribeRow{"VisualCombo", "mm", "Snow"},
                      DescribeRow{"HetCombo", "Jj", "het. Butter"},
                      DescribeRow{"PairOrderKept", "ppcc", "Ghost, Charcoal"},
                      DescribeRow{"TrailingLetterIgnored", "aaFFb", "Amel"},
                      DescribeRow{"AllNineVisual", "aabbccddeeffgghhii",
                                  "Amel, Anery A, Charcoal, Stripe, Motley, Caramel, "
                                  "Hypo, Lavender, Bloodred"}),
    RowName{});

// --- Whole reports -------------------------------------------------------

Lines Report(const TSelection& selection, const TReportOptions& options)
{
    // A fresh view for each call keeps lines of an earlier cross out of the comparison.
    TCrossView view;
    CalcCross(selection, options, view);
    return ReportLines(view.Memo);
}

// Select takes the female's visual and het traits, then the male's. Both parents are het for two
// traits here, which gives 4 x 4 = 16 cells and nine genotypes.
const TSelection kHetButterBoth = Select({}, {kAmel, kCaramel}, {}, {kAmel, kCaramel});

struct ButterRow {
    std::string name;
    bool percent;
    bool combos;
    bool phenotype;
    Lines expected;
};

class HetButterByHetButter : public ::testing::TestWithParam<ButterRow> { };

TEST_P(HetButterByHetButter, Report)
{
    const ButterRow& row = GetParam();
    TCrossView view;
    CalcCross(kHetButterBoth, Options(row.percent, row.combos, row.phenotype), view);
    // Stops the test before the header lines are read from a memo that is too short.
    ASSERT_GE(view.Memo.Count(), 3);
    // The parents are described by single traits and their hets in all eight option rows; combos
    // and phenotype change the offspring lines alone.
    EXPECT_EQ(view.Memo.Strings(0), "Female is :   het. Amel het. Caramel");
    EXPECT_EQ(view.Memo.Strings(1), "Male is   :   het. Amel het. Caramel");
    EXPECT_EQ(view.Memo.Strings(2), "Offspring is predicted :");
    EXPECT_EQ(ReportLines(view.Memo), row.expected);
}

// Phenotype rows add up the genotypes that look alike. Normal is 1 + 2 + 2 + 4 = 9 of 16, so 16/9
// = 1.78 reads 1/2 and the percentage is 56.25. Amel is 1 + 2 = 3 of 16, which reads 1/5. A normal
// line has one space fewer before its words than the others and one after them.
INSTANTIATE_TEST_SUITE_P(
    Report, HetButterByHetButter,
    ::testing::Values(
        ButterRow{"RatioGenotype",
                  false,
                  false,
                  false,
                  {"1/16 normal ", "1/8  het. Amel", "1/8  het. Caramel", "1/4  het. Amel, het. Caramel", "1/16  Amel",
                   "1/8  Amel, het. Caramel", "1/16  Caramel", "1/8  Caramel, het. Amel", "1/16  Amel, Caramel"}},
        ButterRow{"PercGenotype",
                  true,
                  false,
                  false,
                  {"6.25%  normal ", "12.50%   het. Amel", "12.50%   het. Caramel", "25.00%   het. Amel, het. Caramel",
                   "6.25%   Amel", "12.50%   Amel, het. Caramel", "6.25%   Caramel", "12.50%   Caramel, het. Amel",
                   "6.25%   Amel, Caramel"}},
        ButterRow{"RatioCombos",
                  false,
                  true,
                  false,
                  {"1/16 normal ", "1/8  het. Amel", "1/8  het. Caramel", "1/4  het. Butter", "1/16  Amel",
                   "1/8  Amel, het. Caramel", "1/16  Caramel", "1/8  Caramel, het. Amel", "1/16  Butter"}},
        ButterRow{"PercCombos",
                  true,
                  true,
                  false,
                  {"6.25%  normal ", "12.50%   het. Amel", "12.50%   het. Caramel", "25.00%   het. Butter",
                   "6.25%   Amel", "12.50%   Amel, het. Caramel", "6.25%   Caramel", "12.50%   Caramel, het. Amel",
                   "6.25%   Butter"}},
        ButterRow{
            "RatioPhenotype", false, false, true, {"1/2 normal ", "1/5  Amel", "1/5  Caramel", "1/16  Amel, Caramel"}},
        ButterRow{"PercPhenotype",
                  true,
                  false,
                  true,
                  {"56.25%  normal ", "18.75%   Amel", "18.75%   Caramel", "6.25%   Amel, Caramel"}},
        ButterRow{
            "RatioCombosPhenotype", false, true, true, {"1/2 normal ", "1/5  Amel", "1/5  Caramel", "1/16  Butter"}},
        ButterRow{"PercCombosPhenotype",
                  true,
                  true,
                  true,
                  {"56.25%  normal ", "18.75%   Amel", "18.75%   Caramel", "6.25%   Butter"}}),
    RowName{});

TEST(Report, DecimalCommaChangesOnlyTheSeparator)
{
    EXPECT_EQ(Report(kHetButterBoth, Options(true, false, true, ",")),
              (Lines{"56,25%  normal ", "18,75%   Amel", "18,75%   Caramel", "6,25%   Amel, Caramel"}));
}

TEST(Report, SwitchingFormKeepsEntriesAndWords)
{
    const Lines ratio = Report(kHetButterBoth, Options(false, false, false));
    const Lines percent = Report(kHetButterBoth, Options(true, false, false));
    // The loop below indexes both lists by the length of the first, so unequal lengths must stop
    // here.
    ASSERT_EQ(ratio.size(), percent.size());
    for (std::size_t i = 0; i < ratio.size(); ++i) {
        // The search starts behind "1/" and skips the digits of N; the next line cuts behind the
        // percent sign and one space. Both keep the spaces that are left, so "1/8  het. Amel" and
        // "12.50%   het. Amel" each leave two spaces before the words.
        const std::string ratioWords = ratio[i].substr(ratio[i].find_first_not_of("0123456789", 2));
        const std::string percentWords = percent[i].substr(percent[i].find("% ") + 2);
        EXPECT_EQ(ratioWords, percentWords);
    }
}

TEST(Report, SnowBySnow)
{
    const TSelection snowBoth = Select({kAmel, kAnery}, {}, {kAmel, kAnery}, {});
    EXPECT_EQ(Report(snowBoth, Options(false, true, false)), (Lines{"1/1  Snow"}));
    EXPECT_EQ(Report(snowBoth, Options(true, true, false)), (Lines{"100.00%   Snow"}));
    EXPECT_EQ(Report(snowBoth, Options(false, false, false)), (Lines{"1/1  Amel, Anery A"}));
}

// Each of the four genotypes fills 4 of 16 cells. With phenotype on, the double het has no visual
// trait and becomes the normal line.
TEST(Report, HetSnowBySnow)
{
    const TSelection selection = Select({}, {kAmel, kAnery}, {kAmel, kAnery}, {});
    EXPECT_EQ(Report(selection, Options(false, true, false)),
              (Lines{"1/4  het. Snow", "1/4  Amel, het. Anery A", "1/4  Anery A, het. Amel", "1/4  Snow"}));
    EXPECT_EQ(Report(selection, Options(false, true, true)),
              (Lines{"1/4 normal ", "1/4  Amel", "1/4  Anery A", "1/4  Snow"}));
}

// Normal is 3 of 4 cells, and 4/3 rounds to 1. Ratio lines are rounded one by one and need not add
// up to a whole; the percentages show the real share.
TEST(Report, HetAmelByHetAmelPhenotypeShowsThreeQuartersAsOneInOne)
{
    const TSelection selection = Select({}, {kAmel}, {}, {kAmel});
    EXPECT_EQ(Report(selection, Options(false, false, true)), (Lines{"1/1 normal ", "1/4  Amel"}));
    EXPECT_EQ(Report(selection, Options(true, false, true)), (Lines{"75.00%  normal ", "25.00%   Amel"}));
}

TEST(Report, HetAmelByNormalPhenotypeIsOneNormalLine)
{
    EXPECT_EQ(Report(Select({}, {kAmel}, {}, {}), Options(false, false, true)), (Lines{"1/1 normal "}));
}

TEST(Report, HetStripeByHetStripePhenotype)
{
    EXPECT_EQ(Report(Select({}, {kStripe}, {}, {kStripe}), Options(false, false, true)),
              (Lines{"1/1 normal ", "1/4  Stripe"}));
}

// The two normal-looking genotypes stand first and third in the full list, with an Amel one
// between them, so comparing neighbours alone would leave two normal lines. Their counts 2 + 4 = 6
// of 16 give 16/6 = 2.67, read as 1/3, on the line of the earlier one.
TEST(Report, PhenotypeMergesNonNeighbours)
{
    const TSelection selection = Select({kAmel}, {kAnery}, {}, {kAmel, kAnery});
    EXPECT_EQ(Report(selection, Options(false, false, false)),
              (Lines{"1/8  het. Amel", "1/8  Amel", "1/4  het. Amel, het. Anery A", "1/4  Amel, het. Anery A",
                     "1/8  Anery A, het. Amel", "1/8  Amel, Anery A"}));
    EXPECT_EQ(Report(selection, Options(false, false, true)),
              (Lines{"1/3 normal ", "1/3  Amel", "1/8  Anery A", "1/8  Amel, Anery A"}));
    EXPECT_EQ(Report(selection, Options(true, false, true)),
              (Lines{"37.50%  normal ", "37.50%   Amel", "12.50%   Anery A", "12.50%   Amel, Anery A"}));
}

TEST(Report, HalfwayPercentagesRoundUp)
{
    // Three hets on each side: 64 cells; a count of 2 is 3.125 %, of 1 is 1.5625 %.
    const TSelection selection = Select({}, {kAmel, kAnery, kCharcoal}, {}, {kAmel, kAnery, kCharcoal});
    const Lines percent = Report(selection, Options(true, false, false));
    const Lines ratio = Report(selection, Options(false, false, false));
    // Three genotypes per trait, so 3 x 3 x 3 lines.
    ASSERT_EQ(percent.size(), 27U);
    EXPECT_EQ(percent[0], "1.56%  normal ");
    EXPECT_EQ(percent[1], "3.13%   het. Amel");
    EXPECT_EQ(ratio[0], "1/64 normal ");
    EXPECT_EQ(ratio[1], "1/32  het. Amel");
}

TEST(Report, BelowHalfAHundredthIsZero)
{
    // Eight hets on each side: 65536 cells, the all-normal offspring in one.
    const TSelection selection = Select({}, {kAmel, kAnery, kCharcoal, kStripe, kMotley, kCaramel, kHypo, kLavender},
                                        {}, {kAmel, kAnery, kCharcoal, kStripe, kMotley, kCaramel, kHypo, kLavender});
    const Lines percent = Report(selection, Options(true, false, false));
    // 3 to the power of 8 genotypes. A line whose share rounds to 0.00 is still listed.
    ASSERT_EQ(percent.size(), 6561U);
    EXPECT_EQ(percent[0], "0.00%  normal ");
    EXPECT_EQ(percent[1], "0.00%   het. Amel");  // 2 of 65536
}

}  // namespace
}  // namespace clutchcast

// The odds of a pairing from first principles: single-gene Mendelian cases,
// exact totals, the Punnett tally of the report, and the clutch chance
// against a direct average over the parents' true genotypes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <ostream>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/cross/cross.h"
#include "engine/cross/result_list.h"
#include "engine/odds/odds.h"
#include "test_support.h"

namespace clutchcast {

// Checks the odds engine from three sides: tables of small crosses with known fractions, the
// Punnett tally of the same selection, and a direct sum over the parents' true genotypes. A case
// usually starts as one box per gene and parent, which is turned into the selection and het
// certainties that CalcOdds takes. Chances are compared as exact fractions, while clutch chances
// are floating point and mostly compared within a tolerance. A shared check holds the listing to
// its order, its total of 1 and its distinct names. The PrintTo overloads let GoogleTest show
// readable values when a comparison fails.
void PrintTo(const TFraction& fraction, std::ostream* out)
{
    *out << fraction.Text();
}

namespace {

using namespace test;  // NOLINT(google-build-using-namespace)

// One parent's box for one gene, as the keeper fills it in.
enum class Box { Normal, Visual, Het, Het66, Het50 };

// The empty braces value-initialise the arrays, so a gene that a case leaves out holds the first
// enumerator, Normal. Putting another enumerator first in Box would silently change such cases.
struct Parents {
    std::array<Box, kGeneCount> female{};
    std::array<Box, kGeneCount> male{};
};

// Builds both parents from the boxes that differ from Normal. A gene index outside the array
// throws through at(), and a gene listed twice for one parent keeps its last box.
Parents Pair(std::initializer_list<std::pair<unsigned, Box>> female,
             std::initializer_list<std::pair<unsigned, Box>> male)
{
    Parents parents;
    for (const auto& [gene, box] : female) {
        parents.female.at(gene) = box;
    }
    for (const auto& [gene, box] : male) {
        parents.male.at(gene) = box;
    }
    return parents;
}

// The two halves stay separate because the tally comparison hands only the selection to NeedsCross
// and CalcCross, while CalcOdds also takes the certainties.
struct Request {
    TSelection selection;
    THetCertainties certainties;
};

Request RequestOf(const Parents& parents)
{
    Request request;
    // One lambda serves both parents; the caller passes the sets and chances of one sex, so the
    // two calls below must not mix Female and Male members.
    const auto fill = [](const std::array<Box, kGeneCount>& boxes, TTraitSet& visual, TTraitSet& het,
                         THetChances& certainty) {
        for (unsigned g = 0; g < kGeneCount; ++g) {
            switch (boxes.at(g)) {
            case Box::Normal:
                break;
            case Box::Visual:
                visual.Include(g);
                break;
            // A plain het leaves its certainty at the default, which has to count as sure:
            // HetByHet expects 1/4 Amel, that is 1/2 x 1/2 with no further factor.
            case Box::Het:
                het.Include(g);
                break;
            case Box::Het66:
                het.Include(g);
                certainty.at(g) = CertaintyChance(THetCertainty::TwoThirds);
                break;
            case Box::Het50:
                het.Include(g);
                certainty.at(g) = CertaintyChance(THetCertainty::Half);
                break;
            }
        }
    };
    fill(parents.female, request.selection.FemaleVisual, request.selection.FemaleHet, request.certainties.Female);
    fill(parents.male, request.selection.MaleVisual, request.selection.MaleHet, request.certainties.Male);
    return request;
}

TOddsResult OddsOf(const Parents& parents, int clutch = kDefaultClutch)
{
    const Request request = RequestOf(parents);
    return CalcOdds(request.selection, request.certainties, clutch);
}

// Lists the members in ascending index order. The ordering check relies on this, since comparing
// two such vectors decides a tie at the first index that differs.
std::vector<unsigned> Members(TTraitSet set)
{
    std::vector<unsigned> members;
    for (unsigned g = 0; g < kTraitCount; ++g) {
        if (set.Contains(g)) {
            members.push_back(g);
        }
    }
    return members;
}

// The order of the list and its totals, stated independently of the engine.
void ExpectWellFormed(const TOddsResult& odds)
{
    // The sum is kept in exact fractions, so it can be compared with 1 at the end without a
    // tolerance, even over hundreds of looks.
    TFraction total;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < odds.Phenotypes.size(); ++i) {
        const TPhenotypeOdds& look = odds.Phenotypes[i];
        total += look.Chance;
        names.push_back(look.Looks);
        // A look that cannot occur has to be absent from the list, not listed with a chance of
        // zero.
        EXPECT_GT(look.Chance, TFraction(0)) << look.Looks;
        EXPECT_DOUBLE_EQ(look.Expected, odds.Clutch * look.Chance.ToDouble()) << look.Looks;
        for (std::size_t h = 0; h < look.Hets.size(); ++h) {
            // A gene the look shows cannot also be a possible het. The next check wants strictly
            // rising gene indices, which also rules out the same gene twice.
            EXPECT_FALSE(look.Shows.Contains(static_cast<unsigned>(look.Hets[h].Gene))) << look.Looks;
            EXPECT_TRUE(h == 0 || look.Hets[h - 1].Gene < look.Hets[h].Gene) << look.Looks;
        }
        if (i > 0) {
            const TPhenotypeOdds& before = odds.Phenotypes[i - 1];
            // Subtracting from zero puts the larger chance first. Ties go to the look with fewer
            // shown traits, then to the lower trait indices, so at 1/8 each "Amel, Stripe" comes
            // before "Amel, Motley".
            const auto key = [](const TPhenotypeOdds& p) {
                const std::vector<unsigned> shown = Members(p.Shows);
                return std::make_tuple(TFraction(0) - p.Chance, shown.size(), shown);
            };
            // The comparison is strict, so two neighbours with the same chance and the same shown
            // traits fail as well.
            EXPECT_LT(key(before), key(look)) << before.Looks << " before " << look.Looks;
        }
    }
    EXPECT_EQ(total, TFraction(1));
    // Sorting brings equal names together, because adjacent_find sees only neighbouring
    // duplicates.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "two looks share a name";
}

// --- Single genes and small folds ----------------------------------------

struct Look {
    std::string looks;
    std::string chance;
    std::string hets;
    // Compares the three texts member by member, which lets a whole list of looks be checked with
    // one EXPECT_EQ.
    bool operator==(const Look&) const = default;
};

void PrintTo(const Look& look, std::ostream* out)
{
    *out << '{' << look.looks << ", " << look.chance << ", " << look.hets << '}';
}

// The expected looks stand in the order the engine must list them, since the test compares the
// vectors element by element.
struct MendelRow {
    std::string name;
    Parents parents;
    std::vector<Look> expected;
};

void PrintTo(const MendelRow& row, std::ostream* out)
{
    *out << row.name;
}

class OddsMendel : public ::testing::TestWithParam<MendelRow> { };

TEST_P(OddsMendel, LooksChancesAndPossibleHets)
{
    // The expected texts pin down names, fractions and possible hets for the row; ExpectWellFormed
    // then adds the rules that hold whatever the cross.
    const TOddsResult odds = OddsOf(GetParam().parents);
    std::vector<Look> actual;
    actual.reserve(odds.Phenotypes.size());
    for (const TPhenotypeOdds& look : odds.Phenotypes) {
        actual.push_back({look.Looks, look.Chance.Text(), PossibleHetsText(look.Hets, ".")});
    }
    EXPECT_EQ(actual, GetParam().expected);
    ExpectWellFormed(odds);
}

// In TwoThirdsByHet the female passes the allele with 2/3 x 1/2 = 1/3 and the male with 1/2, so
// Amel is 1/6 and normal 5/6. A baby is het with 1/3 + 1/2 - 2 x 1/6 = 1/2, and among the
// normal-looking ones that is (1/2) / (5/6) = 60%. When that share is 1, as in HetByVisual, the
// text drops the percentage.
INSTANTIATE_TEST_SUITE_P(
    Odds, OddsMendel,
    ::testing::Values(
        MendelRow{"HetByHet",
                  Pair({{kAmel, Box::Het}}, {{kAmel, Box::Het}}),
                  {{"normal", "3/4", "66.67% het Amel"}, {"Amel", "1/4", ""}}},
        MendelRow{"HetByVisualTieFewerGenesFirst",
                  Pair({{kAmel, Box::Het}}, {{kAmel, Box::Visual}}),
                  {{"normal", "1/2", "het Amel"}, {"Amel", "1/2", ""}}},
        MendelRow{"TwoThirdsByHet",
                  Pair({{kAmel, Box::Het66}}, {{kAmel, Box::Het}}),
                  {{"normal", "5/6", "60.00% het Amel"}, {"Amel", "1/6", ""}}},
        MendelRow{"HalfByHalf",
                  Pair({{kAmel, Box::Het50}}, {{kAmel, Box::Het50}}),
                  {{"normal", "15/16", "40.00% het Amel"}, {"Amel", "1/16", ""}}},
        MendelRow{"TwoThirdsByTwoThirds",
                  Pair({{kHypo, Box::Het66}}, {{kHypo, Box::Het66}}),
                  {{"normal", "8/9", "50.00% het Hypo"}, {"Hypo", "1/9", ""}}},
        MendelRow{"HalfByVisual",
                  Pair({{kAmel, Box::Het50}}, {{kAmel, Box::Visual}}),
                  {{"normal", "3/4", "het Amel"}, {"Amel", "1/4", ""}}},
        MendelRow{"HetByNormal", Pair({{kAmel, Box::Het}}, {}), {{"normal", "1", "50.00% het Amel"}}},
        MendelRow{"TwoThirdsByNormal", Pair({}, {{kStripe, Box::Het66}}), {{"normal", "1", "33.33% het Stripe"}}},
        MendelRow{"VisualByNormal", Pair({{kAmel, Box::Visual}}, {}), {{"normal", "1", "het Amel"}}},
        MendelRow{"VisualByVisual", Pair({{kAmel, Box::Visual}}, {{kAmel, Box::Visual}}), {{"Amel", "1", ""}}},
        MendelRow{"NothingTicked", Pair({}, {}), {{"normal", "1", ""}}},
        MendelRow{"HetSnowByHetSnow",
                  Pair({{kAmel, Box::Het}, {kAnery, Box::Het}}, {{kAmel, Box::Het}, {kAnery, Box::Het}}),
                  {{"normal", "9/16", "66.67% het Amel, 66.67% het Anery A"},
                   {"Amel", "3/16", "66.67% het Anery A"},
                   {"Anery A", "3/16", "66.67% het Amel"},
                   {"Snow", "1/16", ""}}},
        MendelRow{"ComboFoldsBesideAPlainGene",
                  Pair({{kAmel, Box::Visual}, {kCaramel, Box::Visual}, {kHypo, Box::Het}},
                       {{kAmel, Box::Visual}, {kCaramel, Box::Visual}, {kHypo, Box::Het}}),
                  {{"Butter", "3/4", "66.67% het Hypo"}, {"Butter, Hypo", "1/4", ""}}},
        MendelRow{"EqualChancesByTraitIndex",
                  Pair({{kMotley, Box::Visual}, {kStripe, Box::Visual}, {kAmel, Box::Visual}},
                       {{kMotley, Box::Het}, {kStripe, Box::Het}, {kAmel, Box::Het}}),
                  {{"normal", "1/8", "het Amel, het Stripe, het Motley"},
                   {"Amel", "1/8", "het Stripe, het Motley"},
                   {"Stripe", "1/8", "het Amel, het Motley"},
                   {"Motley", "1/8", "het Amel, het Stripe"},
                   {"Amel, Stripe", "1/8", "het Motley"},
                   {"Amel, Motley", "1/8", "het Stripe"},
                   {"Stripe, Motley", "1/8", "het Amel"},
                   {"Amel, Stripe, Motley", "1/8", ""}}}),
    RowName{});

TEST(OddsText, PercentagesUseTheGivenSeparator)
{
    // Hypo is visual in the female and absent in the male, so each baby is a sure het and no look
    // shows it. That leaves two looks split by Amel alone, 5/6 and 1/6.
    const TOddsResult odds = OddsOf(Pair({{kAmel, Box::Het66}, {kHypo, Box::Visual}}, {{kAmel, Box::Het}}));
    ASSERT_EQ(odds.Phenotypes.size(), 2U);
    EXPECT_EQ(PossibleHetsText(odds.Phenotypes[0].Hets, ","), "60,00% het Amel, het Hypo");
    EXPECT_EQ(PercentText(odds.Phenotypes[0].Chance, ","), "83,33");
    EXPECT_EQ(PercentText(TFraction(1, 7), "."), "14.29");
    // A fraction above 1 is no probability and must throw instead of printing as 150.00.
    EXPECT_THROW((void)PercentText(TFraction(3, 2), "."), std::invalid_argument);
}

// A look that can occur never reads as impossible, one that may fail to occur
// never as sure; the bounds sit where the exact rounding would reach them.
TEST(OddsText, PercentagesNeverRoundToImpossibleOrSure)
{
    EXPECT_EQ(PercentText(TFraction(3, 262144), "."), "<0.01");
    // 1/20001 is about 0.0049998 %, just under the halfway point of 0.005 %, so it would round to
    // 0.00 and gets the bound instead.
    EXPECT_EQ(PercentText(TFraction(1, 20001), ","), "<0,01");
    EXPECT_EQ(PercentText(TFraction(1, 20000), "."), "0.01");  // 0.005 % rounds up
    EXPECT_EQ(PercentText(TFraction(0), "."), "0.00");
    EXPECT_EQ(PercentText(TFraction(19999, 20000), "."), ">99.99");  // 99.995 % would round to 100.00
    EXPECT_EQ(PercentText(TFraction(39997, 40000), "."), "99.99");   // 99.9925 %
    EXPECT_EQ(PercentText(TFraction(1), "."), "100.00");
}

// The clutch numbers: never a rounded certainty for a look that may fail to
// appear, never a rounded zero for one that may appear.
TEST(OddsText, ClutchNumbers)
{
    TPhenotypeOdds look;
    look.Chance = TFraction(3, 4);
    // Fifteen eggs at 3/4 give 15 x 3/4 = 11.25 expected. The chance of at least one is 1 -
    // (1/4)^15, short of 1 by about 9.3e-10, which two decimals would show as 100.00.
    look.Expected = 11.25;
    look.AtLeastOne = 0.99999999906;
    EXPECT_EQ(ExpectedText(look, ","), "11,25");
    // Certainty is passed in from the exact fraction because a double can round to 1.0 for a look
    // that may still fail to appear.
    EXPECT_EQ(AtLeastOneText(look.AtLeastOne, look.Chance.IsOne(), ","), ">99,99");
    look.AtLeastOne = 0.9666;
    EXPECT_EQ(AtLeastOneText(look.AtLeastOne, look.Chance.IsOne(), "."), "96.66");
    look.Chance = TFraction(1, 1000000);
    look.AtLeastOne = 0.000015;
    EXPECT_EQ(AtLeastOneText(look.AtLeastOne, look.Chance.IsOne(), "."), "<0.01");
    look.Chance = 1;
    look.AtLeastOne = 1.0;
    EXPECT_EQ(AtLeastOneText(look.AtLeastOne, look.Chance.IsOne(), "."), "100.00");
}

TEST(OddsInput, RejectsWhatNoBoxCanSay)
{
    // The clutch size runs from 1 to kMaxClutch inclusive: both neighbours outside that range
    // throw, and the upper limit itself is accepted.
    EXPECT_THROW((void)OddsOf(Pair({{kAmel, Box::Het}}, {}), 0), std::out_of_range);
    EXPECT_THROW((void)OddsOf(Pair({{kAmel, Box::Het}}, {}), kMaxClutch + 1), std::out_of_range);
    EXPECT_NO_THROW((void)OddsOf(Pair({{kAmel, Box::Het}}, {}), kMaxClutch));
    TSelection snow;
    // Index 12 lies beyond the nine single genes, 0 to 8, so it cannot stand as a parent's visual
    // gene and the request is refused.
    snow.FemaleVisual.Include(12);
    EXPECT_THROW((void)CalcOdds(snow, {}), std::invalid_argument);
}

TEST(OddsInput, AGeneInBothSetsOfAParentCountsAsVisual)
{
    TSelection selection;
    selection.FemaleVisual.Include(kAmel);
    selection.FemaleHet.Include(kAmel);
    selection.MaleVisual.Include(kAmel);
    THetCertainties certainties;
    // This chance must have no effect, because the female is also visual for the gene. Read as a
    // 50% het she would give Amel only 1/2 x 1/2 = 1/4 of the time, not always.
    certainties.Female[kAmel] = CertaintyChance(THetCertainty::Half);
    const TOddsResult odds = CalcOdds(selection, certainties);
    ASSERT_EQ(odds.Phenotypes.size(), 1U);
    EXPECT_EQ(odds.Phenotypes[0].Looks, "Amel");
    EXPECT_EQ(odds.Phenotypes[0].AtLeastOne, 1.0);
}

// A chance reckoned from a family, not one of the keeper's labels: a 3/5 het
// female by a het male gives visual babies with 3/5 x 1/2 x 1/2 and a
// normal-looking baby carries with (3/10 + 1/2 - 2 x 3/20) / (17/20).
TEST(OddsInput, AnyExactChanceOfAHet)
{
    TSelection selection;
    selection.FemaleHet.Include(kAmel);
    selection.MaleHet.Include(kAmel);
    THetCertainties certainties;
    certainties.Female[kAmel] = TFraction(3, 5);
    const TOddsResult odds = CalcOdds(selection, certainties);
    ASSERT_EQ(odds.Phenotypes.size(), 2U);
    EXPECT_EQ(odds.Phenotypes[0].Chance, TFraction(17, 20));
    ASSERT_EQ(odds.Phenotypes[0].Hets.size(), 1U);
    // The numerator is 3/10 + 1/2 - 3/10 = 1/2, and (1/2) / (17/20) = 10/17. The male's certainty
    // is left at its default and counts as a sure het.
    EXPECT_EQ(odds.Phenotypes[0].Hets[0].Chance, TFraction(10, 17));
    EXPECT_EQ(odds.Phenotypes[1].Chance, TFraction(3, 20));
}

TEST(OddsInput, AHetChanceBeyondZeroToOneIsRefused)
{
    TSelection selection;
    selection.MaleHet.Include(kHypo);
    // One value above 1 and one below 0, so both ends of the range are checked.
    for (const TFraction& chance : {TFraction(3, 2), TFraction(-1, 3)}) {
        THetCertainties certainties;
        certainties.Male[kHypo] = chance;
        EXPECT_THROW((void)CalcOdds(selection, certainties), std::invalid_argument) << chance.Text();
    }
    // Read only for a het gene: any value elsewhere is ignored.
    THetCertainties certainties;
    certainties.Male[kAmel] = TFraction(7);
    EXPECT_NO_THROW((void)CalcOdds(selection, certainties));
}

// --- Agreement with the Punnett tally -------------------------------------

// With every het certain, each look's chance is its share of the square in
// the report folded with "Combo's" and "Phenotype", under the same name.
void ExpectAgreesWithTally(const Parents& parents)
{
    const Request request = RequestOf(parents);
    // A selection that NeedsCross turns down has no tally to compare with, so it passes here
    // without any check.
    if (!NeedsCross(request.selection)) {
        return;
    }
    TCrossView view;
    CalcCross(request.selection, Options(true, true, true), view);
    // A multiset ignores the order of the lines but keeps repeats, so a line missing or printed
    // twice still shows up as a difference.
    std::multiset<std::string> reportLines;
    for (const std::string& line : ReportLines(view.Memo)) {
        reportLines.insert(line);
    }
    TResultList tally;
    tally.TallyCross(view.Grid);
    tally.GroupPairs();
    tally.FoldCombos();
    tally.FoldToPhenotype();
    std::map<std::string, TFraction> shares;
    for (int i = 0; i < tally.Count(); ++i) {
        // The share of squares is an exact fraction and needs no tolerance. If two rows came out
        // under one name, the later would overwrite the earlier and the comparison with the odds
        // would fail.
        shares[DescribeGenotype(tally.Strings(i))] = TFraction(tally.CountAt(i), tally.TotalCount());
    }

    const TOddsResult odds = CalcOdds(request.selection, request.certainties);
    std::map<std::string, TFraction> chances;
    std::multiset<std::string> oddsLines;
    for (const TPhenotypeOdds& look : odds.Phenotypes) {
        chances[look.Looks] = look.Chance;
        // Rebuilds the report's line layout to the character: normal has one leading and one
        // trailing space, other looks have two leading spaces, as in "25.00%   Amel".
        oddsLines.insert(PercentText(look.Chance, ".") + "% " +
                         (look.Looks == "normal" ? std::string(" normal ") : "  " + look.Looks));
    }
    EXPECT_EQ(chances, shares);
    EXPECT_EQ(oddsLines, reportLines);
}

// The 66% and 50% boxes are left out because the tally gets only the selection, where such a
// parent looks like a sure het.
constexpr std::array<Box, 3> kCertainBoxes = {Box::Normal, Box::Visual, Box::Het};

TEST(OddsAgreeWithTally, EveryOneGeneSelection)
{
    for (unsigned g = 0; g < kGeneCount; ++g) {
        for (const Box f : kCertainBoxes) {
            for (const Box m : kCertainBoxes) {
                SCOPED_TRACE("gene " + std::to_string(g));
                ExpectAgreesWithTally(Pair({{g, f}}, {{g, m}}));
            }
        }
    }
}

TEST(OddsAgreeWithTally, EveryTwoGeneSelection)
{
    // Starting g2 above g1 takes each unordered pair once: 36 pairs with 81 box combinations make
    // 2916 selections.
    for (unsigned g1 = 0; g1 < kGeneCount; ++g1) {
        for (unsigned g2 = g1 + 1; g2 < kGeneCount; ++g2) {
            for (const Box f1 : kCertainBoxes) {
                for (const Box m1 : kCertainBoxes) {
                    for (const Box f2 : kCertainBoxes) {
                        for (const Box m2 : kCertainBoxes) {
                            SCOPED_TRACE("genes " + std::to_string(g1) + ", " + std::to_string(g2));
                            ExpectAgreesWithTally(Pair({{g1, f1}, {g2, f2}}, {{g1, m1}, {g2, m2}}));
                        }
                    }
                }
            }
        }
    }
}

// Up to seven genes, so the square stays at most 128 x 128.
TEST(OddsAgreeWithTally, SeededSampleOfLargerSelections)
{
    // The fixed seed repeats the same rounds on a given standard library. The results of shuffle
    // and uniform_int_distribution are not fixed by the standard, so another library may draw
    // other selections.
    std::mt19937 random(20240601U);
    for (int round = 0; round < 40; ++round) {
        // Shuffling the indices and taking the first few gives distinct genes. A gene can still
        // draw Normal for both parents, so count is only an upper limit on the genes involved.
        std::vector<unsigned> genes = {0, 1, 2, 3, 4, 5, 6, 7, 8};
        std::shuffle(genes.begin(), genes.end(), random);
        const auto count = static_cast<std::size_t>(std::uniform_int_distribution<int>(3, 7)(random));
        Parents parents;
        std::uniform_int_distribution<int> box(0, 2);
        for (std::size_t i = 0; i < count; ++i) {
            parents.female.at(genes[i]) = kCertainBoxes.at(static_cast<std::size_t>(box(random)));
            parents.male.at(genes[i]) = kCertainBoxes.at(static_cast<std::size_t>(box(random)));
        }
        SCOPED_TRACE("round " + std::to_string(round));
        ExpectAgreesWithTally(parents);
    }
}

// --- The clutch -----------------------------------------------------------

TEST(OddsClutch, PossibleHetParentIsOneAnimalForTheWholeClutch)
{
    const TOddsResult odds = OddsOf(Pair({{kAmel, Box::Het66}}, {{kAmel, Box::Het}}), 10);
    ASSERT_EQ(odds.Phenotypes.size(), 2U);
    const TPhenotypeOdds& amel = odds.Phenotypes[1];
    ASSERT_EQ(amel.Looks, "Amel");
    EXPECT_EQ(amel.Chance, TFraction(1, 6));
    // With 2/3 the female carries and each egg misses Amel with 3/4; otherwise no egg can be Amel.
    // Treating the ten eggs as independent at 1/6 would give 1 - (5/6)^10, the 83.8 % that is
    // wrong here.
    const double expected = 2.0 / 3.0 * (1.0 - std::pow(0.75, 10));  // 62.9 %, not 83.8 %
    EXPECT_NEAR(amel.AtLeastOne, expected, 1e-15);
    // The expected number is unaffected by eggs sharing a parent, since expectations add up
    // regardless of dependence: 10 x 1/6.
    EXPECT_NEAR(amel.Expected, 10.0 / 6.0, 1e-15);
}

// The direct average over every true genotype of both parents: each
// possible-het box is a carrier or not, and given that, a baby's chance of
// each look follows from the alleles alone.
struct Reckoned {
    TFraction chance;
    long double atLeastOne = 0;
};

// Walks each carrier pattern of the uncertain boxes and, within it, each set of shown genes, keyed
// by a bit per gene index to match Shows.Bits(). The work grows as 2^uncertain x 2^genes; nine
// genes uncertain in both parents would mean 2^18 x 2^9 inner rounds.
std::map<std::uint16_t, Reckoned> ReckonDirectly(const Parents& parents, int clutch)
{
    struct Uncertain {
        bool female;
        unsigned gene;
        TFraction carries;
    };
    std::vector<Uncertain> uncertain;
    std::vector<unsigned> genes;
    for (unsigned g = 0; g < kGeneCount; ++g) {
        for (const bool female : {true, false}) {
            const Box box = female ? parents.female.at(g) : parents.male.at(g);
            if (box == Box::Het66 || box == Box::Het50) {
                uncertain.push_back({female, g, box == Box::Het66 ? TFraction(2, 3) : TFraction(1, 2)});
            }
        }
        // A gene normal in both parents can never show, so leaving it out halves the inner loop
        // without losing a look.
        if (parents.female.at(g) != Box::Normal || parents.male.at(g) != Box::Normal) {
            genes.push_back(g);
        }
    }
    std::map<std::uint16_t, Reckoned> looks;
    // Bit u of the mask says whether uncertain box u is a carrier. With no uncertain box the loop
    // runs once with weight 1.
    for (unsigned carriers = 0; carriers < (1U << uncertain.size()); ++carriers) {
        TFraction weight = 1;
        std::array<TFraction, kGeneCount> qf{};
        std::array<TFraction, kGeneCount> qm{};
        for (const unsigned g : genes) {
            // Gives the chance that a parent hands on the allele. The uncertain boxes get 0 here
            // as a placeholder, which the loop below replaces with 1/2 or 0, so that loop has to
            // come second.
            const auto pass = [](Box box) {
                return box == Box::Visual ? TFraction(1) : box == Box::Het ? TFraction(1, 2) : TFraction(0);
            };
            qf.at(g) = pass(parents.female.at(g));
            qm.at(g) = pass(parents.male.at(g));
        }
        for (std::size_t u = 0; u < uncertain.size(); ++u) {
            const bool carries = ((carriers >> u) & 1U) != 0U;
            // The weight is the probability of this carrier pattern. In BothUncertain, both
            // parents carry with 2/3 x 1/2 = 1/3.
            weight *= carries ? uncertain[u].carries : TFraction(1) - uncertain[u].carries;
            (uncertain[u].female ? qf : qm).at(uncertain[u].gene) = carries ? TFraction(1, 2) : TFraction(0);
        }
        for (unsigned shown = 0; shown < (1U << genes.size()); ++shown) {
            TFraction p = 1;
            std::uint16_t bits = 0;
            for (std::size_t i = 0; i < genes.size(); ++i) {
                const unsigned g = genes[i];
                const TFraction visual = qf.at(g) * qm.at(g);
                if (((shown >> i) & 1U) != 0U) {
                    p *= visual;
                    bits = static_cast<std::uint16_t>(bits | (1U << g));
                } else {
                    p *= TFraction(1) - visual;
                }
            }
            // Skipping must come before the map access below, because operator[] would create an
            // entry for an impossible look and upset the comparison of list sizes.
            if (weight.IsZero() || p.IsZero()) {
                continue;
            }
            Reckoned& look = looks[bits];
            look.chance += weight * p;
            const long double q = p.ToDouble();
            const long double w = weight.ToDouble();
            // Eggs are independent only once the parents' genotypes are fixed, so the power is
            // taken inside each pattern and then averaged. Averaging q first would give the figure
            // for unrelated eggs.
            look.atLeastOne += w * (1.0L - std::pow(1.0L - q, clutch));
        }
    }
    return looks;
}

void ExpectClutchAsReckoned(const Parents& parents, int clutch)
{
    const std::map<std::uint16_t, Reckoned> reckoned = ReckonDirectly(parents, clutch);
    const TOddsResult odds = OddsOf(parents, clutch);
    ExpectWellFormed(odds);
    // Equal sizes together with a successful lookup for each listed look and the distinct names
    // show that neither side has a look the other lacks.
    ASSERT_EQ(odds.Phenotypes.size(), reckoned.size());
    for (const TPhenotypeOdds& look : odds.Phenotypes) {
        SCOPED_TRACE(look.Looks);
        const auto found = reckoned.find(look.Shows.Bits());
        ASSERT_NE(found, reckoned.end());
        EXPECT_EQ(look.Chance, found->second.chance);
        const auto expected = static_cast<double>(found->second.atLeastOne);
        // The tolerance scales with the value, so a rare look is held to the same relative
        // precision as a likely one.
        EXPECT_NEAR(look.AtLeastOne, expected, 1e-12 * expected);
    }
}

struct ClutchRow {
    std::string name;
    Parents parents;
    int clutch;
};

void PrintTo(const ClutchRow& row, std::ostream* out)
{
    *out << row.name;
}

class OddsClutchReckoned : public ::testing::TestWithParam<ClutchRow> { };

TEST_P(OddsClutchReckoned, AveragesOverTheParentsTrueGenotypes)
{
    ExpectClutchAsReckoned(GetParam().parents, GetParam().clutch);
}

// OneEggIsTheChance and TwoThirdsByHet share parents and differ only in clutch size, 1 against 10.
// CertainHetsOnly has a single carrier pattern, so its eggs are truly independent, while
// FourGenesMixed has six uncertain boxes and thus 64 patterns.
INSTANTIATE_TEST_SUITE_P(
    Odds, OddsClutchReckoned,
    ::testing::Values(
        ClutchRow{"OneEggIsTheChance", Pair({{kAmel, Box::Het66}}, {{kAmel, Box::Het}}), 1},
        ClutchRow{"TwoThirdsByHet", Pair({{kAmel, Box::Het66}}, {{kAmel, Box::Het}}), 10},
        ClutchRow{"BothUncertain", Pair({{kAmel, Box::Het66}}, {{kAmel, Box::Het50}}), 15},
        ClutchRow{"CertainHetsOnly",
                  Pair({{kAmel, Box::Het}, {kAnery, Box::Visual}}, {{kAmel, Box::Het}, {kAnery, Box::Het}}), 15},
        ClutchRow{"UncertainUnshownGene",
                  Pair({{kAmel, Box::Visual}, {kHypo, Box::Het66}}, {{kAmel, Box::Het}, {kHypo, Box::Het66}}), 20},
        ClutchRow{"NearlyCertainAtOneHundred",
                  Pair({{kAmel, Box::Het66}, {kCaramel, Box::Het}}, {{kAmel, Box::Het}, {kCaramel, Box::Visual}}), 100},
        ClutchRow{"FourGenesMixed",
                  Pair({{kAmel, Box::Het66}, {kAnery, Box::Het50}, {kStripe, Box::Visual}, {kBloodred, Box::Het66}},
                       {{kAmel, Box::Het66}, {kAnery, Box::Het}, {kStripe, Box::Het50}, {kBloodred, Box::Het50}}),
                  100}),
    RowName{});

TEST(OddsClutch, SeededSampleAgreesWithTheDirectAverage)
{
    std::mt19937 random(7U);
    constexpr std::array<Box, 5> kBoxes = {Box::Normal, Box::Visual, Box::Het, Box::Het66, Box::Het50};
    constexpr std::array<int, 5> kClutches = {1, 2, 15, 57, 100};
    for (int round = 0; round < 30; ++round) {
        std::vector<unsigned> genes = {0, 1, 2, 3, 4, 5, 6, 7, 8};
        std::shuffle(genes.begin(), genes.end(), random);
        // At most four genes means at most eight uncertain boxes, which keeps the direct average
        // to 2^8 x 2^4 = 4096 inner rounds.
        const auto count = static_cast<std::size_t>(std::uniform_int_distribution<int>(1, 4)(random));
        Parents parents;
        std::uniform_int_distribution<int> box(0, 4);
        for (std::size_t i = 0; i < count; ++i) {
            parents.female.at(genes[i]) = kBoxes.at(static_cast<std::size_t>(box(random)));
            parents.male.at(genes[i]) = kBoxes.at(static_cast<std::size_t>(box(random)));
        }
        const int clutch = kClutches.at(static_cast<std::size_t>(std::uniform_int_distribution<int>(0, 4)(random)));
        SCOPED_TRACE("round " + std::to_string(round));
        ExpectClutchAsReckoned(parents, clutch);
    }
}

// Every gene 66% het on both parents: 512 looks, down to (1/9)^9.
Parents WorstCase()
{
    Parents parents;
    // Each parent passes a gene with 2/3 x 1/2 = 1/3, so the gene shows with 1/9 and stays hidden
    // with 8/9, independently across the nine genes.
    parents.female.fill(Box::Het66);
    parents.male.fill(Box::Het66);
    return parents;
}

TEST(OddsClutch, WorstCaseTotalsOrderAndBounds)
{
    const TOddsResult odds = OddsOf(WorstCase(), kMaxClutch);
    ASSERT_EQ(odds.Phenotypes.size(), 512U);
    ExpectWellFormed(odds);
    EXPECT_EQ(odds.Phenotypes.front().Looks, "normal");
    EXPECT_EQ(odds.Phenotypes.front().Chance, TFraction(134217728, 387420489));  // (8/9)^9
    EXPECT_EQ(odds.Phenotypes.back().Chance, TFraction(1, 387420489));           // (1/9)^9
    for (const TPhenotypeOdds& look : odds.Phenotypes) {
        // One egg at least; never more than independent eggs would give.
        const double chance = look.Chance.ToDouble();
        // This is 1 - (1 - chance)^n written with log1p and expm1. The rarest look has a chance
        // near 2.6e-9, where subtracting from 1 directly would lose many digits.
        const double independent = -std::expm1(kMaxClutch * std::log1p(-chance));
        EXPECT_GE(look.AtLeastOne, chance * (1 - 1e-14)) << look.Looks;
        // For a fixed clutch size, 1 - (1 - q)^n is concave in q, so its average over the true
        // genotypes cannot exceed its value at the average q. The small factor only allows for
        // rounding.
        EXPECT_LE(look.AtLeastOne, independent * (1 + 1e-14)) << look.Looks;
    }
}

// With one egg the clutch chance is the chance itself, however small.
TEST(OddsClutch, WorstCaseSingleEggIsTheChance)
{
    const TOddsResult odds = OddsOf(WorstCase(), 1);
    for (const TPhenotypeOdds& look : odds.Phenotypes) {
        // With one egg the average over genotypes reduces to the chance itself. The tolerance is
        // relative because an absolute one would hardly test looks as rare as (1/9)^9.
        EXPECT_NEAR(look.AtLeastOne, look.Chance.ToDouble(), 1e-13 * look.Chance.ToDouble()) << look.Looks;
    }
}

}  // namespace
}  // namespace clutchcast

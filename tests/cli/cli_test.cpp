/*
 * Checks the command-line tool in two ways: by calling Run in this process with string streams,
 * and by starting the built executable with a chosen environment. The in-process tests are mostly
 * tables of arguments and expected text, covering the report, the odds, the JSON and the one-line
 * errors. The executable tests cover what only a real process can show: exit statuses, the locale
 * taken from the environment, output that cannot be written, and memory limits. Where both ways
 * should agree, the in-process output serves as the expected text for the executable.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli.h"
#include "engine/odds/fraction.h"
#include "engine/odds/odds.h"
#include "locales.h"
#include "run_process.h"
#include "sanitizers.h"

namespace clutchcast::cli {
namespace {

using testing::LocaleAvailable;
using testing::Spawn;
using testing::Stdout;

// The status starts at -1, which is no exit status of the tool, so a result that was never filled
// in cannot pass for success.
struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

// Gives the lines without their "\n". A newline at the very end adds no empty line, so "a\nb\n"
// gives two lines, and an empty text gives none. Spaces at the end of a line are kept.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The decimal separator is handed to Run as an argument, so a test can ask for a comma without any
// locale being installed.
Result RunInProcess(const std::vector<std::string_view>& args, std::string_view separator = ".")
{
    std::ostringstream out;
    std::ostringstream err;
    Result result;
    result.status = Run(args, out, err, separator);
    result.out = out.str();
    result.err = err.str();
    return result;
}

// --- Report output -----------------------------------------------------------

struct OutputRow {
    // Becomes the last part of the test's name, so it must be unique in its table and made of
    // letters, digits or underscores.
    std::string name;
    // Views of string literals or of constants at namespace scope; a view of a temporary string
    // would dangle by the time the test runs.
    std::vector<std::string_view> args;
    std::string expected;  // the whole of stdout
};

// GoogleTest finds this by the type of its argument and uses it to name the row in messages.
// Without it the struct would be shown as raw bytes.
void PrintTo(const OutputRow& row, std::ostream* os)
{
    *os << row.name;
}

class CliOutput : public ::testing::TestWithParam<OutputRow> { };

// Compares all of stdout, including the spaces the memo leaves at the ends of some lines, such as
// "normal ".
TEST_P(CliOutput, PrintsExactlyTheMemoLines)
{
    const Result result = RunInProcess(GetParam().args);
    EXPECT_EQ(result.status, kExitOk);
    EXPECT_EQ(result.out, GetParam().expected);
    EXPECT_EQ(result.err, "");
}

// The report for two normal animals: the heading of the offspring stands with no line below it.
const std::string kNothingTicked = "Female is : normal\nMale is   : normal\nOffspring is predicted :\n";

// Amel, het Caramel by Hypo makes every young one het Amel and het Hypo, and half of them het
// Caramel: two lines of 1/2. Two het Butter parents give 9/16, 3/16, 3/16 and 1/16, shown as
// 56.25%, 18.75%, 18.75% and 6.25%, with --combos naming the last one Butter. A later word for a
// gene replaces only that gene: "Snow, het Amel" leaves Anery A visual. In the square of two hets
// the first gene changes fastest along both edges: AB, aB, Ab, ab.
INSTANTIATE_TEST_SUITE_P(
    Cli, CliOutput,
    ::testing::Values(
        OutputRow{"IssueExample",
                  {"--female", "Amel, het Caramel", "--male", "Hypo"},
                  "Female is :  Amel  het. Caramel\n"
                  "Male is   :  Hypo \n"
                  "Offspring is predicted :\n"
                  "1/2  het. Amel, het. Hypo\n"
                  "1/2  het. Amel, het. Caramel, het. Hypo\n"},
        OutputRow{"IssueExamplePercent",
                  {"--female", "Amel, het Caramel", "--male", "Hypo", "--perc"},
                  "Female is :  Amel  het. Caramel\n"
                  "Male is   :  Hypo \n"
                  "Offspring is predicted :\n"
                  "50.00%   het. Amel, het. Hypo\n"
                  "50.00%   het. Amel, het. Caramel, het. Hypo\n"},
        OutputRow{"NoArguments", {}, kNothingTicked},
        OutputRow{"EmptyLists", {"--female", "", "--male", "  "}, kNothingTicked},
        OutputRow{"OnlyCommasAndSpacesTickNothing", {"--female", ",", "--male", " , ,\t,"}, kNothingTicked},
        OutputRow{"TrailingCommaIsSkipped",
                  {"--female", "Amel,"},
                  "Female is :  Amel \nMale is   : normal\nOffspring is predicted :\n1/1  het. Amel\n"},
        OutputRow{"EmptyItemsBetweenCommasAreSkipped",
                  {"--female", "Amel,,het Hypo", "--male", ", Hypo, ,"},
                  "Female is :  Amel  het. Hypo\nMale is   :  Hypo \nOffspring is predicted :\n"
                  "1/2  het. Amel, het. Hypo\n1/2  Hypo, het. Amel\n"},
        OutputRow{"DoubleDashEndsTheOptions",
                  {"--female", "Amel", "--"},
                  "Female is :  Amel \nMale is   : normal\nOffspring is predicted :\n1/1  het. Amel\n"},
        OutputRow{"OnlyDoubleDash", {"--"}, kNothingTicked},
        OutputRow{"Version", {"--version"}, "clutchcast-cli " CLUTCHCAST_VERSION "\n"},
        OutputRow{"InlineValue",
                  {"--female=het Amel"},
                  "Female is :   het. Amel\nMale is   : normal\nOffspring is predicted :\n"
                  "1/2 normal \n1/2  het. Amel\n"},
        OutputRow{"HetButterCombosPhenotype",
                  {"--phenotype", "--female", "het Butter", "--combos", "--male", "het Butter", "--perc"},
                  "Female is :   het. Amel het. Caramel\n"
                  "Male is   :   het. Amel het. Caramel\n"
                  "Offspring is predicted :\n"
                  "56.25%  normal \n18.75%   Amel\n18.75%   Caramel\n6.25%   Butter\n"},
        OutputRow{"SnowBySnowCombos",
                  {"--female", "snow", "--male", "Amelanistic, ANERYTRISTIC A", "--combos"},
                  "Female is :  Amel Anery A \nMale is   :  Amel Anery A \nOffspring is predicted :\n1/1  Snow\n"},
        OutputRow{"LaterWordWinsHetOverVisual",
                  {"--female", "Amel, het Amel"},
                  "Female is :   het. Amel\nMale is   : normal\nOffspring is predicted :\n"
                  "1/2 normal \n1/2  het. Amel\n"},
        OutputRow{"LaterWordWinsVisualOverHet",
                  {"--female", "het Amel, Amel"},
                  "Female is :  Amel \nMale is   : normal\nOffspring is predicted :\n1/1  het. Amel\n"},
        OutputRow{"HetGeneUnticksOnlyItsOwnVisualBox",
                  {"--female", "Snow, het Amel"},
                  "Female is :  Anery A  het. Amel\nMale is   : normal\nOffspring is predicted :\n"
                  "1/2  het. Anery A\n1/2  het. Amel, het. Anery A\n"},
        OutputRow{"HundredPercentHetIsHet",
                  {"--female", "100% het Amel"},
                  "Female is :   het. Amel\nMale is   : normal\nOffspring is predicted :\n"
                  "1/2 normal \n1/2  het. Amel\n"},
        OutputRow{"NormalIsNoTrait", {"--female", "normal", "--male", "Normal, NORMAL"}, kNothingTicked},
        OutputRow{"NormalBesideTraits",
                  {"--female", "normal, Amel"},
                  "Female is :  Amel \nMale is   : normal\nOffspring is predicted :\n1/1  het. Amel\n"},
        OutputRow{"RepeatedWordChangesNothing",
                  {"--male", " Hypo ,hypo"},
                  "Female is : normal\nMale is   :  Hypo \nOffspring is predicted :\n1/1  het. Hypo\n"},
        OutputRow{"Grid", {"--female", "het Amel", "--male", "het Amel", "--grid"}, "\tA\ta\nA\tAA\tAa\na\taA\taa\n"},
        OutputRow{"GridOfTwoHets",
                  {"--grid", "--female", "het Amel, het Anery A", "--male", "het Amelanistic, het Anerytristic A"},
                  "\tAB\taB\tAb\tab\n"
                  "AB\tAABB\tAaBB\tAABb\tAaBb\n"
                  "aB\taABB\taaBB\taABb\taaBb\n"
                  "Ab\tAAbB\tAabB\tAAbb\tAabb\n"
                  "ab\taAbB\taabB\taAbb\taabb\n"}),
    [](const auto& info) { return info.param.name; });

// --- Odds -------------------------------------------------------------------

struct OddsRow {
    std::string name;
    std::vector<std::string_view> args;
    // Passed to Run as the decimal separator; it must show in the table's percentages and expected
    // numbers.
    std::string_view separator;
    std::string expected;  // the whole of stdout
};

void PrintTo(const OddsRow& row, std::ostream* os)
{
    *os << row.name;
}

class CliOdds : public ::testing::TestWithParam<OddsRow> { };

// The exact fraction stands beside the rounded percentage, so a rare look stays visible. In
// RareLookIsNeverZero two 50% hets give a visual with chance 1/2 * 1/2 * 1/4 = 1/16 for each of
// four genes. All four together are 1/65536, shown as "<0.01%" and not as 0.00%, and none of them
// is (15/16)^4 = 50625/65536, or 77.25%.
TEST_P(CliOdds, PrintsTheTable)
{
    const Result result = RunInProcess(GetParam().args, GetParam().separator);
    EXPECT_EQ(result.status, kExitOk) << result.err;
    EXPECT_EQ(result.out, GetParam().expected);
    EXPECT_EQ(result.err, "");
}

// Two certain hets give 1/4 without the allele, 1/2 with one copy and 1/4 with two. Three quarters
// look normal, and (1/2)/(3/4) = 66.67% of those are het. Rows whose words should end as a certain
// het share this table.
const std::string kHetAmelPair = "     %  Chance  Looks like  Possible hets\n"
                                 "75.00%     3/4  normal      66.67% het Amel\n"
                                 "25.00%     1/4  Amel\n";

// A 66% het counts as exactly 2/3, so with a het mate Amel comes to 2/3 * 1/4 = 1/6, and with Hypo
// on half the young to 1/12. "At least one" must weigh what the parent is, because the whole
// clutch shares that parent. If she is het, each egg has 1/8, so 15 eggs give 1 - (7/8)^15 =
// 86.51%, and if she is not, none; 2/3 of that is 57.67%. Treating the eggs as independent at 1/12
// would give about 72.89%.
INSTANTIATE_TEST_SUITE_P(
    Cli, CliOdds,
    ::testing::Values(
        OddsRow{
            "NothingTicked", {"--odds"}, ".", "      %  Chance  Looks like  Possible hets\n100.00%       1  normal\n"},
        OddsRow{"PossibleHetParent",
                {"--female", "66% het Amel, het Hypo", "--male", "het Amel, Hypo", "--odds"},
                ".",
                "     %  Chance  Looks like  Possible hets\n"
                "41.67%    5/12  normal      60.00% het Amel, het Hypo\n"
                "41.67%    5/12  Hypo        60.00% het Amel\n"
                " 8.33%    1/12  Amel        het Hypo\n"
                " 8.33%    1/12  Amel, Hypo\n"},
        OddsRow{"Clutch",
                {"--female", "66% het Amel, het Hypo", "--male", "het Amel, Hypo", "--odds", "--clutch", "15"},
                ".",
                "     %  Chance  Expected  At least one  Looks like  Possible hets\n"
                "41.67%    5/12      6.25        99.94%  normal      60.00% het Amel, het Hypo\n"
                "41.67%    5/12      6.25        99.94%  Hypo        60.00% het Amel\n"
                " 8.33%    1/12      1.25        57.67%  Amel        het Hypo\n"
                " 8.33%    1/12      1.25        57.67%  Amel, Hypo\n"},
        OddsRow{"DecimalComma",
                {"--female", "het Amel", "--male", "het Amel", "--odds", "--clutch=15"},
                ",",
                "     %  Chance  Expected  At least one  Looks like  Possible hets\n"
                "75,00%     3/4     11,25       >99,99%  normal      66,67% het Amel\n"
                "25,00%     1/4      3,75        98,66%  Amel\n"},
        OddsRow{"ComboCertaintyGoesToBothGenes",
                {"--female", "66% het Snow", "--male", "Snow", "--odds"},
                ".",
                "     %  Chance  Looks like  Possible hets\n"
                "44.44%     4/9  normal      het Amel, het Anery A\n"
                "22.22%     2/9  Amel        het Anery A\n"
                "22.22%     2/9  Anery A     het Amel\n"
                "11.11%     1/9  Snow\n"},
        OddsRow{"LaterHetWordSetsTheGeneAgain",
                {"--female", "het Snow, 50% het Amel", "--male", "het Amel, Anery A", "--odds"},
                ".",
                "     %  Chance  Looks like  Possible hets\n"
                "43.75%    7/16  normal      57.14% het Amel, het Anery A\n"
                "43.75%    7/16  Anery A     57.14% het Amel\n"
                " 6.25%    1/16  Amel        het Anery A\n"
                " 6.25%    1/16  Snow\n"},
        OddsRow{"PlainHetAfterPossibleHetIsCertain",
                {"--female", "66% het Amel, het Amel", "--male", "het amel", "--odds"},
                ".",
                kHetAmelPair},
        OddsRow{"LaterPossibleHetReplacesVisual",
                {"--female", "Amel, 66% het Amel", "--male", "het Amel", "--odds"},
                ".",
                "     %  Chance  Looks like  Possible hets\n"
                "83.33%     5/6  normal      60.00% het Amel\n"
                "16.67%     1/6  Amel\n"},
        OddsRow{"HundredPercentIsCertain",
                {"--female", "100% het Amel", "--male", "het Amel", "--odds"},
                ".",
                kHetAmelPair},
        OddsRow{
            "RareLookIsNeverZero",
            {"--female", "50% het Blizzard, 50% het Amber", "--male", "50% het Blizzard, 50% het Amber", "--odds"},
            ".",
            // Looks named by the catalogue's rule: the first combination
            // in its order takes its looks, the rest follow by name.
            "     %       Chance  Looks like              Possible hets\n"
            "77.25%  50625/65536  normal                  40.00% het Amel, 40.00% het Charcoal, 40.00% het Caramel, "
            "40.00% het Hypo\n"
            " 5.15%   3375/65536  Amel                    40.00% het Charcoal, 40.00% het Caramel, 40.00% het Hypo\n"
            " 5.15%   3375/65536  Charcoal                40.00% het Amel, 40.00% het Caramel, 40.00% het Hypo\n"
            " 5.15%   3375/65536  Caramel                 40.00% het Amel, 40.00% het Charcoal, 40.00% het Hypo\n"
            " 5.15%   3375/65536  Hypo                    40.00% het Amel, 40.00% het Charcoal, 40.00% het Caramel\n"
            " 0.34%    225/65536  Blizzard                40.00% het Caramel, 40.00% het Hypo\n"
            " 0.34%    225/65536  Butter                  40.00% het Charcoal, 40.00% het Hypo\n"
            " 0.34%    225/65536  Amel, Hypo              40.00% het Charcoal, 40.00% het Caramel\n"
            " 0.34%    225/65536  Charcoal, Caramel       40.00% het Amel, 40.00% het Hypo\n"
            " 0.34%    225/65536  Charcoal, Hypo          40.00% het Amel, 40.00% het Caramel\n"
            " 0.34%    225/65536  Amber                   40.00% het Amel, 40.00% het Charcoal\n"
            " 0.02%     15/65536  Butter, Charcoal        40.00% het Hypo\n"
            " 0.02%     15/65536  Blizzard, Hypo          40.00% het Caramel\n"
            " 0.02%     15/65536  Butter, Hypo            40.00% het Charcoal\n"
            " 0.02%     15/65536  Amber, Charcoal         40.00% het Amel\n"
            "<0.01%      1/65536  Butter, Charcoal, Hypo\n"},
        OddsRow{"VisualWordLeavesNoCertainty",
                {"--female", "66% het Amel, Amel", "--male", "Amel", "--odds", "--clutch", "3"},
                ".",
                "      %  Chance  Expected  At least one  Looks like  Possible hets\n"
                "100.00%       1      3.00       100.00%  Amel\n"}),
    [](const auto& info) { return info.param.name; });

// The JSON, read back by the same library: every number and fraction as the
// engine gave it, whatever the locale's separator.
TEST(CliJson, ParsesBackToTheEngineOdds)
{
    // The same animals are described again below as a selection, so any change here must be made
    // there too.
    const std::vector<std::string_view> args = {
        "--female", "66% het Amel, het Hypo", "--male", "50% het Snow, Hypo", "--json", "--clutch", "12"};
    // Run with a comma on purpose: JSON numbers need a full stop, so this output must equal the
    // one made with ".".
    const Result result = RunInProcess(args, ",");
    ASSERT_EQ(result.status, kExitOk) << result.err;
    EXPECT_EQ(result.out, RunInProcess(args, ".").out);
    const nlohmann::json document = nlohmann::json::parse(result.out);

    // Builds by hand what the words above should come to. Gene 0 is Amel, 1 is Anery A and 6 is
    // Hypo, and Snow stands for the first two.
    TSelection selection;
    selection.FemaleHet.Include(0);
    selection.FemaleHet.Include(6);
    selection.MaleHet.Include(0);
    selection.MaleHet.Include(1);
    selection.MaleVisual.Include(6);
    // Only the possible hets get an entry. The mother's plain "het Hypo" has none, and the
    // comparison below relies on that meaning a certain het.
    THetCertainties certainties;
    certainties.Female[0] = CertaintyChance(THetCertainty::TwoThirds);
    // The 50% before Snow applies to each of its two genes separately.
    certainties.Male[0] = CertaintyChance(THetCertainty::Half);
    certainties.Male[1] = CertaintyChance(THetCertainty::Half);
    const TOddsResult odds = CalcOdds(selection, certainties, 12);

    EXPECT_EQ(document.at("clutch"), 12);
    const nlohmann::json& phenotypes = document.at("phenotypes");
    // Asserted because the loop indexes the JSON by the engine's count.
    ASSERT_EQ(phenotypes.size(), odds.Phenotypes.size());
    TFraction total;
    for (std::size_t i = 0; i < odds.Phenotypes.size(); ++i) {
        const TPhenotypeOdds& look = odds.Phenotypes[i];
        const nlohmann::json& entry = phenotypes[i];
        EXPECT_EQ(entry.at("looks"), look.Looks);
        // Chances are compared as fraction text such as "5/12", so no rounding can hide a
        // difference.
        EXPECT_EQ(entry.at("probability"), look.Chance.Text());
        total += look.Chance;
        ASSERT_EQ(entry.at("hets").size(), look.Hets.size());
        for (std::size_t h = 0; h < look.Hets.size(); ++h) {
            // The engine gives a gene's number and the JSON gives its name; TraitName turns one
            // into the other.
            EXPECT_EQ(entry.at("hets")[h].at("trait"),
                      std::string(TraitName.at(static_cast<std::size_t>(look.Hets[h].Gene))));
            EXPECT_EQ(entry.at("hets")[h].at("probability"), look.Hets[h].Chance.Text());
        }
        ASSERT_TRUE(entry.at("expected").is_number());
        // The doubles are compared for equality, without a tolerance, so the JSON has to carry
        // enough digits to read back as the very same value.
        EXPECT_EQ(entry.at("expected").get<double>(), look.Expected);
        EXPECT_EQ(entry.at("at_least_one").get<double>(), look.AtLeastOne);
    }
    // The chances are added as fractions, so the looks must make up exactly 1, not nearly 1.
    EXPECT_TRUE(total.IsOne());
    EXPECT_EQ(phenotypes[0].at("hets")[0].at("trait"), "Amel");
    // The mother is het with 2/3 and the father with 1/2. A visual needs both: 2/3 * 1/2 * 1/4 =
    // 1/12, which leaves 11/12 looking normal. One copy comes with 1/2 whenever at least one
    // parent is het, which has chance 5/6, so 5/12. Among the normal looks that is (5/12)/(11/12)
    // = 5/11.
    EXPECT_EQ(phenotypes[0].at("hets")[0].at("probability"), "5/11");
}

// Comparing the whole list shows that neither "expected" nor "at_least_one" appears in an entry.
// It also fixes that a look without hets keeps an empty "hets" list.
TEST(CliJson, WithoutAClutchNoClutchNumbers)
{
    const Result result = RunInProcess({"--female", "het Amel", "--male", "het Amel", "--json"});
    ASSERT_EQ(result.status, kExitOk) << result.err;
    const nlohmann::json document = nlohmann::json::parse(result.out);
    EXPECT_FALSE(document.contains("clutch"));
    const nlohmann::json expected = nlohmann::json::parse(R"([
        {"looks": "normal", "probability": "3/4", "hets": [{"trait": "Amel", "probability": "2/3"}]},
        {"looks": "Amel", "probability": "1/4", "hets": []}])");
    EXPECT_EQ(document.at("phenotypes"), expected);
}

// The percentages of the report use the separator given to Run, as the odds table does. The locale
// that normally supplies it is tested with the executable further down.
TEST(Cli, DecimalSeparatorIsPassedThrough)
{
    const Result result = RunInProcess({"--female", "het Amel", "--male", "het Amel", "--perc", "--phenotype"}, ",");
    EXPECT_EQ(result.status, kExitOk);
    EXPECT_EQ(SplitLines(result.out),
              (std::vector<std::string>{"Female is :   het. Amel", "Male is   :   het. Amel",
                                        "Offspring is predicted :", "75,00%  normal ", "25,00%   Amel"}));
}

TEST(Cli, HelpPrintsUsage)
{
    const Result result = RunInProcess({"--help"});
    EXPECT_EQ(result.status, kExitOk);
    // rfind with position 0 can match only at the very start, so this asks that the help begin
    // with the usage line.
    EXPECT_EQ(result.out.rfind("usage: clutchcast-cli", 0), 0U) << result.out;
    EXPECT_NE(result.out.find("--female"), std::string::npos);
    EXPECT_NE(result.out.find("--grid"), std::string::npos);
    EXPECT_NE(result.out.find("\"normal\" is no trait"), std::string::npos) << result.out;
    // The piece runs across a line break and the indent after it, so wrapping the help text
    // differently changes what must be looked for here.
    EXPECT_NE(result.out.find("a later\n         word for a gene replaces an earlier one"), std::string::npos)
        << result.out;
    EXPECT_EQ(result.err, "");
}

// --- Bad input -------------------------------------------------------------

// 59 letters, a control byte, then more than the error line shows.
const std::string kLongWord = std::string(59, 'x') + "\x01" + std::string(200, 'y');

struct BadRow {
    std::string name;
    std::vector<std::string_view> args;
    std::string word;  // what the error line must name
};

void PrintTo(const BadRow& row, std::ostream* os)
{
    *os << row.name;
}

class CliBadInput : public ::testing::TestWithParam<BadRow> { };

// Whatever is wrong with the arguments, the answer has the same shape: usage status, an empty
// stdout, and a single line on stderr that names the culprit and points to --help.
TEST_P(CliBadInput, OneLineNamingTheWordAndExitTwo)
{
    const Result result = RunInProcess(GetParam().args);
    EXPECT_EQ(result.status, kExitUsage);
    EXPECT_EQ(result.out, "");
    // This has to come first. On an empty string find gives npos and size() - 1 wraps round to the
    // same value, so the next check would pass with no error line at all.
    ASSERT_FALSE(result.err.empty());
    // The first newline must be the last character, which means exactly one complete line.
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
    EXPECT_NE(result.err.find(GetParam().word), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("--help"), std::string::npos) << result.err;
}

// Control bytes, broken UTF-8 and C1 controls must come out escaped, so that an argument cannot
// add a line or steer the terminal, while other letters stay as they are. The literal holding
// "\x9b" is split because "31" after it would be read as more hex digits. "-h" and "--help" count
// as one option. "--clutch -3" takes -3 as its value and rejects it, while "--clutch --odds"
// counts as a missing value. In the long word the control byte is the sixtieth character, though
// it is shown as four.
INSTANTIATE_TEST_SUITE_P(
    Cli, CliBadInput,
    ::testing::Values(
        BadRow{"MisspeltTrait", {"--female", "Amle"}, "\"Amle\""},
        BadRow{"BadWordAfterGoodOnes", {"--female", "Amel", "--male", "Hypo, Snowy"}, "Snowy"},
        BadRow{"HetAlone", {"--male", "het"}, "\"het\""},
        BadRow{"HetNameIsNoWord", {"--female", "het. Amel"}, "\"het. Amel\""},
        BadRow{"UnknownOption", {"--female", "Amel", "--bogus"}, "--bogus"}, BadRow{"ShortUnknownOption", {"-x"}, "-x"},
        BadRow{"PositionalWord", {"Amel"}, "Amel"}, BadRow{"MissingFemaleValue", {"--female"}, "--female"},
        BadRow{"MissingMaleValue", {"--female", "Amel", "--male"}, "--male"},
        BadRow{"NextOptionIsNoValue", {"--female", "--male", "Amel"}, "option --female is missing its value"},
        BadRow{"UnknownOptionWithValue", {"--foo=bar"}, "unknown option: --foo "},
        BadRow{"UnknownOptionBeforeMissingValue", {"--bogus", "--female"}, "unknown option: --bogus"},
        BadRow{"FlagWithValue", {"--perc=yes"}, "--perc"},
        BadRow{"ParentGivenTwice", {"--female", "Amel", "--female", "Hypo"}, "option given more than once: --female"},
        BadRow{"InlineParentGivenTwice", {"--male=Amel", "--male", "Hypo"}, "option given more than once: --male"},
        BadRow{"FlagGivenTwice", {"--perc", "--grid", "--perc"}, "option given more than once: --perc"},
        BadRow{"HelpGivenTwiceUnderTwoNames", {"-h", "--help"}, "more than once: --help"},
        BadRow{"OptionAfterDoubleDash", {"--", "--perc"}, "unexpected argument \"--perc\""},
        BadRow{"SecondDoubleDash", {"--", "--"}, "unexpected argument \"--\""},
        BadRow{"LoneDash", {"-"}, "unexpected argument \"-\""},
        BadRow{"BadWordWithGrid", {"--grid", "--female", "Amel, Pearl"}, "Pearl"},
        BadRow{"NewlineInWordStaysOnOneLine", {"--female", "Am\nel"}, "\"Am\\x0ael\""},
        BadRow{"EscapeInOptionIsShownEscaped", {"--\x1b[31m"}, "--\\x1b[31m"},
        BadRow{"DeleteIsEscaped", {"--female", "Am\x7f"}, "\"Am\\x7f\""},
        BadRow{"C1ControlIsEscaped",
               {"--female", "Amel\xc2\x9b"
                            "31m"},
               "\"Amel\\u009b31m\""},
        BadRow{"InvalidUtf8IsEscaped", {"--male", "Hyp\xf6, Amel"}, "\"Hyp\\xf6\""},
        BadRow{"CutSequenceIsEscaped", {"--male", "Hypo\xe2\x80"}, "\"Hypo\\xe2\\x80\""},
        BadRow{"OtherLettersAreKept", {"--male", "Hypo\xc3\xa9\xd9\xab"}, "\"Hypo\xc3\xa9\xd9\xab\""},
        BadRow{"OtherPercentage",
               {"--odds", "--female", "33% het Amel"},
               "\"33% het Amel\": a het may be 100%, 66% or 50%; write \"66% het X\", "
               "\"50% het X\" or \"100% het X\""},
        BadRow{"PercentageWithDecimals", {"--json", "--male", "Hypo, 66.67% het Amel"}, "\"66.67% het Amel\""},
        BadRow{"PercentageBeforeVisualWord",
               {"--odds", "--female", "66% Amel"},
               "\"66% Amel\": a percentage goes only before a het word; write \"66% het X\""},
        BadRow{"PercentageAlone", {"--odds", "--female", "50%"}, "unknown trait word in --female: \"50%\""},
        BadRow{"PossibleHetInTheReport",
               {"--female", "het Hypo, 66% het Snow"},
               "possible hets need --odds or --json (the report is of two fully known animals): "
               "\"66% het Snow\""},
        BadRow{"PossibleHetWithGrid", {"--grid", "--male", "50% het Amel"}, "need --odds or --json"},
        BadRow{"ClutchNotANumber", {"--odds", "--clutch", "many"}, "bad clutch size \"many\""},
        BadRow{"ClutchZero", {"--odds", "--clutch=0"}, "bad clutch size \"0\": a whole number from 1 to 100"},
        BadRow{"ClutchTooLarge", {"--json", "--clutch", "101"}, "bad clutch size \"101\""},
        BadRow{"ClutchNegative", {"--odds", "--clutch", "-3"}, "bad clutch size \"-3\""},
        BadRow{"ClutchNotWhole", {"--odds", "--clutch", "1.5"}, "bad clutch size \"1.5\""},
        BadRow{"ClutchWithSpace", {"--odds", "--clutch", " 15"}, "bad clutch size \" 15\""},
        BadRow{"ClutchMissing", {"--odds", "--clutch"}, "option --clutch is missing its value"},
        BadRow{"ClutchBeforeOption", {"--clutch", "--odds"}, "option --clutch is missing its value"},
        BadRow{"ClutchGivenTwice", {"--odds", "--clutch", "5", "--clutch", "6"}, "more than once: --clutch"},
        BadRow{"ClutchWithoutOdds", {"--clutch", "15"}, "--clutch needs --odds or --json"},
        BadRow{"OddsAndJson", {"--json", "--odds"}, "--odds and --json cannot go together"},
        BadRow{"PercWithOdds", {"--odds", "--perc"}, "--perc does not go with --odds"},
        BadRow{"GridWithJson", {"--grid", "--json"}, "--grid does not go with --json"},
        BadRow{"PhenotypeWithOdds", {"--phenotype", "--odds"}, "--phenotype does not go with --odds"},
        BadRow{"LongWordIsCutToSixtyCharacters",
               {"--female", kLongWord},
               "\"" + std::string(59, 'x') + "\\x01\u2026\" (see --help)"}),
    [](const auto& info) { return info.param.name; });

// --- The real executable ---------------------------------------------------

// Runs the executable with exactly these environment entries.
Result RunExecutable(const std::vector<std::string>& args, const std::vector<std::string>& environment,
                     Stdout stdoutTo = Stdout::Pipe)
{
    // The path of the executable comes first, as argv[0]; the caller's arguments follow it.
    std::vector<std::string> argvStrings = {CLUTCHCAST_CLI_PATH};
    argvStrings.insert(argvStrings.end(), args.begin(), args.end());
    const testing::SpawnResult spawned = Spawn(std::move(argvStrings), environment, stdoutTo);
    // The signal that may have ended the process is not passed on; a test that needs it calls
    // Spawn itself.
    return Result{spawned.status, spawned.out, spawned.err};
}

// The cross whose first percentage is 56.25, so the separator shows. There is no --combos, so the
// last look is written "Amel, Caramel" and not Butter.
const std::vector<std::string> kPercentArgs = {"--female",   "het Butter", "--male",
                                               "het Butter", "--perc",     "--phenotype"};

// Uses the in-process output as the expected text. With an empty environment the executable
// settles on the full stop, which is also the default of RunInProcess.
TEST(CliExecutable, ReportOnStdoutExitZero)
{
    const Result result = RunExecutable({"--female", "Amel, het Caramel", "--male", "Hypo"}, {});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, RunInProcess({"--female", "Amel, het Caramel", "--male", "Hypo"}).out);
    EXPECT_EQ(result.err, "");
}

TEST(CliExecutable, BadWordExitTwoNothingOnStdout)
{
    const Result result = RunExecutable({"--female", "Amel, Pearl"}, {});
    // The bare number is what a shell script sees; comparing with kExitUsage would not notice if
    // the constant changed.
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(SplitLines(result.err).size(), 1U) << result.err;
    EXPECT_NE(result.err.find("Pearl"), std::string::npos) << result.err;
}

// A bad option must give the same status as a bad trait word.
TEST(CliExecutable, UnknownOptionExitTwo)
{
    const Result result = RunExecutable({"--bogus"}, {});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("--bogus"), std::string::npos) << result.err;
}

// Asking for help is a success, so the text goes to stdout.
TEST(CliExecutable, HelpExitZero)
{
    const Result result = RunExecutable({"--help"}, {});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out.rfind("usage: clutchcast-cli", 0), 0U) << result.out;
}

// An empty environment selects the C locale, whose decimal separator is a full stop. The "\n"
// before the number ties the match to the start of a line.
TEST(CliExecutable, FullStopWithoutLocale)
{
    const Result result = RunExecutable(kPercentArgs, {});
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.out.find("\n56.25%  normal \n"), std::string::npos) << result.out;
}

// When the C library does not know the named locale, the tool must carry on with the full stop
// instead of failing.
TEST(CliExecutable, FullStopWhenTheLocaleDoesNotExist)
{
    const Result result = RunExecutable(kPercentArgs, {"LC_ALL=xx_YY.UTF-8"});
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.out.find("\n56.25%  normal \n"), std::string::npos) << result.out;
}

// The tests that need a decimal comma from a real locale.
class CliExecutableGermanLocale : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, so a machine without this locale shows
        // these tests as skipped, not failed.
        if (!LocaleAvailable("de_DE.UTF-8")) {
            GTEST_SKIP() << "de_DE.UTF-8 is not generated here (see scripts/install-deps.sh)";
        }
    }
};

// Checks the whole report, so that nothing but the separator follows the locale: the words stay
// English.
TEST_F(CliExecutableGermanLocale, DecimalCommaFromLcAll)
{
    const Result result = RunExecutable(kPercentArgs, {"LC_ALL=de_DE.UTF-8"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(SplitLines(result.out),
              (std::vector<std::string>{"Female is :   het. Amel het. Caramel", "Male is   :   het. Amel het. Caramel",
                                        "Offspring is predicted :", "56,25%  normal ", "18,75%   Amel",
                                        "18,75%   Caramel", "6,25%   Amel, Caramel"}));
}

// The separator belongs to the LC_NUMERIC category, so setting this variable alone must be enough.
TEST_F(CliExecutableGermanLocale, DecimalCommaFromLcNumeric)
{
    const Result result = RunExecutable(kPercentArgs, {"LC_NUMERIC=de_DE.UTF-8"});
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.out.find("\n56,25%  normal \n"), std::string::npos) << result.out;
}

// LC_ALL takes precedence over the variables of single categories, so C wins here and the full
// stop returns.
TEST_F(CliExecutableGermanLocale, LcAllOverridesLcNumeric)
{
    const Result result = RunExecutable(kPercentArgs, {"LC_ALL=C", "LC_NUMERIC=de_DE.UTF-8"});
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.out.find("\n56.25%  normal \n"), std::string::npos) << result.out;
}

// The ratios of the report are written as one over a whole number: 9/16 appears as 1/2 and 3/16 as
// 1/5. They have no decimals, so a locale has nothing to change.
TEST_F(CliExecutableGermanLocale, RatioFormIsUnchanged)
{
    const Result result =
        RunExecutable({"--female", "het Butter", "--male", "het Butter", "--phenotype"}, {"LC_ALL=de_DE.UTF-8"});
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.out.find("\n1/2 normal \n1/5  Amel\n"), std::string::npos) << result.out;
}

// The German locale must alter neither the status nor the empty stdout of a refused command.
TEST_F(CliExecutableGermanLocale, BadWordStillExitTwo)
{
    const Result result = RunExecutable({"--male", "Hipo"}, {"LC_ALL=de_DE.UTF-8"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("Hipo"), std::string::npos) << result.err;
}

// --- Failures are never reported as success -------------------------------

struct WriteFailureRow {
    std::string name;
    std::vector<std::string> args;
    // Where the child's stdout leads: a full device or a closed descriptor in the rows below.
    Stdout stdoutTo;
    int status;
    std::string err;  // the whole of stderr
};

void PrintTo(const WriteFailureRow& row, std::ostream* os)
{
    *os << row.name;
}

class CliWriteFailure : public ::testing::TestWithParam<WriteFailureRow> { };

// Stdout is not checked, since in these rows it cannot take any output; stderr and the status are
// all that a caller gets.
TEST_P(CliWriteFailure, OneLineOnStderrAndTheRightStatus)
{
    const WriteFailureRow& row = GetParam();
    const Result result = RunExecutable(row.args, {}, row.stdoutTo);
    EXPECT_EQ(result.status, row.status);
    EXPECT_EQ(result.err, row.err);
}

// The part after the last colon is the C library's text for ENOSPC, and the next constant has the
// one for EBADF. The tests start the tool with an empty environment, so these messages come in
// English.
const std::string kNoSpace = "clutchcast-cli: cannot write the output: No space left on device\n";
const std::string kClosed = "clutchcast-cli: cannot write the output: Bad file descriptor\n";
// Six hets in both parents give 3^6 = 729 genotypes, so this report is far longer than those of
// the other rows. A long output can fail while it is still being written, a short one perhaps only
// when it is flushed at the end.
const std::vector<std::string> kLargeCross = {
    "--female", "het Amel, het Anery A, het Charcoal, het Stripe, het Motley, het Caramel", "--male",
    "het Amel, het Anery A, het Charcoal, het Stripe, het Motley, het Caramel", "--perc"};

// Output that cannot be written gives status 1, for help and the version as much as for a report.
// Bad arguments keep status 2 even when stdout is unusable, because nothing was to be written
// there.
INSTANTIATE_TEST_SUITE_P(
    Cli, CliWriteFailure,
    ::testing::Values(WriteFailureRow{"ReportToFullDisk", {"--female", "Amel"}, Stdout::Full, 1, kNoSpace},
                      WriteFailureRow{"ReportToClosedStdout", {"--female", "Amel"}, Stdout::Closed, 1, kClosed},
                      WriteFailureRow{"LargeReportToFullDisk", kLargeCross, Stdout::Full, 1, kNoSpace},
                      WriteFailureRow{
                          "GridToClosedStdout", {"--grid", "--male", "het Hypo"}, Stdout::Closed, 1, kClosed},
                      WriteFailureRow{"HelpToFullDisk", {"--help"}, Stdout::Full, 1, kNoSpace},
                      WriteFailureRow{"HelpToClosedStdout", {"--help"}, Stdout::Closed, 1, kClosed},
                      WriteFailureRow{"VersionToFullDisk", {"--version"}, Stdout::Full, 1, kNoSpace},
                      // Bad arguments write nothing on stdout, so only their own error shows.
                      WriteFailureRow{"BadWordWithClosedStdout",
                                      {"--male", "Hipo"},
                                      Stdout::Closed,
                                      2,
                                      "clutchcast-cli: unknown trait word in --male: \"Hipo\" (see --help)\n"},
                      WriteFailureRow{"BadOptionToFullDisk",
                                      {"--bogus"},
                                      Stdout::Full,
                                      2,
                                      "clutchcast-cli: unknown option: --bogus (see --help)\n"}),
    [](const auto& info) { return info.param.name; });

// Under a 12 MB address-space limit a small cross still fits; the largest
// cross needs more and must end with one line and status 1, not an abort.
TEST(CliExecutable, OutOfMemoryIsOneLineAndStatusOne)
{
    if (kAddressSanitizer) {
        GTEST_SKIP() << "AddressSanitizer reserves far more address space than the limit";
    }
    // All nine genes het in both parents: 2^9 = 512 kinds of gamete from each and 3^9 = 19683
    // genotypes.
    const std::string nine = "het Amel, het Anery A, het Charcoal, het Stripe, het Motley, het Caramel, het Hypo, "
                             "het Lavender, het Bloodred";
    // Runs the tool under a limit on its address space. The limit is set in a shell that then
    // becomes the tool, so the test process itself keeps its memory.
    const auto limited = [](const std::vector<std::string>& args) {
        // After the script, sh takes the next argument as $0, here the tool's path, and the rest
        // as "$@". The && keeps the tool from running without a limit if ulimit fails, and exec
        // makes the status that comes back the tool's own. ulimit -v counts in units of 1024
        // bytes.
        std::vector<std::string> argv = {"/bin/sh", "-c", R"(ulimit -v 12000 && exec "$0" "$@")", CLUTCHCAST_CLI_PATH};
        argv.insert(argv.end(), args.begin(), args.end());
        const testing::SpawnResult spawned = Spawn(std::move(argv), {});
        return Result{spawned.status, spawned.out, spawned.err};
    };

    // Shows first that the tool can start and finish within the limit. Without this, a failure of
    // the large cross could simply mean that the limit is too tight for any run.
    const Result small = limited({"--female", "Amel", "--male", "het Amel"});
    ASSERT_EQ(small.status, 0) << small.err;

    const Result large = limited({"--female", nine, "--male", nine});
    EXPECT_EQ(large.status, 1);
    // Running out of memory must not leave part of a report behind.
    EXPECT_EQ(large.out, "");
    EXPECT_EQ(large.err, "clutchcast-cli: out of memory\n");
}

// A deep family (12 animals a generation over 100 generations) reckoned
// under a 200 MB address-space limit: GMP's numbers could not grow and GMP
// aborted ("GNU MP: Cannot reallocate memory", status 134). Either the
// answer fits, or the command says "out of memory" in one line with status
// 1; never an abort.
TEST(CliExecutable, ADeepFamilyUnderAMemoryLimitIsOutOfMemoryNotAnAbort)
{
    if (kAddressSanitizer) {
        GTEST_SKIP() << "AddressSanitizer reserves far more address space than the limit";
    }
    // mkdtemp replaces the X's in this string, so the collection's path can be put together only
    // after it has returned.
    std::string folder = (std::filesystem::temp_directory_path() / "clutchcast-cli-XXXXXX").string();
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    const std::string collection = folder + "/deep.sqlite";
    const std::string deep = std::string(CLUTCHCAST_CLI_TEST_DATA) + "/deep-1212.json";
    // The import runs without a limit, so only the reckoning done by "list" is put under pressure.
    const testing::SpawnResult imported = Spawn({CLUTCHCAST_CLI_PATH, "--collection", collection, "import", deep}, {});
    ASSERT_EQ(imported.status, 0) << imported.err;

    // The same shell pattern as in the test before, with a wider limit. The path again takes the
    // place of $0.
    const testing::SpawnResult listed = Spawn({"/bin/sh", "-c", R"(ulimit -v 200000 && exec "$0" "$@")",
                                               CLUTCHCAST_CLI_PATH, "--collection", collection, "list"},
                                              {});
    // The output is already held in listed, so the folder can go before the checks. The error_code
    // keeps a failed removal from throwing.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    // An abort would show here as a signal. Because of exec there is no shell left in between to
    // turn it into an ordinary status such as 134.
    EXPECT_EQ(listed.signal, 0) << listed.err;
    // Whether the answer fits depends on the machine, so success is accepted too. Any other ending
    // must be the plain out-of-memory line with status 1.
    if (listed.status != 0) {
        EXPECT_EQ(listed.status, 1);
        EXPECT_EQ(listed.err, "clutchcast-cli: out of memory\n");
    }
}

// The table is for people and follows the locale; the JSON is for programs and must not.
TEST_F(CliExecutableGermanLocale, OddsTableHasTheCommaTheJsonDoesNot)
{
    const std::vector<std::string> args = {"--female", "het Amel", "--male", "het Amel", "--clutch", "15"};
    std::vector<std::string> table = args;
    table.emplace_back("--odds");
    std::vector<std::string> json = args;
    json.emplace_back("--json");
    const Result german = RunExecutable(table, {"LC_ALL=de_DE.UTF-8"});
    EXPECT_EQ(german.status, 0);
    // 15 eggs at 3/4 give 11.25 expected, so the comma has to show in two columns of the same row.
    EXPECT_NE(german.out.find("75,00%     3/4     11,25"), std::string::npos) << german.out;
    const Result germanJson = RunExecutable(json, {"LC_ALL=de_DE.UTF-8"});
    EXPECT_EQ(germanJson.status, 0);
    // The same command without any locale must give identical bytes.
    EXPECT_EQ(germanJson.out, RunExecutable(json, {}).out);
    EXPECT_NE(germanJson.out.find("\"expected\": 11.25"), std::string::npos) << germanJson.out;
}

TEST(CliExecutable, VersionExitZero)
{
    const Result result = RunExecutable({"--version"}, {});
    EXPECT_EQ(result.status, 0);
    // The version is a string literal set by the build and joined to its neighbours when this file
    // is compiled, so a tool built with another version fails here.
    EXPECT_EQ(result.out, "clutchcast-cli " CLUTCHCAST_VERSION "\n");
}

TEST(CliExecutable, HelpListsTheExitStatusesAndTheRepeatRule)
{
    const Result result = RunExecutable({"--help"}, {});
    EXPECT_EQ(result.status, 0);
    // Only these phrases of the help are fixed; the text around them may change. Each must stay
    // unbroken on its line, or it will not be found.
    for (const char* text : {"Exit status: 0", "1 the output could not be written", "2 bad arguments",
                             "Each option may be given once", "--version", "end of the options"}) {
        EXPECT_NE(result.out.find(text), std::string::npos) << text;
    }
}

// Qt's tables give Persian "٫" as the decimal separator, the C library gives
// "."; the tool and the window both follow the C library.
TEST(CliExecutable, PersianLocaleFollowsTheCLibrary)
{
    // Skipped where the locale is missing, because the tool would then fall back to the full stop
    // and the test would pass without showing anything.
    if (!LocaleAvailable("fa_IR.UTF-8")) {
        GTEST_SKIP() << "fa_IR.UTF-8 is not generated here (see scripts/install-deps.sh)";
    }
    const Result result = RunExecutable(kPercentArgs, {"LC_ALL=fa_IR.UTF-8"});
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.out.find("\n56.25%  normal \n"), std::string::npos) << result.out;
}

// Regression: the error line names the word as the rules read it, without the
// spaces around it.
TEST(Regression, ErrorQuotesTheTrimmedWord)
{
    std::ostringstream out;
    std::ostringstream err;
    // Two spaces stand before the word and one after it, so trimming on both sides is tested.
    const std::vector<std::string_view> args = {"--male", "Hypo,  Snowy "};
    EXPECT_EQ(cli::Run(args, out, err, "."), kExitUsage);
    EXPECT_EQ(out.str(), "");
    // The quotes in the message sit directly against the word, which shows that the spaces are
    // gone.
    EXPECT_EQ(err.str(), "clutchcast-cli: unknown trait word in --male: \"Snowy\" (see --help)\n");
}

}  // namespace
}  // namespace clutchcast::cli

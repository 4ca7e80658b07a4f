// The companion's odds of two animals in catalogue words: the worked
// examples as tables and JSON, a keeper's own catalogue with --genetics (and
// a malformed one refused), the "genetics" command, and the report's and
// the square's refusal of words outside the window's nine genes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "cli.h"
#include "engine/genetics/genetics_catalogue.h"
#include "genetics_command.h"

namespace clutchcast::cli {
namespace {

// What one run of the command gave: its exit status and everything it wrote to each stream.
struct Result {
    int status = 0;
    std::string out;
    std::string err;
};

// Calls Run directly with string streams in place of stdout and stderr. The decimal separator is
// fixed to ".", so the expected percentages below hold whatever locale the tests run in.
Result RunInProcess(const std::vector<std::string_view>& args)
{
    std::ostringstream out;
    std::ostringstream err;
    Result result;
    result.status = Run(args, out, err, ".");
    result.out = out.str();
    result.err = err.str();
    return result;
}

// One pair and the whole table it must print. The args are views of string literals, which live as
// long as the program, so the rows may be copied freely.
struct OddsRow {
    std::string name;
    std::vector<std::string_view> args;
    std::string expected;
};

class CatalogueOdds : public ::testing::TestWithParam<OddsRow> { };

// Compares the whole of stdout, so column widths, row order and line ends are all part of what a
// row fixes.
TEST_P(CatalogueOdds, PrintsTheTable)
{
    const Result result = RunInProcess(GetParam().args);
    EXPECT_EQ(result.status, kExitOk) << result.err;
    EXPECT_EQ(result.out, GetParam().expected);
    EXPECT_EQ(result.err, "");
}

// A parent called "Tessera" carries one copy of the dominant allele. Tessera by Tessera therefore
// gives 1/4 with two copies, 1/2 with one and 1/4 with none: 3/4 look Tessera, and (1/4)/(3/4) =
// 33.33% of those are homozygous. In a clutch of 10 that is 7.5 expected, and a normal one turns
// up with chance 1 - (3/4)^10 = 94.37%. Motley het Stripe bred to its like gives 3/4 Motley, of
// which (1/2)/(3/4) = 66.67% carry Stripe. Each row's name becomes part of its test's name, so it
// must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Issue, CatalogueOdds,
    ::testing::Values(OddsRow{"UltraByAmel",
                              {"--female", "Ultra", "--male", "Amel", "--odds"},
                              "      %  Chance  Looks like  Possible hets\n"
                              "100.00%       1  Ultramel\n"},
                      OddsRow{"UltramelByAmel",
                              {"--female", "Ultramel", "--male", "Amel", "--odds"},
                              "     %  Chance  Looks like  Possible hets\n"
                              "50.00%     1/2  Amel\n"
                              "50.00%     1/2  Ultramel\n"},
                      OddsRow{"UltramelByUltramel",
                              {"--female", "Ultramel", "--male", "ultramel", "--odds"},
                              "     %  Chance  Looks like  Possible hets\n"
                              "50.00%     1/2  Ultramel\n"
                              "25.00%     1/4  Amel\n"
                              "25.00%     1/4  Ultra\n"},
                      OddsRow{"UltramelByNormal",
                              {"--female", "Ultramel", "--male", "normal", "--odds"},
                              "      %  Chance  Looks like  Possible hets\n"
                              "100.00%       1  normal      50.00% het Amel, 50.00% het Ultra\n"},
                      OddsRow{"MotleyByStripe",
                              {"--female", "Motley", "--male", "Stripe", "--odds"},
                              "      %  Chance  Looks like  Possible hets\n"
                              "100.00%       1  Motley      het Stripe\n"},
                      OddsRow{"MotleyHetStripeByStripe",
                              {"--female", "Motley het Stripe", "--male", "Stripe", "--odds"},
                              "     %  Chance  Looks like  Possible hets\n"
                              "50.00%     1/2  Motley      het Stripe\n"
                              "50.00%     1/2  Stripe\n"},
                      OddsRow{"MotleyHetStripeByMotleyHetStripe",
                              {"--female", "Motley het Stripe", "--male", "Motley, het Stripe", "--odds"},
                              "     %  Chance  Looks like  Possible hets\n"
                              "75.00%     3/4  Motley      66.67% het Stripe\n"
                              "25.00%     1/4  Stripe\n"},
                      OddsRow{"TesseraHetAmelByAmel",
                              {"--female", "Tessera, het Amel", "--male", "Amel", "--odds"},
                              "     %  Chance  Looks like     Possible hets\n"
                              "25.00%     1/4  normal         het Amel\n"
                              "25.00%     1/4  Amel\n"
                              "25.00%     1/4  Tessera        het Amel\n"
                              "25.00%     1/4  Amel, Tessera\n"},
                      OddsRow{"TesseraByTesseraInAClutch",
                              {"--female", "Tessera", "--male", "Tessera", "--odds", "--clutch", "10"},
                              "     %  Chance  Expected  At least one  Looks like  Possible hets\n"
                              "75.00%     3/4      7.50       >99.99%  Tessera     33.33% homozygous Tessera\n"
                              "25.00%     1/4      2.50        94.37%  normal\n"},
                      OddsRow{"CombinationsOfTheCatalogue",
                              {"--female", "Avalanche", "--male", "Avalanche", "--odds"},
                              "      %  Chance  Looks like  Possible hets\n"
                              "100.00%       1  Avalanche\n"}),
    [](const auto& info) { return info.param.name; });

// A 50% het passes its allele on with chance 1/2 * 1/2 = 1/4, whatever the young one's Tessera
// looks, so both looks carry the same chance of Ultra. The normal look has no homozygous trait to
// report, and its entry must lack that member altogether rather than hold an empty list.
TEST(CatalogueJson, HomozygousBesideHetsAndLeftOutWhenEmpty)
{
    const Result result = RunInProcess({"--female", "Tessera", "--male", "Tessera, 50% het Ultra", "--json"});
    ASSERT_EQ(result.status, kExitOk) << result.err;
    // Parsed documents are compared, so spacing and the order of members do not count here. That
    // is why the order is checked on the raw text afterwards.
    EXPECT_EQ(nlohmann::json::parse(result.out), nlohmann::json::parse(R"({"phenotypes": [
        {"looks": "Tessera", "probability": "3/4", "hets": [{"trait": "Ultra", "probability": "1/4"}],
         "homozygous": [{"trait": "Tessera", "probability": "1/3"}]},
        {"looks": "normal", "probability": "1/4", "hets": [{"trait": "Ultra", "probability": "1/4"}]}]})"));
    // The members in the documented order.
    EXPECT_LT(result.out.find("\"hets\""), result.out.find("\"homozygous\""));
}

// Ultramel holds one Amel and one Ultra allele at the same locus, so a young one gets one or the
// other: each het is 1/2, and the look is normal every time. With a chance of 1, a clutch of 4
// expects 4.0 such young and is sure of at least one.
TEST(CatalogueJson, HetsNameAllelesAndTheClutchNumbersFollow)
{
    const Result result = RunInProcess({"--female", "Ultramel", "--male", "normal", "--json", "--clutch", "4"});
    ASSERT_EQ(result.status, kExitOk) << result.err;
    EXPECT_EQ(nlohmann::json::parse(result.out), nlohmann::json::parse(R"({"clutch": 4, "phenotypes": [
        {"looks": "normal", "probability": "1",
         "hets": [{"trait": "Amel", "probability": "1/2"}, {"trait": "Ultra", "probability": "1/2"}],
         "expected": 4.0, "at_least_one": 1.0}]})"));
}

// --- A keeper's own catalogue --------------------------------------------------

class OwnCatalogue : public ::testing::Test {
protected:
    // Gives each test a folder of its own. mkdtemp overwrites the six X's in place, so folder_
    // holds the real name afterwards. If it fails, the fatal assertion keeps the test body from
    // running.
    void SetUp() override
    {
        folder_ = (std::filesystem::temp_directory_path() / "clutchcast-catalogue-XXXXXX").string();
        ASSERT_NE(::mkdtemp(folder_.data()), nullptr);
    }
    // The overload taking an error_code reports failure instead of throwing, so a folder that
    // cannot be removed does not fail a test.
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    // The stream is a temporary that closes at the end of its statement, so the text is in the
    // file before the path is returned. Keep the returned string in a variable while its view is
    // among the arguments.
    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = folder_ + "/" + name;
        std::ofstream(path) << text;
        return path;
    }

    // Has no slash at its end; callers add one before a file name.
    std::string folder_;
};

// A small catalogue that uses a second spelling, a named homozygote ("super"), a recessive allele
// and a combination, so one file exercises all four.
constexpr std::string_view kPiedCatalogue = R"({
  "loci": [
    { "name": "Pied", "alleles": [ { "name": "Pied", "spellings": ["Piebald"], "mode": "incomplete-dominant",
                                     "super": "Super Pied" } ] },
    { "name": "Hypo", "alleles": [ { "name": "Hypo", "mode": "recessive" } ] } ],
  "combinations": [ { "name": "Ghostly", "looks": ["Pied", "Hypo"] } ] })";

// Each parent has one copy of Pied, which gives 1/4 normal, 1/2 Pied and 1/4 Super Pied. Het Hypo
// by Hypo gives half het and half visual, so Pied with Hypo is 1/2 * 1/2 = 1/4, and Super Pied
// with Hypo is 1/4 * 1/2 = 1/8. Only the first is called Ghostly: the combination asks for the
// look Pied, and the homozygote has a look of its own.
TEST_F(OwnCatalogue, OddsReckonWithItsLociAndNames)
{
    const std::string file = Write("own.json", std::string(kPiedCatalogue));
    // The male is given as "piebald", which must match the file's spelling "Piebald" in spite of
    // the small letter.
    const Result result =
        RunInProcess({"--female", "Pied, het Hypo", "--male", "piebald, Hypo", "--odds", "--genetics", file});
    EXPECT_EQ(result.status, kExitOk) << result.err;
    EXPECT_EQ(result.out, "     %  Chance  Looks like        Possible hets\n"
                          "25.00%     1/4  Pied              het Hypo\n"
                          "25.00%     1/4  Ghostly\n"
                          "12.50%     1/8  normal            het Hypo\n"
                          "12.50%     1/8  Super Pied        het Hypo\n"
                          "12.50%     1/8  Hypo\n"
                          "12.50%     1/8  Super Pied, Hypo\n");
    // Its words only: the built-in catalogue's are unknown there.
    const Result amel = RunInProcess({"--female", "Amel", "--json", "--genetics", file});
    // A catalogue given by --genetics replaces the built-in one and does not add to it, so even a
    // common word such as Amel is refused.
    EXPECT_EQ(amel.status, kExitUsage);
    EXPECT_EQ(amel.err, "clutchcast-cli: unknown trait word in --female: \"Amel\" (see --help)\n");
    EXPECT_EQ(amel.out, "");
}

// Shows the file's content after loading: the super's name and the other spelling stand on the
// allele's line, and the combination is written as a sum of its looks.
TEST_F(OwnCatalogue, TheGeneticsCommandPrintsItAsLoaded)
{
    const std::string file = Write("own.json", std::string(kPiedCatalogue));
    const Result result = RunInProcess({"genetics", "--genetics", file});
    EXPECT_EQ(result.status, kExitOk) << result.err;
    EXPECT_EQ(result.out, "Loci:\n"
                          "  Pied\n"
                          "    Pied: incomplete-dominant, the homozygote shows Super Pied; also Piebald\n"
                          "  Hypo\n"
                          "    Hypo: recessive\n"
                          "Combinations:\n"
                          "  Ghostly: Pied + Hypo\n");
}

struct BadFileRow {
    std::string name;
    std::string text;  // none: the file is not there
    // The command line without --genetics and its file, which the test adds at the end.
    std::vector<std::string_view> args;
};

// OwnCatalogue already derives from ::testing::Test, so the parameter comes through
// WithParamInterface. TestWithParam would bring in a second Test base.
class MalformedCatalogue : public OwnCatalogue, public ::testing::WithParamInterface<BadFileRow> { };

// Reads the same file once through the engine and once through the command, and asks that the
// command print the engine's own message after its name. The wording itself is not fixed here, so
// a changed engine message needs no change in this test.
TEST_P(MalformedCatalogue, RefusedWithTheCataloguesLine)
{
    const BadFileRow& row = GetParam();
    // With an empty text nothing is written, so the path names a file that does not exist in a
    // folder that does.
    const std::string file = row.text.empty() ? folder_ + "/missing.json" : Write("bad.json", row.text);
    std::string expected;
    try {
        // Only the exception matters, so the catalogue is dropped. Should the file be read after
        // all, FAIL ends the test, since there would be no message to compare with.
        static_cast<void>(ReadGeneticsCatalogueFile(file));
        FAIL() << "the engine read it";
    } catch (const TCatalogueError& error) {
        expected = std::string("clutchcast-cli: ") + error.what() + "\n";
    }
    // The row is const, so its arguments are copied before the file is added.
    std::vector<std::string_view> args = row.args;
    args.emplace_back("--genetics");
    // This is a view of the local string file, which outlives the run below.
    args.emplace_back(file);
    const Result result = RunInProcess(args);
    // A file that is missing or malformed counts as a bad argument, and nothing may reach stdout
    // before it is noticed.
    EXPECT_EQ(result.status, kExitUsage);
    EXPECT_EQ(result.err, expected);
    EXPECT_EQ(result.out, "");
}

// The rows pass through --odds, --json, and the genetics command with and without --json, since
// each must refuse a bad file in the same way. The last file is valid JSON with a sound locus; its
// fault is a combination naming Amel, a look the file does not define.
INSTANTIATE_TEST_SUITE_P(
    Files, MalformedCatalogue,
    ::testing::Values(BadFileRow{"UnknownModeWithOdds",
                                 R"({"loci": [{"name": "Pied", "alleles": [{"name": "Pied", "mode": "sometimes"}]}]})",
                                 {"--odds"}},
                      BadFileRow{"NotJsonWithJson", "{ loci", {"--json", "--female", "Amel"}},
                      BadFileRow{"MissingForTheGeneticsCommand", "", {"genetics"}},
                      BadFileRow{"UnknownLookInACombination",
                                 R"({"loci": [{"name": "Hypo", "alleles": [{"name": "Hypo", "mode": "recessive"}]}],
                      "combinations": [{"name": "Odd", "looks": ["Hypo", "Amel"]}]})",
                                 {"genetics", "--json"}}),
    [](const auto& info) { return info.param.name; });

TEST(GeneticsOption, NeedsTheOdds)
{
    // The file does not exist, yet the complaint is about the options: how they go together is
    // checked before the file is opened.
    const Result result = RunInProcess({"--female", "Amel", "--genetics", "/nonexistent.json"});
    EXPECT_EQ(result.status, kExitUsage);
    EXPECT_EQ(result.err, "clutchcast-cli: --genetics needs --odds or --json (see --help)\n");
}

// --- The genetics command on the built-in catalogue ----------------------------

TEST(GeneticsCommand, ListsLociAllelesCombinationsAndDisputes)
{
    const Result result = RunInProcess({"genetics"});
    ASSERT_EQ(result.status, kExitOk) << result.err;
    // Pieces of the text are looked for, not the whole, so other entries may be added to the
    // catalogue without touching this test. The "\n" at the start of a piece ties it to the
    // beginning of a line.
    for (const char* line : {"Loci:\n  Albino\n    Amel: recessive; also Amelanistic\n",
                             "\n    Ultra: recessive\n    Amel with Ultra: shows Ultramel\n",
                             "\n    Motley with Stripe: shows Motley (Motley over Stripe)\n",
                             "\n    Tessera: dominant, the homozygote looks alike\n",
                             "\n    Anery A: recessive; also Anery, Anerythristic, Anerythristic A, Anerytristic A\n",
                             "\nCombinations:\n  Butter: Amel + Caramel\n",
                             "\n  Avalanche: Amel + Anery A + Bloodred\n", "\nDisputed:\n  Motley, Stripe: "}) {
        EXPECT_NE(result.out.find(line), std::string::npos) << line;
    }
}

// The printed JSON must be usable as a catalogue file. The text is read back and then compared
// both with itself and with the catalogue in memory.
TEST(GeneticsCommand, JsonReadsBackAsTheSameCatalogue)
{
    const Result result = RunInProcess({"genetics", "--json"});
    ASSERT_EQ(result.status, kExitOk) << result.err;
    const TGeneticsCatalogue read = ReadGeneticsCatalogue(result.out, "genetics --json");
    const TGeneticsCatalogue& builtIn = BuiltInGeneticsCatalogue();
    // Writing the read catalogue again must give the same bytes. This alone would miss anything
    // the writer leaves out both times, so the fields are also compared with the built-in
    // catalogue.
    EXPECT_EQ(GeneticsJson(read), result.out);
    // The sizes are asserted, not just expected, because the loops below index both lists by the
    // length of one.
    ASSERT_EQ(read.LocusCount(), builtIn.LocusCount());
    ASSERT_EQ(read.Looks.size(), builtIn.Looks.size());
    for (std::size_t look = 0; look < read.Looks.size(); ++look) {
        EXPECT_EQ(read.Looks[look].Name, builtIn.Looks[look].Name);
        EXPECT_EQ(read.Looks[look].Spellings, builtIn.Looks[look].Spellings);
    }
    ASSERT_EQ(read.Combinations.size(), builtIn.Combinations.size());
    for (std::size_t c = 0; c < read.Combinations.size(); ++c) {
        // The looks are what is compared; the name only tells which combination differed.
        EXPECT_EQ(read.Combinations[c].Looks, builtIn.Combinations[c].Looks) << read.Combinations[c].Name;
    }
    EXPECT_EQ(read.Disputed.size(), builtIn.Disputed.size());
}

// --- The report and the square: the window's nine genes only -----------------

struct RefusalRow {
    std::string name;
    std::vector<std::string_view> args;
    // The whole of stderr, including the newline at its end.
    std::string err;
};

class OutsideTheWindow : public ::testing::TestWithParam<RefusalRow> { };

// These words are known to the catalogue but cannot be shown by the report or the square, so the
// error points to the options that can take them.
TEST_P(OutsideTheWindow, NamedWithTheWayToItsOdds)
{
    const Result result = RunInProcess(GetParam().args);
    EXPECT_EQ(result.status, kExitUsage);
    EXPECT_EQ(result.err, GetParam().err);
    EXPECT_EQ(result.out, "");
}

// The refusal quotes the whole item, "het Ultra" or "homozygous Tessera", and passes over good
// ones before it, as in "Hypo, Ultramel". "Motley het Stripe" without a comma is accepted by
// --odds above but not here. In the last row a word that no catalogue entry matches keeps the
// plain "unknown trait word" error, even with Tessera in the same list.
INSTANTIATE_TEST_SUITE_P(
    Report, OutsideTheWindow,
    ::testing::Values(
        RefusalRow{"DominantLocus",
                   {"--female", "Tessera"},
                   "clutchcast-cli: \"Tessera\" is not one of the window's nine genes: use --odds or --json (see "
                   "--help)\n"},
        RefusalRow{"SecondAlbinoAllele",
                   {"--perc", "--male", "Hypo, Ultramel"},
                   "clutchcast-cli: \"Ultramel\" is not one of the window's nine genes: use --odds or --json (see "
                   "--help)\n"},
        RefusalRow{"HetOfAnotherAllele",
                   {"--grid", "--female", "Amel, het Ultra"},
                   "clutchcast-cli: \"het Ultra\" is not one of the window's nine genes: use --odds or --json (see "
                   "--help)\n"},
        RefusalRow{"Homozygous",
                   {"--combos", "--female", "homozygous Tessera"},
                   "clutchcast-cli: \"homozygous Tessera\" is not one of the window's nine genes: use --odds or "
                   "--json (see --help)\n"},
        RefusalRow{"CombinationOfTheNineGenes",
                   {"--phenotype", "--male", "Fire"},
                   "clutchcast-cli: \"Fire\" is not one of the window's words: use --odds or --json (see --help)\n"},
        RefusalRow{"HetWithoutAComma",
                   {"--female", "Motley het Stripe"},
                   "clutchcast-cli: \"Motley het Stripe\" is not one of the window's words: use --odds or --json "
                   "(see --help)\n"},
        RefusalRow{"UnknownStaysUnknown",
                   {"--female", "Amel, Sparkle, Tessera"},
                   "clutchcast-cli: unknown trait word in --female: \"Sparkle\" (see --help)\n"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace clutchcast::cli

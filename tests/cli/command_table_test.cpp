// The companion's commands as the table states them: the help and usage
// texts and the exit statuses byte for byte (a golden table), and the help
// and the manual page checked against the table, so that a command or an
// option added to the table and not to them is caught.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli.h"
#include "collection_cli.h"
#include "command_table.h"

namespace clutchcast::cli {
namespace {

// Two kinds of check hold the command line to its table. The parameterised half feeds argument
// lists to `Run`, captures both streams in strings and compares status, stdout and stderr whole
// with literal text or with a golden file. The other half walks `Commands()`, checks that the
// entries agree with the lookups, and searches the help texts and the manual page for each
// collection command's words and for option names. The manual is first turned from roff source
// into plain text, because its font markup would otherwise split the phrases being searched for.
std::string ReadFile(const std::string& path)
{
    // Binary mode keeps line endings untranslated, which a byte for byte comparison needs.
    std::ifstream file(path, std::ios::binary);
    // A fatal ASSERT cannot be used in a function that returns a value. With a file that does not
    // open, the failure is recorded with its path and the read below yields an empty string.
    EXPECT_TRUE(file) << path;
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string Golden(const std::string& name)
{
    return ReadFile(std::string(CLUTCHCAST_CLI_GOLDEN) + "/" + name);
}

// A font macro's line (".BI plan \" TARGET\"") as it reads: its arguments
// joined without spaces ("plan TARGET").
std::string FontMacroText(const std::string& line)
{
    // Starts after the first space, so the caller must pass a line that has one. In `.BI plan "
    // TARGET"` the space after `plan` is outside quotes and dropped, while the one before TARGET
    // is inside and kept, giving `plan TARGET`.
    std::string text;
    bool quoted = false;
    for (std::size_t i = line.find(' ') + 1; i < line.size(); ++i) {
        // The quote marks only switch the state and are not copied.
        if (line[i] == '"') {
            quoted = !quoted;
        } else if (line[i] != ' ' || quoted) {
            text += line[i];
        }
    }
    return text;
}

// The manual page as it reads: fonts dropped, "\-" a dash.
std::string ManualText()
{
    std::istringstream lines(ReadFile(CLUTCHCAST_MAN_PAGE));
    std::string plain;
    for (std::string line; std::getline(lines, line);) {
        // The length test comes first so that `line[1]` exists. A line without a space gives npos,
        // which fails `<= 3`, so `FontMacroText` always has an argument to start from. Section
        // headings such as `.SH SYNOPSIS` fail the letter test and pass through unchanged, and a
        // later test finds the synopsis by them.
        const bool fontMacro = line.size() > 3 && line[0] == '.' && line.find(' ') <= 3 &&
                               std::string_view("BIR").find(line[1]) != std::string_view::npos;
        if (fontMacro) {
            line = FontMacroText(line);
        }
        for (std::size_t i = 0; i < line.size(); ++i) {
            // `compare` cuts its range at the end of the line, so a backslash among the last
            // characters is no danger. Skipping 2 here plus the loop's own step passes over all
            // three characters: `\fBplan\fR` becomes `plan`. Escapes other than these and `\-` are
            // copied as they stand.
            if (line.compare(i, 3, "\\fB") == 0 || line.compare(i, 3, "\\fI") == 0 || line.compare(i, 3, "\\fR") == 0) {
                i += 2;
            } else if (line.compare(i, 2, "\\-") == 0) {
                plain += '-';
                ++i;
            } else {
                plain += line[i];
            }
        }
        // `getline` removed the newline. It has to come back because the command search uses a
        // leading newline to match only at the start of a line.
        plain += '\n';
    }
    return plain;
}

// A command's word and its positional words: "prove NAME TRAIT".
std::string CommandWords(const TCommand& command)
{
    const std::string_view usage = command.usage;
    // The words end at the first optional part or the first option, whichever comes sooner. In
    // `add NAME --sex S [--looks WORDS]` the ` --` at 8 beats the ` [` at 16, leaving `add NAME`.
    // With neither present, as in `remove NAME`, both searches give npos and `substr` returns the
    // whole usage.
    const std::size_t end = std::min(usage.find(" ["), usage.find(" --"));
    return std::string(usage.substr(0, end));
}

// No collection file is opened by any of these lines: a file that does not
// exist, in a folder that does not either, shows it.
constexpr std::string_view kNoFile = "--collection=/nonexistent/clutchcast/collection.sqlite";

// One run of the program and everything it must print.
struct GoldenRow {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters and digits.
    std::string name;
    // The arguments without the program's name. These are views, so they must point at text that
    // outlives the test run, as string literals do; a temporary string here would dangle.
    std::vector<std::string_view> args;
    int status;
    std::string out;  // the whole of stdout; a name in golden/ when it starts with '@'
    std::string err;  // the whole of stderr
};

// Adds nothing to the base class; it exists to tie the rows to the test body.
class CommandTexts : public ::testing::TestWithParam<GoldenRow> { };

TEST_P(CommandTexts, AreExactlyAsBefore)
{
    const GoldenRow& row = GetParam();
    std::ostringstream out;
    std::ostringstream err;
    // The streams are passed in, so the output lands in strings and no process has to be started.
    const int status = cli::Run(row.args, out, err, ".");
    // Non-fatal checks let one failing row show its status and both texts together.
    EXPECT_EQ(status, row.status);
    // `@help.txt` loads `help.txt` from the golden folder; other values, the empty string
    // included, are compared literally.
    EXPECT_EQ(out.str(), row.out.starts_with('@') ? Golden(row.out.substr(1)) : row.out);
    EXPECT_EQ(err.str(), row.err);
}

// Usage errors of the cross end by pointing to `--help`, those of the collection commands to
// `clutchcast-cli help`. A row built with the wrong one of the two helpers fails on that ending.
std::string CrossError(const std::string& message)
{
    return "clutchcast-cli: " + message + " (see --help)\n";
}

std::string CommandError(const std::string& message)
{
    return "clutchcast-cli: " + message + " (see clutchcast-cli help)\n";
}

// Several rows pin which complaint wins when a line has more than one. `--help --odds --json`
// prints the help although the last two clash, yet `-h --help` is refused as a repeat. `--clutch
// abc --bogus` reports the bad number, not the unknown option. Missing or surplus words are
// answered with the command's full usage, so changing such a usage in the table means changing its
// row here too.
INSTANTIATE_TEST_SUITE_P(
    Companion, CommandTexts,
    ::testing::Values(
        GoldenRow{"Help", {"--help"}, kExitOk, "@help.txt", ""},
        GoldenRow{"HelpShort", {"-h"}, kExitOk, "@help.txt", ""},
        GoldenRow{"HelpBeforeBadOptions", {"--help", "--odds", "--json"}, kExitOk, "@help.txt", ""},
        GoldenRow{"Version", {"--version"}, kExitOk, "clutchcast-cli " CLUTCHCAST_VERSION "\n", ""},
        GoldenRow{"CommandsHelp", {"help"}, kExitOk, "@commands_help.txt", ""},
        GoldenRow{"CommandsHelpOnAFile", {kNoFile, "help"}, kExitOk, "@commands_help.txt", ""},
        // The cross's usage errors.
        GoldenRow{"UnknownOption", {"--bogus"}, kExitUsage, "", CrossError("unknown option: --bogus")},
        GoldenRow{"UnknownShortOption", {"-x"}, kExitUsage, "", CrossError("unknown option: -x")},
        GoldenRow{"AWord",
                  {"Amel"},
                  kExitUsage,
                  "",
                  CrossError("unexpected argument \"Amel\": trait words follow --female or --male")},
        GoldenRow{"ADash",
                  {"--female", "Amel", "-"},
                  kExitUsage,
                  "",
                  CrossError("unexpected argument \"-\": trait words follow --female or --male")},
        GoldenRow{"AWordAfterTheEnd",
                  {"--", "--male"},
                  kExitUsage,
                  "",
                  CrossError("unexpected argument \"--male\": trait words follow --female or --male")},
        GoldenRow{"NextOptionIsNoValue",
                  {"--female", "--male", "Amel"},
                  kExitUsage,
                  "",
                  CrossError("option --female is missing its value")},
        GoldenRow{"NegativeClutch",
                  {"--clutch", "-3", "--odds"},
                  kExitUsage,
                  "",
                  CrossError("bad clutch size \"-3\": a whole number from 1 to 100")},
        GoldenRow{"BadClutchNamedFirst",
                  {"--clutch", "abc", "--bogus"},
                  kExitUsage,
                  "",
                  CrossError("bad clutch size \"abc\": a whole number from 1 to 100")},
        GoldenRow{
            "ClutchWithoutOdds", {"--clutch", "5"}, kExitUsage, "", CrossError("--clutch needs --odds or --json")},
        GoldenRow{"OddsAndJson",
                  {"--odds", "--json"},
                  kExitUsage,
                  "",
                  CrossError("--odds and --json cannot go together: choose one")},
        GoldenRow{"ReportOptionWithOdds",
                  {"--grid", "--perc", "--json"},
                  kExitUsage,
                  "",
                  CrossError("--perc does not go with --json")},
        GoldenRow{"RepeatedUnderTwoNames",
                  {"-h", "--help"},
                  kExitUsage,
                  "",
                  CrossError("option given more than once: --help")},
        GoldenRow{"SwitchWithAValue", {"--perc=1"}, kExitUsage, "", CrossError("option takes no value: --perc")},
        GoldenRow{"UnknownTraitWord",
                  {"--female", "Hipo"},
                  kExitUsage,
                  "",
                  CrossError("unknown trait word in --female: \"Hipo\"")},
        // The collection's usage errors, before any file is opened.
        GoldenRow{"CollectionWithoutValue",
                  {"--collection"},
                  kExitUsage,
                  "",
                  CommandError("option --collection is missing its value")},
        GoldenRow{"CollectionEmpty",
                  {"--collection="},
                  kExitUsage,
                  "",
                  CommandError("option --collection needs a file name")},
        GoldenRow{"CollectionWithoutCommand",
                  {kNoFile},
                  kExitUsage,
                  "",
                  CommandError("a command is missing after --collection")},
        GoldenRow{"UnknownCommand", {kNoFile, "breed"}, kExitUsage, "", CommandError("unknown command \"breed\"")},
        GoldenRow{"AddMissingName",
                  {kNoFile, "add"},
                  kExitUsage,
                  "",
                  CommandError("missing argument: usage: add NAME --sex S [--looks WORDS] [--hets WORDS] [--dam NAME "
                               "--sire NAME] [--hatched YEAR] [--status S] [--notes TEXT]")},
        GoldenRow{"EditMissingName",
                  {kNoFile, "edit"},
                  kExitUsage,
                  "",
                  CommandError("missing argument: usage: edit NAME [--name NEW] [add's options]")},
        GoldenRow{"RemoveMissingName",
                  {kNoFile, "remove"},
                  kExitUsage,
                  "",
                  CommandError("missing argument: usage: remove NAME")},
        GoldenRow{"ClutchMissingSire",
                  {kNoFile, "clutch", "Peach"},
                  kExitUsage,
                  "",
                  CommandError("missing argument: usage: clutch DAM SIRE [--laid YYYY-MM-DD] [--eggs N] [--babies \"8 "
                               "normal; 2 Amel, Hypo\"]")},
        GoldenRow{"ClutchesWithAWord",
                  {kNoFile, "clutches", "all"},
                  kExitUsage,
                  "",
                  CommandError("unexpected argument \"all\": usage: clutches [--json]")},
        GoldenRow{"ImportMissingFile",
                  {kNoFile, "import"},
                  kExitUsage,
                  "",
                  CommandError("missing argument: usage: import FILE")},
        GoldenRow{"ExportTwoFiles",
                  {kNoFile, "export", "a", "b"},
                  kExitUsage,
                  "",
                  CommandError("unexpected argument \"b\": usage: export [FILE]")},
        GoldenRow{"ListUnknownOption",
                  {kNoFile, "list", "--csv"},
                  kExitUsage,
                  "",
                  CommandError("unknown option for list: --csv")},
        GoldenRow{"ShowMissingName",
                  {kNoFile, "show"},
                  kExitUsage,
                  "",
                  CommandError("missing argument: usage: show NAME [--json]")},
        GoldenRow{"ShowSwitchWithAValue",
                  {kNoFile, "show", "Peach", "--json=1"},
                  kExitUsage,
                  "",
                  CommandError("option takes no value: --json")},
        GoldenRow{"PairMissingMale",
                  {kNoFile, "pair", "Peach"},
                  kExitUsage,
                  "",
                  CommandError("missing argument: usage: pair FEMALE MALE [--clutch N] [--odds | --json]")},
        GoldenRow{"PairClutchWithoutValue",
                  {kNoFile, "pair", "Peach", "Bolt", "--clutch", "--json"},
                  kExitUsage,
                  "",
                  CommandError("option --clutch is missing its value")},
        GoldenRow{"PlanMissingTarget",
                  {kNoFile, "plan"},
                  kExitUsage,
                  "",
                  CommandError("missing argument: usage: plan TARGET [--clutch N] [--limit N] [--json]")},
        GoldenRow{"ProveRepeatedOption",
                  {kNoFile, "prove", "Peach", "Amel", "--json", "--json"},
                  kExitUsage,
                  "",
                  CommandError("option given more than once: --json")},
        GoldenRow{"ProveMissingTrait",
                  {kNoFile, "prove", "Peach"},
                  kExitUsage,
                  "",
                  CommandError("missing argument: usage: prove NAME TRAIT [--clutch N] [--json]")},
        GoldenRow{
            "HelpWithAWord", {"help", "me"}, kExitUsage, "", CommandError("unexpected argument \"me\": usage: help")},
        GoldenRow{
            "HelpWithAnOption", {"help", "--help"}, kExitUsage, "", CommandError("unknown option for help: --help")}),
    [](const auto& info) { return info.param.name; });

// --- The help and the manual against the table --------------------------------

TEST(CommandTable, TheCrossComesFirstAndEveryCommandWordOnce)
{
    const std::vector<TCommand>& commands = Commands();
    // Fatal, because `front()` on an empty vector is undefined.
    ASSERT_FALSE(commands.empty());
    // Compares addresses: `CrossCommand()` must return the table's own entry, not an equal copy.
    EXPECT_EQ(&CrossCommand(), &commands.front());
    EXPECT_EQ(CrossCommand().kind, TCommandKind::Cross);
    for (const TCommand& command : commands) {
        if (command.kind == TCommandKind::Collection) {
            // Comparing addresses also catches duplicates. If two entries shared a word, the
            // lookup could return only one of them for it, and the other would fail here.
            EXPECT_EQ(FindCommand(command.name), &command) << command.name;
            EXPECT_TRUE(IsCollectionCommand({command.name})) << command.name;
            // The space after the name makes it match as a whole word, so `clutches [--json]`
            // would not pass as the usage of `clutch`. The usage of `help` is the bare word, with
            // no space to look for.
            EXPECT_TRUE(std::string_view(command.usage)
                            .starts_with(std::string(command.name) + (command.name == "help" ? "" : " ")))
                << command.usage;
            EXPECT_LE(command.minWords, command.maxWords) << command.name;
        }
    }
    // An empty word must find nothing rather than fall through to some entry.
    EXPECT_EQ(FindCommand(""), nullptr);
}

TEST(CommandTable, HelpAndTheManualNameEveryCommandWithItsWords)
{
    const std::string help(CommandsHelpText());
    const std::string manual = ManualText();
    for (const TCommand& command : Commands()) {
        // The cross has a test of its own below, since its options are looked for in other places.
        if (command.kind != TCommandKind::Collection) {
            continue;
        }
        const std::string words = CommandWords(command);
        // The command list is not required to have a line for `help` itself.
        if (command.name != "help") {
            // The two leading spaces tie the match to an indented entry, so a mention in running
            // text after a single space does not count.
            EXPECT_NE(help.find("  " + words), std::string::npos) << words;
        }
        // The newline demands that the words begin a line of the manual, which a passing mention
        // inside a sentence does not.
        EXPECT_NE(manual.find("\n" + words), std::string::npos) << words << " is not an entry of the manual";
        for (const TOptionSpec& option : command.options) {
            // Options are looked for across the whole page, not just within the command's entry.
            EXPECT_NE(manual.find(std::string(option.name)), std::string::npos)
                << option.name << " of " << command.name << " is not in the manual";
        }
    }
}

TEST(CommandTable, TheCrossOptionsAreInTheHelpAndTheManualsSynopsis)
{
    const std::string help = CrossHelpText();
    const std::string manual = ManualText();
    const std::size_t synopsis = manual.find(".SH SYNOPSIS");
    const std::size_t description = manual.find(".SH DESCRIPTION");
    // Both positions must be real before the slice: `substr` throws when its start is npos.
    ASSERT_NE(synopsis, std::string::npos);
    ASSERT_NE(description, std::string::npos);
    // Only the text between the two headings counts, so an option described further down but left
    // out of the synopsis still fails. This relies on SYNOPSIS standing before DESCRIPTION.
    const std::string manualSynopsis = manual.substr(synopsis, description - synopsis);
    EXPECT_TRUE(help.starts_with(CrossCommand().usage));
    for (const TOptionSpec& option : CrossCommand().options) {
        // An option with an alias is looked for by the alias, the form expected right after the
        // indent; one without is looked for by its full name.
        EXPECT_NE(help.find("  " + std::string(option.alias.empty() ? option.name : option.alias)), std::string::npos)
            << option.name;
        // Here and in the usage the full name is required even when the option has an alias.
        EXPECT_NE(manualSynopsis.find(std::string(option.name)), std::string::npos)
            << option.name << " is not in the manual's synopsis";
        EXPECT_NE(CrossCommand().usage.find(std::string(option.name)), std::string::npos)
            << option.name << " is not in the usage";
    }
    // Checked by name, apart from the loop over the cross's options, because it is what leads from
    // the cross to the collection commands.
    EXPECT_NE(manualSynopsis.find("--collection"), std::string::npos);
}

}  // namespace
}  // namespace clutchcast::cli

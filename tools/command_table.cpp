/*
 * Builds the list of commands once, on first use, and hands out references into it. Each entry
 * ties a command's word limits, options and usage to the function that runs it; the cross stands
 * first and is fetched by position, while the rest are looked up by their word. The cross's help
 * is joined from its own entry and the literals kept here, so an option added to its list brings
 * its help line along. The collection commands' help is one fixed text, printed by the "help"
 * entry.
 */
#include "command_table.h"

#include <algorithm>
#include <ostream>

#include "cli.h"
#include "collection_commands.h"
#include "cross_command.h"
#include "genetics_command.h"

namespace clutchcast::cli {

namespace {

// Serves as the usage of the cross's entry and, through that entry, as the head of CrossHelpText.
// It ends in a newline because the next block is appended straight after it.
constexpr std::string_view kCrossUsage =
    "usage: clutchcast-cli [--female WORDS] [--male WORDS] [--perc] [--combos] [--phenotype] [--grid] [--]\n"
    "       clutchcast-cli [--female WORDS] [--male WORDS] --odds|--json [--clutch N] [--genetics FILE] [--]\n"
    "       clutchcast-cli [--collection FILE] COMMAND ...   (the keeper's collection; see \"clutchcast-cli help\")\n"
    "       clutchcast-cli --help | --version\n";

// Fixed text, not derived from the catalogue: the words and examples have to be kept in step by
// hand with what the two word readers accept.
constexpr std::string_view kCrossWords =
    "  WORDS: comma-separated trait words, e.g. \"Amel, het Caramel\"; \"het \" before a word\n"
    "         means the het box; \"normal\" is no trait and empty items are skipped.\n"
    "         Names: Amel/Amelanistic, Anery A/Anerytristic A, Charcoal, Stripe, Motley,\n"
    "         Caramel, Hypo, Lavender, Bloodred, Butter, Opal, Amber, Snow, Blizzard,\n"
    "         Pewter, Ghost. Words apply in order, as ticking the boxes does: a later\n"
    "         word for a gene replaces an earlier one (\"Amel, 66% het Amel\" is a 66% het).\n"
    "         A possible het (with --odds or --json): \"66% het Amel\" or \"50% het Amel\";\n"
    "         \"100% het Amel\" is \"het Amel\".\n"
    "         With --odds or --json the words are those of the loci catalogue\n"
    "         (\"clutchcast-cli genetics\" lists them): any look (\"Ultramel\", \"Tessera\",\n"
    "         \"Avalanche\"), \"het X\" for an allele carried unseen, \"homozygous X\" for a\n"
    "         dominant allele proven homozygous; a het may follow a look without a comma\n"
    "         (\"Motley het Stripe\"). The report and the square take the nine genes above.\n";

// The bare "--" is no entry of CrossOptions, so the loop over the options cannot supply its line;
// CrossHelpText adds it after them.
constexpr std::string_view kCrossEndOfOptions = "  --           end of the options\n";

constexpr std::string_view kCrossStatuses =
    "Each option may be given once; a repeated option is an error.\n"
    "Exit status: 0 done; 1 the output could not be written, or out of memory;\n"
    "2 bad arguments (one line on stderr names the bad word); the collection commands\n"
    "also use 3 and 4 (see \"clutchcast-cli help\").\n";

// Written out apart from the usage strings in MakeCommands, so a command whose options change has
// to be edited in both places.
constexpr std::string_view kCommandUsage =
    "usage: clutchcast-cli [--collection FILE] COMMAND ...\n"
    "  add NAME --sex S [--looks WORDS] [--hets WORDS] [--dam NAME --sire NAME]\n"
    "      [--hatched YEAR] [--status S] [--notes TEXT]\n"
    "  edit NAME [--name NEW] [add's options]       remove NAME\n"
    "  clutch DAM SIRE [--laid YYYY-MM-DD] [--eggs N] [--babies \"8 normal; 2 Amel, Hypo\"]\n"
    "  clutches [--json]     list [--json]     show NAME [--json]\n"
    "  pair FEMALE MALE [--clutch N] [--odds | --json]\n"
    "  plan TARGET [--clutch N] [--limit N] [--json]\n"
    "  prove NAME TRAIT [--clutch N] [--json]\n"
    "  import FILE           export [FILE]\n"
    "  genetics [--json] [--genetics FILE]   the loci the odds know, as loaded\n"
    "WORDS, TARGET and TRAIT are the loci catalogue's words (\"clutchcast-cli genetics\"):\n"
    "\"Ultramel, het Stripe\", \"66% het Hypo\", \"Tessera, Snow\"; prove takes one gene, \"Amel\"\n"
    "(is it carried unseen?) or \"homozygous Tessera\" (is a dominant gene held twice?).\n"
    "The collection is $XDG_DATA_HOME/clutchcast/collection.sqlite unless --collection names another.\n"
    "Exit status: 0 done; 1 the output could not be written; 2 bad arguments or a record\n"
    "the collection refuses; 3 the collection file cannot be used (locked, read-only, not a\n"
    "collection, or written by a newer version); 4 the records give no answer (they clash,\n"
    "or the family is too intertwined to reckon).\n";

// Has the signature of TCommand::run so that "help" can be an ordinary entry; fixed text needs
// neither the line nor the decimal separator.
int PrintCommandsHelp(const TCommandLine& /*line*/, std::ostream& out, std::string_view /*separator*/)
{
    out << kCommandUsage;
    return kExitOk;
}

// Shared by "add" and "edit". A vector is filled at run time, before main, and MakeCommands copies
// it, so Commands() must not be called first from another file's static initializer, which could
// run while this is still empty.
const std::vector<TOptionSpec> kAnimalOptions = {
    Valued("--sex"),  Valued("--looks"),   Valued("--hets"),   Valued("--dam"),
    Valued("--sire"), Valued("--hatched"), Valued("--status"), Valued("--notes"),
};

// Takes options by value, so the caller's list stays as it was: "edit" gets the eight animal
// options plus --name, nine in all, while "add" keeps eight.
std::vector<TOptionSpec> With(std::vector<TOptionSpec> options, std::initializer_list<TOptionSpec> more)
{
    options.insert(options.end(), more.begin(), more.end());
    return options;
}

constexpr TOptionSpec kJson = Switch("--json");
// Unlike the cross's option of the same name, this one sets neither check nor numeric, so reading
// the line does not test the number; that is left to the command that takes it.
constexpr TOptionSpec kClutch = Valued("--clutch");

// The cross has to stay the first entry, because CrossCommand takes the front one. The two numbers
// in an entry are the fewest and the most words after the command: "clutch" with 2, 2 needs both
// parents, "export" with 0, 1 may go without its file. "genetics" and "help" name their run
// functions directly, not through OnCollection, as neither works on a collection.
std::vector<TCommand> MakeCommands()
{
    constexpr auto Collection = TCommandKind::Collection;
    return {
        TCommand{"", TCommandKind::Cross, 0, 0, CrossOptions(), kCrossUsage, RunCross},
        TCommand{"add", Collection, 1, 1, kAnimalOptions,
                 "add NAME --sex S [--looks WORDS] [--hets WORDS] [--dam NAME --sire NAME] [--hatched YEAR] "
                 "[--status S] [--notes TEXT]",
                 OnCollection<Add>},
        TCommand{"edit", Collection, 1, 1, With(kAnimalOptions, {Valued("--name")}),
                 "edit NAME [--name NEW] [add's options]", OnCollection<Edit>},
        TCommand{"remove", Collection, 1, 1, {}, "remove NAME", OnCollection<Remove>},
        TCommand{"clutch",
                 Collection,
                 2,
                 2,
                 {Valued("--laid"), Valued("--eggs"), Valued("--babies")},
                 "clutch DAM SIRE [--laid YYYY-MM-DD] [--eggs N] [--babies \"8 normal; 2 Amel, Hypo\"]",
                 OnCollection<RecordClutch>},
        TCommand{"clutches", Collection, 0, 0, {kJson}, "clutches [--json]", OnCollection<Clutches>},
        TCommand{"import", Collection, 1, 1, {}, "import FILE", OnCollection<Import>},
        TCommand{"export", Collection, 0, 1, {}, "export [FILE]", OnCollection<Export>},
        TCommand{"list", Collection, 0, 0, {kJson}, "list [--json]", OnCollection<List>},
        TCommand{"show", Collection, 1, 1, {kJson}, "show NAME [--json]", OnCollection<Show>},
        TCommand{"pair",
                 Collection,
                 2,
                 2,
                 {kClutch, Switch("--odds"), kJson},
                 "pair FEMALE MALE [--clutch N] [--odds | --json]",
                 OnCollection<Pair>},
        TCommand{"plan",
                 Collection,
                 1,
                 1,
                 {kClutch, Valued("--limit"), kJson},
                 "plan TARGET [--clutch N] [--limit N] [--json]",
                 OnCollection<Plan>},
        TCommand{
            "prove", Collection, 2, 2, {kClutch, kJson}, "prove NAME TRAIT [--clutch N] [--json]", OnCollection<Prove>},
        TCommand{"genetics",
                 Collection,
                 0,
                 0,
                 {kJson, Valued("--genetics")},
                 "genetics [--json] [--genetics FILE]",
                 RunGenetics},
        TCommand{"help", Collection, 0, 0, {}, "help", PrintCommandsHelp},
    };
}

}  // namespace

// The static local is built by the first call, and the language makes that happen once even if
// threads race. The reference, and pointers to entries such as TCommandLine::command, stay valid
// until the program ends.
const std::vector<TCommand>& Commands()
{
    static const std::vector<TCommand> commands = MakeCommands();
    return commands;
}

const TCommand& CrossCommand()
{
    return Commands().front();
}

// Compares the whole word, case included, and gives null when nothing matches. The pointer leads
// into the static table, so the caller does not own it.
const TCommand* FindCommand(std::string_view word)
{
    const std::vector<TCommand>& commands = Commands();
    const auto found = std::find_if(commands.begin(), commands.end(), [word](const TCommand& command) {
        // The kind is tested as well as the name because the cross has an empty name: without it
        // an empty argument would find the cross as if it were a command word.
        return command.kind == TCommandKind::Collection && command.name == word;
    });
    return found == commands.end() ? nullptr : &*found;
}

std::string CrossHelpText()
{
    std::string text(CrossCommand().usage);
    text += kCrossWords;
    // Help texts are appended raw, in table order, so each has to bring its own newline; an option
    // without help adds nothing.
    for (const TOptionSpec& option : CrossCommand().options) {
        text += option.help;
    }
    text += kCrossEndOfOptions;
    text += kCrossStatuses;
    return text;
}

// A view is enough here, as the literal behind it lasts as long as the program.
std::string_view CommandsHelpText()
{
    return kCommandUsage;
}

}  // namespace clutchcast::cli

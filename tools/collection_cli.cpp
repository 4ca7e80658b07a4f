/*
 * Runs the companion's commands on a stored collection, from the argument list to the exit status.
 * ParseCommandLine checks the arguments against kCommands; then RunCollectionCommand opens the
 * store, and Dispatch hands both to one command function through a Context. Commands that list or
 * reckon load a copy of the collection and build names, marks and chances from it; TNameIndex
 * points into that copy, which must therefore outlive it. A command function returns a status or
 * throws, and the throws become messages and statuses in RunCollectionCommand.
 */
#include "collection_cli.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <unordered_map>

#include "atomic_file.h"
#include "cli.h"
#include "engine/family_chances.h"
#include "engine/family_pair_odds.h"
#include "engine/family_texts.h"
#include "engine/odds.h"
#include "engine/pairing_planner.h"
#include "engine/readable_chance.h"
#include "engine/trait_words.h"
#include "odds_output.h"
#include "record_marks.h"
#include "store/collection_file.h"
#include "store/collection_rules.h"
#include "store/collection_store.h"
#include "store/impossible_records.h"
#include "store/record_words.h"
#include "store/store_error.h"
#include "store/trait_text.h"

namespace clutchcast::cli {

namespace {

using nlohmann::ordered_json;

// A bad argument or a record the collection refuses: status 2.
struct CommandError {
    // Not derived from std::exception, so the handlers for std::runtime_error in this file let it
    // pass through to RunCollectionCommand.
    std::string message;
};

// The records cannot answer the question (a clash, a tangle): status 4.
struct NoAnswer {
    std::string message;
};

struct OptionSpec {
    std::string_view name;
    // False for a flag: ParseCommandLine then refuses "--json=x" and stores an empty value, so
    // that Has still finds the flag.
    bool takesValue;
};

// One command's grammar. ParseCommandLine holds the number of words between minWords and maxWords,
// both inclusive, and quotes usage when the count is off; Dispatch compares the name.
struct CommandSpec {
    std::string_view name;
    std::size_t minWords;  // positional words after the command
    std::size_t maxWords;
    std::vector<OptionSpec> options;
    std::string_view usage;
};

// Must stay above kCommands: both are built at start-up in the order they stand in the file, and
// kCommands copies this list.
const std::vector<OptionSpec> kAnimalOptions = {
    {"--sex", true},  {"--looks", true},   {"--hets", true},   {"--dam", true},
    {"--sire", true}, {"--hatched", true}, {"--status", true}, {"--notes", true},
};

// Takes the first list by value, so the shared kAnimalOptions stays as it is and edit gets its own
// longer copy.
std::vector<OptionSpec> With(std::vector<OptionSpec> options, std::initializer_list<OptionSpec> more)
{
    options.insert(options.end(), more.begin(), more.end());
    return options;
}

// The size is written out, so a new row needs the 13 raised as well. A size larger than the rows
// would leave an entry with an empty name, which FindCommand would match to an empty argument. A
// new row also needs a branch in Dispatch.
const std::array<CommandSpec, 13> kCommands = {
    CommandSpec{"add", 1, 1, kAnimalOptions,
                "add NAME --sex S [--looks WORDS] [--hets WORDS] [--dam NAME --sire NAME] [--hatched YEAR] "
                "[--status S] [--notes TEXT]"},
    CommandSpec{"edit", 1, 1, With(kAnimalOptions, {{"--name", true}}), "edit NAME [--name NEW] [add's options]"},
    CommandSpec{"remove", 1, 1, {}, "remove NAME"},
    CommandSpec{"clutch",
                2,
                2,
                {{"--laid", true}, {"--eggs", true}, {"--babies", true}},
                "clutch DAM SIRE [--laid YYYY-MM-DD] [--eggs N] [--babies \"8 normal; 2 Amel, Hypo\"]"},
    CommandSpec{"clutches", 0, 0, {{"--json", false}}, "clutches [--json]"},
    CommandSpec{"import", 1, 1, {}, "import FILE"},
    CommandSpec{"export", 0, 1, {}, "export [FILE]"},
    CommandSpec{"list", 0, 0, {{"--json", false}}, "list [--json]"},
    CommandSpec{"show", 1, 1, {{"--json", false}}, "show NAME [--json]"},
    CommandSpec{"pair",
                2,
                2,
                {{"--clutch", true}, {"--odds", false}, {"--json", false}},
                "pair FEMALE MALE [--clutch N] [--odds | --json]"},
    CommandSpec{"plan",
                1,
                1,
                {{"--clutch", true}, {"--limit", true}, {"--json", false}},
                "plan TARGET [--clutch N] [--limit N] [--json]"},
    CommandSpec{"prove", 2, 2, {{"--clutch", true}, {"--json", false}}, "prove NAME TRAIT [--clutch N] [--json]"},
    CommandSpec{"help", 0, 0, {}, "help"},
};

// Matches the exact spelling, case included. The pointer leads into kCommands, so it stays good
// for the whole run; nullptr means there is no such command.
const CommandSpec* FindCommand(std::string_view word)
{
    const auto found = std::find_if(kCommands.begin(), kCommands.end(),
                                    [word](const CommandSpec& command) { return command.name == word; });
    return found == kCommands.end() ? nullptr : &*found;
}

// The words and option values are views into the arguments given to ParseCommandLine, so those
// must outlive this; the option names are views into kCommands.
struct CommandLine {
    std::optional<std::filesystem::path> file;
    const CommandSpec* command = nullptr;
    std::vector<std::string_view> words;
    // Keyed by the name as kCommands spells it, without a "=value" part.
    std::map<std::string_view, std::string_view> options;

    [[nodiscard]] bool Has(std::string_view option) const { return options.contains(option); }
    // Tells an option left out (nullopt) from one given empty, a difference edit relies on to
    // clear a hatch year or the notes.
    [[nodiscard]] std::optional<std::string_view> Value(std::string_view option) const
    {
        const auto found = options.find(option);
        return found == options.end() ? std::nullopt : std::optional(found->second);
    }
};

// Passes the word through Printable first, because it comes from the arguments or the records and
// ends up in a message on the terminal.
std::string Quoted(std::string_view word)
{
    std::string text(1, '"');
    text += Printable(word);
    text += '"';
    return text;
}

// Takes an optional --collection, then the command, then words and options in whatever order they
// come. "plan Amel --limit=5" gives the command plan, the word Amel and the option --limit with
// the value "5". Values are not interpreted and names are not looked up here, so a CommandError
// from this point comes before the store is opened.
CommandLine ParseCommandLine(const std::vector<std::string_view>& args)
{
    CommandLine line;
    std::size_t i = 0;
    // Accepted just in front of the command. Further on it is matched with the command's own
    // options, where it is not listed, and so is refused as unknown.
    if (i < args.size() && (args[i] == "--collection" || args[i].starts_with("--collection="))) {
        std::string_view file;
        if (args[i] == "--collection") {
            if (i + 1 >= args.size()) {
                throw CommandError{"option --collection is missing its value"};
            }
            file = args[++i];
        } else {
            file = args[i].substr(std::string_view("--collection=").size());
        }
        if (file.empty()) {
            throw CommandError{"option --collection needs a file name"};
        }
        line.file = std::filesystem::path(std::string(file));
        ++i;
    }
    if (i >= args.size()) {
        throw CommandError{"a command is missing after --collection"};
    }
    line.command = FindCommand(args[i]);
    if (line.command == nullptr) {
        throw CommandError{"unknown command " + Quoted(args[i])};
    }
    const CommandSpec& command = *line.command;
    bool optionsEnded = false;
    for (++i; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // After a bare "--" the rest are words, so an animal whose name starts with two dashes can
        // still be named. A second "--" is then a word itself.
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
            continue;
        }
        // A single dash does not make an option: "-x" counts as a word.
        if (optionsEnded || !arg.starts_with("--")) {
            // Checked before the push, so that the message names the first surplus word. Too few
            // words can be told only after the loop.
            if (line.words.size() == command.maxWords) {
                throw CommandError{"unexpected argument " + Quoted(arg) + ": usage: " + std::string(command.usage)};
            }
            line.words.push_back(arg);
            continue;
        }
        std::string_view name = arg;
        std::optional<std::string_view> value;
        // Splits at the first "=", so "--notes=a=b" gives the value "a=b".
        if (const auto eq = arg.find('='); eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        }
        const auto known = std::find_if(command.options.begin(), command.options.end(),
                                        [name](const OptionSpec& option) { return option.name == name; });
        if (known == command.options.end()) {
            throw CommandError{"unknown option for " + std::string(command.name) + ": " + Printable(name)};
        }
        // Without this a repeat would pass unnoticed, as emplace keeps the first value and drops
        // the second.
        if (line.options.contains(known->name)) {
            throw CommandError{"option given more than once: " + Printable(name)};
        }
        if (!known->takesValue) {
            if (value) {
                throw CommandError{"option takes no value: " + Printable(name)};
            }
            // A flag needs a value too, since the emplace below reads *value.
            value = std::string_view{};
        } else if (!value) {
            // A value may be empty ("--notes ''") or start with a dash only
            // when written with "=".
            if (i + 1 >= args.size() || args[i + 1].starts_with("--")) {
                throw CommandError{"option " + Printable(name) + " is missing its value"};
            }
            // Steps over the value, so that the loop does not read it again as a word.
            value = args[++i];
        }
        line.options.emplace(known->name, *value);
    }
    if (line.words.size() < command.minWords) {
        throw CommandError{"missing argument: usage: " + std::string(command.usage)};
    }
    return line;
}

// The whole text must be the number: from_chars takes no leading blank or "+", and stopping early,
// as in "12x", shows in end. A number too large for int comes back as an error and is refused as
// well. Both bounds are allowed values: from 0 to 1000, "1000" passes while "-1" and "1001" do
// not.
int ParseWhole(std::string_view text, std::string_view option, int least, int most)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < least || value > most) {
        throw CommandError{"bad " + std::string(option) + " " + Quoted(text) + ": a whole number from " +
                           std::to_string(least) + " to " + std::to_string(most)};
    }
    return value;
}

// --- Reading records from options ----------------------------------------------

TAnimal FindAnimal(TCollectionStore& store, std::string_view name)
{
    // Blanks around the name are dropped for the lookup, while the message quotes the name as it
    // was given. Callers get a found animal or a CommandError and need no test of their own.
    std::optional<TAnimal> animal = store.FindAnimal(Trimmed(name));
    if (!animal) {
        throw CommandError{"no animal named " + Quoted(name) + " in the collection"};
    }
    return *animal;
}

// Runs one of the trait text readers and turns its std::runtime_error into a CommandError.
// RunCollectionCommand has no handler for a plain runtime_error, so a reader called directly would
// let a misspelt trait escape it. As a template it serves the looks and the hets reader alike,
// whatever each returns.
template <class TRead>
auto ReadWords(TRead read, std::string_view words, std::string_view option)
{
    try {
        return read(words, option);
    } catch (const std::runtime_error& error) {
        throw CommandError{error.what()};
    }
}

// Applies the animal options given to an animal: all of them for add, the
// ones given for edit.
void ApplyAnimalOptions(const CommandLine& line, TCollectionStore& store, TAnimal& animal)
{
    // An option left out leaves its field as it came. An error part way leaves the animal half
    // changed, but that does not reach the store: Add and Edit pass a local copy and call the
    // store afterwards.
    if (const auto sex = line.Value("--sex")) {
        const std::optional<TSex> parsed = SexOfWord(Trimmed(*sex));
        if (!parsed) {
            throw CommandError{"unknown sex " + Quoted(*sex) + " (female, male or unknown)"};
        }
        animal.Sex = *parsed;
    }
    if (const auto looks = line.Value("--looks")) {
        // Replaces the looks as a whole and does not add to them. The hets below work the same
        // way, which is why MustCarryFixes restates the old claims.
        animal.Looks = ReadWords(ReadLooksText, *looks, "--looks");
    }
    if (const auto hets = line.Value("--hets")) {
        animal.Hets = ReadWords(ReadHetsText, *hets, "--hets");
    }
    // Compares whether the two were given before their values are read, because the block below
    // dereferences both.
    if (line.Has("--dam") != line.Has("--sire")) {
        throw CommandError{"--dam and --sire go together: an animal has both parents in the collection or none"};
    }
    if (line.Has("--dam")) {
        const std::string_view dam = Trimmed(*line.Value("--dam"));
        const std::string_view sire = Trimmed(*line.Value("--sire"));
        if (dam.empty() != sire.empty()) {
            throw CommandError{"--dam and --sire go together: give both names, or both empty for a founder"};
        }
        // Clearing first covers the founder case, where both names are empty: "edit NAME --dam=
        // --sire=" takes the parents away. With names given, both ids are filled in again below.
        animal.Dam.reset();
        animal.Sire.reset();
        if (!dam.empty()) {
            animal.Dam = FindAnimal(store, dam).Id;
            animal.Sire = FindAnimal(store, sire).Id;
        }
    }
    if (const auto hatched = line.Value("--hatched")) {
        // An empty year clears the one recorded. Otherwise the upper bound is the present year, so
        // a year still to come is refused.
        if (Trimmed(*hatched).empty()) {
            animal.Hatched.reset();
        } else {
            animal.Hatched = ParseWhole(Trimmed(*hatched), "--hatched", kEarliestHatchYear, ThisYear());
        }
    }
    if (const auto status = line.Value("--status")) {
        const std::optional<TStatus> parsed = StatusOfWord(Trimmed(*status));
        if (!parsed) {
            throw CommandError{"unknown status " + Quoted(*status) + " (active, holdback, sold or deceased)"};
        }
        animal.Status = *parsed;
    }
    if (const auto notes = line.Value("--notes")) {
        // Kept exactly as given, blanks and line breaks included; an empty text clears the notes.
        animal.Notes = std::string(*notes);
    }
}

// "8 normal; 2 Amel, Hypo": a count and a look per item.
std::vector<TBabyCount> ReadBabies(std::string_view text)
{
    std::vector<TBabyCount> babies;
    std::size_t start = 0;
    // With no ";" left, find gives npos and the min turns it into the size. Without the min, npos
    // + 1 would wrap start round to 0 and the loop would not end. An empty text goes round once,
    // finds an empty item and returns no babies.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(';', start), text.size());
        const std::string_view item = Trimmed(text.substr(start, end - start));
        start = end + 1;
        // Lets a doubled or closing ";" pass, as in "8 normal;".
        if (item.empty()) {
            continue;
        }
        const std::size_t space = item.find_first_of(" \t");
        const std::string_view count = item.substr(0, space);
        // The digit test also turns away a sign, so "-3 normal" gets the message with the example
        // and not the one about the range.
        if (space == std::string_view::npos || count.find_first_not_of("0123456789") != std::string_view::npos) {
            throw CommandError{"bad item in --babies: " + Quoted(item) +
                               R"(: write a count and a look, e.g. "8 normal; 2 Amel, Hypo")"};
        }
        TBabyCount baby;
        // Zero is refused, so a look that was not seen has to be left out of the list. The range
        // holds for the item as written, before equal looks are added together.
        baby.Count = ParseWhole(count, "baby count", 1, 1000);
        baby.Looks = ReadWords(ReadLooksText, Trimmed(item.substr(space)), "--babies");
        // Compares the looks as read, not as text. "3 Amel; 2 Amel" ends as one entry with 5, in
        // the place of the first.
        const auto same = std::find_if(babies.begin(), babies.end(),
                                       [&baby](const TBabyCount& other) { return other.Looks == baby.Looks; });
        if (same != babies.end()) {
            same->Count += baby.Count;
        } else {
            babies.push_back(baby);
        }
    }
    return babies;
}

// --- Texts ---------------------------------------------------------------------

const TAnimal* ById(const TCollection& collection, std::optional<TAnimalId> id)
{
    // No id is an ordinary case, since a founder has no parents; it gives nullptr just as an id
    // that is not in the collection does. The pointer returned leads into collection.Animals and
    // goes stale if that vector changes.
    if (!id) {
        return nullptr;
    }
    const auto found = std::find_if(collection.Animals.begin(), collection.Animals.end(),
                                    [id](const TAnimal& animal) { return animal.Id == *id; });
    return found == collection.Animals.end() ? nullptr : &*found;
}

// Walks the animals on each call, which suits a command that names a few. A missing or unknown id
// gives an empty name.
std::string NameOf(const TCollection& collection, std::optional<TAnimalId> id)
{
    const TAnimal* animal = ById(collection, id);
    return animal == nullptr ? std::string() : animal->Name;
}

// The names by id, for a command that names many animals.
class TNameIndex {
public:
    // Keeps pointers to the names and not copies, so the collection must outlive the index and its
    // animals must stay in place meanwhile.
    explicit TNameIndex(const TCollection& collection)
    {
        names_.reserve(collection.Animals.size());
        for (const TAnimal& animal : collection.Animals) {
            names_.emplace(animal.Id, &animal.Name);
        }
    }
    [[nodiscard]] std::string Of(std::optional<TAnimalId> id) const
    {
        // A missing id is sent to the same end() as an id not found, so a founder's Dam and Sire
        // cells come out blank.
        const auto found = id ? names_.find(*id) : names_.end();
        return found == names_.end() ? std::string() : *found->second;
    }

private:
    std::unordered_map<TAnimalId, const std::string*> names_;
};

std::string ClutchTitle(const TCollection& collection, const TClutch& clutch)
{
    std::string text = NameOf(collection, clutch.Dam) + " \u00d7 " + NameOf(collection, clutch.Sire);
    if (clutch.Laid) {
        text += ", " + *clutch.Laid;
    }
    return text;
}

// A word as a shell reads it back: as it is when plain, else in single quotes.
std::string ShellWord(std::string_view word)
{
    // An empty word is not plain, as it would vanish from the command unless written as ''. The
    // cast matters: isalnum is undefined for a negative char, which a byte above 127 can be.
    const bool plain = !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 ||
               std::string_view("_./:=@%+-").find(c) != std::string_view::npos;
    });
    if (plain) {
        return std::string(word);
    }
    std::string text = "'";
    for (const char c : word) {
        // A single quote cannot stand inside single quotes, so this closes them, adds an escaped
        // quote and opens them again: Ruby's becomes 'Ruby'\''s'.
        text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return text + "'";
}

// The commands that record what a clash proves: a silent founder that must
// carry the gene gets it as a claim beside its others.
std::vector<std::string> MustCarryFixes(const std::optional<std::filesystem::path>& file, const TCollection& collection,
                                        const TGeneAnswer& answer)
{
    // An answer without a record that marks a must-carry animal gives an empty list, so callers
    // pass in answers without testing their kind first.
    std::vector<std::string> commands;
    for (const TRecordNote& note : answer.ClashRecords) {
        const TAnimal* founder = note.MustCarry ? ById(collection, note.Animal) : nullptr;
        if (founder == nullptr) {
            continue;
        }
        // The command has to carry the old claims too: edit --hets replaces the list, so naming
        // just the new gene would wipe the others. Sorting by gene puts the new claim in its place
        // among them.
        std::vector<THetClaim> claims = founder->Hets;
        claims.push_back({answer.Gene, THetCertainty::Certain});
        std::sort(claims.begin(), claims.end(), [](const THetClaim& x, const THetClaim& y) { return x.Gene < y.Gene; });
        std::string command = "clutchcast-cli ";
        // Names the same collection file, else the printed command would change the default
        // collection.
        if (file) {
            command += "--collection " + ShellWord(file->string()) + " ";
        }
        commands.push_back(command + "edit " + ShellWord(founder->Name) + " --hets " + ShellWord(HetsText(claims)));
    }
    return commands;
}

// Gives the trait and one of three keys, so a reader tells a chance from a clash or an unknown by
// which key is present. The probability is the fraction's text, not a JSON number.
ordered_json AnswerJson(const TGeneAnswer& answer)
{
    ordered_json het = {{"trait", TraitName.at(static_cast<std::size_t>(answer.Gene))}};
    switch (answer.Kind) {
    case TAnswerKind::Exact:
        het["probability"] = answer.Chance.Text();
        break;
    case TAnswerKind::Clash:
        het["clash"] = answer.Message;
        break;
    case TAnswerKind::TooTangled:
        het["unknown"] = answer.Message;
        break;
    }
    return het;
}

// Every animal's possible hets: the answers that are not a sure "no".
std::map<TAnimalId, std::vector<TGeneAnswer>> PossibleHets(const TFamilyChances& chances)
{
    // An animal whose answers are all a sure "no" gets no entry, so look animals up with find.
    // Clashes and tangles are kept, because they do not rule the gene out.
    std::map<TAnimalId, std::vector<TGeneAnswer>> hets;
    chances.ForEachHetChance([&hets](const THetChance& het) {
        if (het.Answer.Kind != TAnswerKind::Exact || !het.Answer.Chance.IsZero()) {
            hets[het.Animal].push_back(het.Answer);
        }
    });
    return hets;
}

// Keeps the key in the document, with null when nothing is recorded, so that a recorded 0 stays
// distinct from no record.
ordered_json NullOr(const std::optional<int>& value)
{
    return value ? ordered_json(*value) : ordered_json(nullptr);
}

ordered_json NullOr(const std::optional<std::string>& value)
{
    return value ? ordered_json(*value) : ordered_json(nullptr);
}

// Columns padded to their widest cell, counted in characters.
std::string Table(std::vector<std::vector<std::string>> rows)
{
    // Done before measuring, since the widths must be those of the text that is printed. The rows
    // are taken by value because this rewrites them.
    for (auto& row : rows) {
        for (std::string& cell : row) {
            cell = TerminalSafe(cell);
        }
    }
    // Counts the bytes that are not UTF-8 continuation bytes, those of the form 10xxxxxx. The "×"
    // between two names is C3 97: the first byte counts and the second does not, so it measures 1
    // and not 2.
    const auto width = [](const std::string& text) {
        return static_cast<std::size_t>(std::count_if(
            text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0U) != 0x80U; }));
    };
    std::vector<std::size_t> widths;
    for (const auto& row : rows) {
        // Rows may differ in length; a column exists as soon as one row reaches it.
        widths.resize(std::max(widths.size(), row.size()));
        for (std::size_t c = 0; c < row.size(); ++c) {
            widths[c] = std::max(widths[c], width(row[c]));
        }
    }
    std::string text;
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            line += row[c];
            // The last cell of a row gets no padding. The others are filled to the column's width
            // plus two blanks: in a column 6 wide, a cell of 4 gets 6 - 4 + 2 = 4 blanks.
            if (c + 1 < row.size()) {
                line.append(widths[c] - width(row[c]) + 2, ' ');
            }
        }
        // Cuts the blanks left by empty cells at the end. For a line of nothing but blanks
        // find_last_not_of gives npos, and npos + 1 is 0, so the row becomes an empty line.
        text += line.substr(0, line.find_last_not_of(' ') + 1) + "\n";
    }
    return text;
}

// Indents by two and leaves characters beyond ASCII as UTF-8. With the strict handler, text that
// is not valid UTF-8 throws instead of being altered without notice.
std::string JsonText(const ordered_json& document)
{
    return document.dump(2, ' ', false, nlohmann::json::error_handler_t::strict) + "\n";
}

// --- Commands ------------------------------------------------------------------

struct Context {
    // The line and the store are locals of RunCollectionCommand, so a Context must not be kept
    // past the Dispatch call.
    const CommandLine& line;
    TCollectionStore& store;
    std::ostream& out;
    // The decimal separator for the text output; the JSON documents do not use it.
    std::string_view separator;
};

// Flushes before testing the stream, because a buffered write can fail as late as the flush. The
// result serves as the command's exit status. The text goes out unaltered, so a caller with
// records in it must clean it first or use WriteText.
int Write(std::ostream& out, const std::string& text)
{
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    return out ? kExitOk : kExitFailure;
}

// Text made of lines that hold records: a name or notes from a file or
// another program never drive the terminal.
int WriteText(std::ostream& out, const std::string& text)
{
    return Write(out, TerminalSafe(text, true));
}

int Add(const Context& context)
{
    TAnimal animal;
    animal.Name = std::string(Trimmed(context.line.words[0]));
    // Add insists on this option alone. A sex that is not known has to be said with "--sex
    // unknown".
    if (!context.line.Has("--sex")) {
        throw CommandError{"add needs --sex (female, male or unknown)"};
    }
    ApplyAnimalOptions(context.line, context.store, animal);
    static_cast<void>(context.store.AddAnimal(animal));
    return Write(context.out, "added " + Quoted(animal.Name) + "\n");
}

int Edit(const Context& context)
{
    // Starts from the stored record, so fields without an option keep their values. The store is
    // given the changed record together with this one it was made from.
    const TAnimal seen = FindAnimal(context.store, context.line.words[0]);
    TAnimal animal = seen;
    if (const auto name = context.line.Value("--name")) {
        animal.Name = std::string(Trimmed(*name));
    }
    ApplyAnimalOptions(context.line, context.store, animal);
    context.store.EditAnimal(animal, seen);
    return Write(context.out, "changed " + Quoted(animal.Name) + "\n");
}

int Remove(const Context& context)
{
    // The animal is found first, so an unknown name is refused here, and the message below shows
    // the name as the record has it and not as it was typed.
    const TAnimal animal = FindAnimal(context.store, context.line.words[0]);
    context.store.RemoveAnimal(animal);
    return Write(context.out, "removed " + Quoted(animal.Name) + "\n");
}

// The first word is the dam and the second the sire. Both are resolved and the options read before
// the one store call, so a refusal on the way records nothing.
int RecordClutch(const Context& context)
{
    TClutch clutch;
    clutch.Dam = FindAnimal(context.store, context.line.words[0]).Id;
    clutch.Sire = FindAnimal(context.store, context.line.words[1]).Id;
    if (const auto laid = context.line.Value("--laid")) {
        clutch.Laid = std::string(Trimmed(*laid));
    }
    if (const auto eggs = context.line.Value("--eggs")) {
        // Zero eggs is a record of its own: Clutches shows it as 0, while a clutch without --eggs
        // has a blank cell, or null in JSON.
        clutch.Eggs = ParseWhole(Trimmed(*eggs), "--eggs", 0, 1000);
    }
    if (const auto babies = context.line.Value("--babies")) {
        clutch.Babies = ReadBabies(*babies);
    }
    static_cast<void>(context.store.RecordClutch(clutch));
    return Write(context.out, "recorded the clutch " + Printable(context.line.words[0]) + " \u00d7 " +
                                  Printable(context.line.words[1]) + "\n");
}

int Clutches(const Context& context)
{
    // Names, marks and notes come from this one copy, so they agree with each other even if the
    // file changes meanwhile.
    const TCollection collection = context.store.Load();
    const TNameIndex names(collection);
    const TImpossibleRecords marks = ImpossibleRecords(collection);
    if (context.line.Has("--json")) {
        ordered_json clutches = ordered_json::array();
        for (const TClutch& clutch : collection.Clutches) {
            ordered_json babies = ordered_json::array();
            for (const TBabyCount& baby : clutch.Babies) {
                babies.push_back({{"looks", LooksText(baby.Looks)}, {"count", baby.Count}});
            }
            clutches.push_back({{"dam", names.Of(clutch.Dam)},
                                {"sire", names.Of(clutch.Sire)},
                                {"laid", NullOr(clutch.Laid)},
                                {"eggs", NullOr(clutch.Eggs)},
                                {"babies", babies}});
            // The key is there just for clutches with reasons; back() is the clutch pushed a
            // moment ago.
            if (const std::string reasons = marks.OfClutch(clutch.Id); !reasons.empty()) {
                clutches.back()["cannot_be_true"] = reasons;
            }
        }
        return Write(context.out, JsonText({{"clutches", clutches}}));
    }
    std::vector<std::vector<std::string>> rows = {{"Dam", "Sire", "Laid", "Eggs", "Counted babies"}};
    for (const TClutch& clutch : collection.Clutches) {
        rows.push_back({names.Of(clutch.Dam), names.Of(clutch.Sire), clutch.Laid.value_or(""),
                        clutch.Eggs ? std::to_string(*clutch.Eggs) : "", BabiesText(clutch.Babies)});
        if (!marks.OfClutch(clutch.Id).empty()) {
            // The mark joins the last cell, the counted babies, so it takes no column of its own.
            rows.back().back() += kImpossibleMark;
        }
    }
    // Table has already cleaned its cells, so the notes after it are what still has to go through
    // TerminalSafe.
    return Write(context.out, Table(std::move(rows)) + TerminalSafe(ClutchNotes(collection, marks), true));
}

// Reads the whole file, parses it, and then makes one Import call, so a file the parser throws on
// does not get as far as Import. The counts in the message are those of the ids the store hands
// back.
int Import(const Context& context)
{
    const std::string path(context.line.words[0]);
    std::ifstream file(path, std::ios::binary);
    std::string text;
    if (file) {
        text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    if (!file && !file.eof()) {
        throw CommandError{"cannot read " + Quoted(path) + ": " + std::generic_category().message(errno)};
    }
    const TCollection collection = ReadCollectionFile(text);
    const TImportIds ids = context.store.Import(collection);
    return Write(context.out, "imported " + std::to_string(ids.Animals.size()) + " animals and " +
                                  std::to_string(ids.Clutches.size()) + " clutches\n");
}

int Export(const Context& context)
{
    // The text is complete before a file is written, so a failed load leaves an earlier export
    // alone. With a file named, success prints nothing.
    const std::string text = WriteCollectionFile(context.store.Load());
    if (context.line.words.empty()) {
        return Write(context.out, text);
    }
    const std::string path(context.line.words[0]);
    const TFileWriteResult result = WriteFileWhole(path, text);
    if (!result.written) {
        // Thrown as an Io store error so that RunCollectionCommand answers with kExitFailure, the
        // status of output that could not be written.
        throw TStoreError(TStoreErrorKind::Io, "cannot write " + Quoted(path) + ": " + result.error);
    }
    return kExitOk;
}

// Shows hets from two sources: those reckoned from the family ("hets" in JSON, "Possible hets" in
// the table) and those the record itself claims, which appear in JSON alone, as "claims".
int List(const Context& context)
{
    const TCollection collection = context.store.Load();
    const TNameIndex names(collection);
    const TImpossibleRecords marks = ImpossibleRecords(collection);
    const TFamilyChances chances(collection);
    const std::map<TAnimalId, std::vector<TGeneAnswer>> hets = PossibleHets(chances);
    // Returns a list by value, since an animal without possible hets has no entry in the map and
    // gets an empty one made here.
    const auto hetsOf = [&hets](TAnimalId id) {
        const auto found = hets.find(id);
        return found == hets.end() ? std::vector<TGeneAnswer>{} : found->second;
    };
    if (context.line.Has("--json")) {
        ordered_json animals = ordered_json::array();
        for (const TAnimal& animal : collection.Animals) {
            ordered_json hetList = ordered_json::array();
            for (const TGeneAnswer& answer : hetsOf(animal.Id)) {
                hetList.push_back(AnswerJson(answer));
            }
            animals.push_back({{"name", animal.Name},
                               {"sex", SexWord(animal.Sex)},
                               {"looks", LooksText(animal.Looks)},
                               {"hets", hetList},
                               {"claims", HetsText(animal.Hets)},
                               {"dam", names.Of(animal.Dam)},
                               {"sire", names.Of(animal.Sire)},
                               {"hatched", NullOr(animal.Hatched)},
                               {"status", StatusWord(animal.Status)},
                               {"notes", animal.Notes}});
            if (const std::string reasons = marks.OfAnimal(animal.Id); !reasons.empty()) {
                animals.back()["cannot_be_true"] = reasons;
            }
        }
        return Write(context.out, JsonText({{"animals", animals}}));
    }
    std::vector<std::vector<std::string>> rows = {
        {"Name", "Sex", "Looks", "Possible hets", "Hatched", "Status", "Dam", "Sire"}};
    for (const TAnimal& animal : collection.Animals) {
        std::string hetText;
        for (const TGeneAnswer& answer : hetsOf(animal.Id)) {
            hetText += (hetText.empty() ? "" : ", ") + HetAnswerText(answer, context.separator);
        }
        // Stands on the name, the first column.
        const std::string mark(marks.OfAnimal(animal.Id).empty() ? "" : kImpossibleMark);
        rows.push_back({animal.Name + mark, std::string(SexWord(animal.Sex)), LooksText(animal.Looks), hetText,
                        animal.Hatched ? std::to_string(*animal.Hatched) : "", std::string(StatusWord(animal.Status)),
                        names.Of(animal.Dam), names.Of(animal.Sire)});
    }
    return Write(context.out, Table(std::move(rows)) + TerminalSafe(AnimalNotes(collection, marks), true));
}

// A plain string when the chance is known, else an object with one key, clash or unknown, that
// holds the message. A reader of the JSON tells the cases apart by the type.
ordered_json WhyChanceJson(const TGeneAnswer& answer)
{
    if (answer.Kind == TAnswerKind::Exact) {
        return answer.Chance.Text();
    }
    return {{answer.Kind == TAnswerKind::Clash ? "clash" : "unknown", answer.Message}};
}

// Gathers mates, offspring, clutches and genes once, then prints them either as a JSON document or
// as a card of lines, so a new item is collected above the split and written in both halves.
int Show(const Context& context)
{
    const TCollection collection = context.store.Load();
    const TAnimal animal = FindAnimal(context.store, context.line.words[0]);
    const TFamilyChances chances(collection);

    std::vector<std::string> offspring;
    std::vector<std::string> mates;
    // The mate is the other one of the two parents. Names are compared before adding, so a mate
    // met through several offspring and clutches is listed once, in the place where it was first
    // met.
    const auto addMate = [&](TAnimalId dam, TAnimalId sire) {
        const std::string mate = NameOf(collection, dam == animal.Id ? sire : dam);
        if (std::find(mates.begin(), mates.end(), mate) == mates.end()) {
            mates.push_back(mate);
        }
    };
    for (const TAnimal& other : collection.Animals) {
        // An unset parent is unequal to an id, so founders drop out at this test.
        if (other.Dam == animal.Id || other.Sire == animal.Id) {
            offspring.push_back(other.Name);
            // Both parents are dereferenced although just one was matched. This rests on the rule
            // that an animal has both parents in the collection or none.
            addMate(*other.Dam, *other.Sire);
        }
    }
    // Pointers into collection, which is const and lives to the end of the function.
    std::vector<const TClutch*> clutches;
    for (const TClutch& clutch : collection.Clutches) {
        if (clutch.Dam == animal.Id || clutch.Sire == animal.Id) {
            clutches.push_back(&clutch);
            addMate(clutch.Dam, clutch.Sire);
        }
    }
    std::vector<TWhy> genes;
    for (int gene = 0; gene < kGeneCount; ++gene) {
        // A gene that shows in the animal's looks is passed over; Why is asked about the others,
        // and GeneInPlay decides which of those are worth printing.
        if (!animal.Looks.Contains(static_cast<unsigned>(gene))) {
            TWhy why = chances.Why(animal.Id, gene);
            if (GeneInPlay(why)) {
                genes.push_back(std::move(why));
            }
        }
    }

    if (context.line.Has("--json")) {
        ordered_json clutchList = ordered_json::array();
        for (const TClutch* clutch : clutches) {
            ordered_json babies = ordered_json::array();
            for (const TBabyCount& baby : clutch->Babies) {
                babies.push_back({{"looks", LooksText(baby.Looks)}, {"count", baby.Count}});
            }
            clutchList.push_back({{"dam", NameOf(collection, clutch->Dam)},
                                  {"sire", NameOf(collection, clutch->Sire)},
                                  {"laid", NullOr(clutch->Laid)},
                                  {"eggs", NullOr(clutch->Eggs)},
                                  {"babies", babies}});
        }
        ordered_json geneList = ordered_json::array();
        for (const TWhy& why : genes) {
            ordered_json moves = ordered_json::array();
            for (const TWhyRecord& move : why.Moves) {
                moves.push_back({{"record", move.Record.Phrase}, {"without", move.Without.Text()}});
            }
            ordered_json gene = {{"trait", TraitName.at(static_cast<std::size_t>(why.Now.Gene))},
                                 {"before", WhyChanceJson(why.Before)},
                                 {"now", WhyChanceJson(why.Now)},
                                 {"moved_by", moves}};
            // Present just when the clash points to a founder that must carry the gene; it holds
            // ready commands, as the card does under "to record it".
            if (const auto fixes = MustCarryFixes(context.line.file, collection, why.Now); !fixes.empty()) {
                gene["fix"] = fixes;
            }
            geneList.push_back(gene);
        }
        const ordered_json document = {{"name", animal.Name},
                                       {"sex", SexWord(animal.Sex)},
                                       {"looks", LooksText(animal.Looks)},
                                       {"claims", HetsText(animal.Hets)},
                                       {"dam", NameOf(collection, animal.Dam)},
                                       {"sire", NameOf(collection, animal.Sire)},
                                       {"hatched", NullOr(animal.Hatched)},
                                       {"status", StatusWord(animal.Status)},
                                       {"notes", animal.Notes},
                                       {"mates", mates},
                                       {"offspring", offspring},
                                       {"clutches", clutchList},
                                       {"genes", geneList}};
        return Write(context.out, JsonText(document));
    }

    const auto joined = [](const std::vector<std::string>& names) {
        std::string text;
        for (const std::string& name : names) {
            text += (text.empty() ? "" : ", ") + name;
        }
        // An empty list is spelt out, so that the line does not end after its colon.
        return text.empty() ? std::string("none") : text;
    };
    std::string text = animal.Name + ": " + std::string(SexWord(animal.Sex)) + ", " + LooksText(animal.Looks);
    if (!animal.Hets.empty()) {
        text += ", " + HetsText(animal.Hets);
    }
    text += ", " + std::string(StatusWord(animal.Status));
    if (animal.Hatched) {
        text += ", hatched " + std::to_string(*animal.Hatched);
    }
    text += "\n";
    // Testing the dam alone is enough, by the same both-or-none rule for parents.
    if (animal.Dam) {
        text += "Parents: " + NameOf(collection, animal.Dam) + " \u00d7 " + NameOf(collection, animal.Sire) + "\n";
    } else {
        text += "Parents: none recorded (a founder)\n";
    }
    text += "Mates: " + joined(mates) + "\n";
    text += "Offspring: " + joined(offspring) + "\n";
    for (const TClutch* clutch : clutches) {
        text += "Clutch: " + ClutchTitle(collection, *clutch);
        if (clutch->Eggs) {
            text += ", " + std::to_string(*clutch->Eggs) + " eggs";
        }
        if (!clutch->Babies.empty()) {
            text += ", counted " + BabiesText(clutch->Babies);
        }
        text += "\n";
    }
    if (!animal.Notes.empty()) {
        // Each line of the notes under the first, indented, so that no
        // line of them reads as a line of the card.
        std::string notes = animal.Notes;
        // The seven blanks match the width of "Notes: ". The search goes on from just after the
        // break; the blanks put in hold no break themselves, so it moves on to the next line of
        // the notes.
        for (std::size_t at = notes.find('\n'); at != std::string::npos; at = notes.find('\n', at + 1)) {
            notes.insert(at + 1, "       ");
        }
        text += "Notes: " + notes + "\n";
    }
    for (const TWhy& why : genes) {
        text += "het " + std::string(TraitName.at(static_cast<std::size_t>(why.Now.Gene))) + ": " +
                WhyChanceText(why.Before, context.separator) + " from its claims or parents alone, now " +
                WhyChanceText(why.Now, context.separator) + "\n";
        // Gives the chance as it would be without that one record, so the reader can see how much
        // the record weighs.
        for (const TWhyRecord& move : why.Moves) {
            text += "  " + move.Record.Phrase + " (without it " + ChanceText(move.Without, context.separator) + ")\n";
        }
        for (const std::string& fix : MustCarryFixes(context.line.file, collection, why.Now)) {
            text += "  to record it: " + fix + "\n";
        }
    }
    // Names and notes went into the card as stored, so the cleaning is done here once, over the
    // whole text.
    return WriteText(context.out, text);
}

int Pair(const Context& context)
{
    // The table is printed with neither option too, so --odds changes nothing beyond this check.
    if (context.line.Has("--odds") && context.line.Has("--json")) {
        throw CommandError{"--odds and --json cannot go together: choose one"};
    }
    // Kept as an optional and not read through ClutchOption, because the output is told whether a
    // size was given. The reckoning falls back to kDefaultClutch.
    std::optional<int> clutch;
    if (const auto value = context.line.Value("--clutch")) {
        clutch = ParseWhole(*value, "clutch size", kMinClutch, kMaxClutch);
    }
    const TAnimal female = FindAnimal(context.store, context.line.words[0]);
    const TAnimal male = FindAnimal(context.store, context.line.words[1]);
    // An unknown sex is refused in either place, and a swapped pair is reported and not turned
    // round.
    if (female.Sex != TSex::Female) {
        throw CommandError{Quoted(female.Name) + " is not a female: pair FEMALE MALE"};
    }
    if (male.Sex != TSex::Male) {
        throw CommandError{Quoted(male.Name) + " is not a male: pair FEMALE MALE"};
    }
    const TCollection collection = context.store.Load();
    const TFamilyChances chances(collection);
    TOddsResult odds;
    try {
        odds = CalcFamilyPairOdds(chances, female.Id, male.Id, clutch.value_or(kDefaultClutch));
    } catch (const TPairOddsError& error) {
        std::string message = error.what();
        // Goes through the genes of both animals for commands that would record what a clash
        // proves. The same founder can turn up for both, so a command already in the message is
        // not added again.
        for (int gene = 0; gene < kGeneCount; ++gene) {
            for (const TAnimalId id : {female.Id, male.Id}) {
                for (const std::string& fix :
                     MustCarryFixes(context.line.file, collection, chances.HetChance(id, gene))) {
                    if (message.find(fix) == std::string::npos) {
                        message += "; to record it: " + fix;
                    }
                }
            }
        }
        // Not a CommandError: the arguments were in order and it is the records that give no
        // answer, which has a status of its own.
        throw NoAnswer{message};
    }
    return Write(context.out, context.line.Has("--json") ? OddsJson(odds, clutch.has_value())
                                                         : OddsTable(odds, clutch.has_value(), context.separator));
}

// Serves Plan and Prove, which treat a size left out just as if the default had been typed.
int ClutchOption(const Context& context)
{
    const auto value = context.line.Value("--clutch");
    return value ? ParseWhole(*value, "clutch size", kMinClutch, kMaxClutch) : kDefaultClutch;
}

// Whatever is not Female reads as male. That suits a holdback, which is one or the other; for an
// animal whose sex may be unknown use SexWord.
std::string SexText(TSex sex)
{
    return sex == TSex::Female ? "female" : "male";
}

// The line under a table cut to its best rows; nothing when none was cut.
std::string MoreRows(std::size_t more, const std::string& noun)
{
    if (more == 0) {
        return {};
    }
    // With 63 pairings and 50 shown, more is 13 and the line ends "13 more pairings (--limit 0
    // shows all)"; with 1 left over the noun keeps its singular.
    return "\u2026 and " + std::to_string(more) + " more " + noun + (more == 1 ? "" : "s") + " (--limit 0 shows all)\n";
}

int Plan(const Context& context)
{
    // The options and the target are read before the collection is loaded, so a mistyped one is
    // reported without the work of reckoning.
    const int clutch = ClutchOption(context);
    TTarget target;
    try {
        target = ReadTarget(context.line.words[0]);
    } catch (const std::runtime_error& error) {
        throw CommandError{error.what()};
    }
    // The rows of each list shown: the text the best kPlanRows unless told,
    // JSON all of them; 0 is all.
    constexpr int kPlanRows = 50;
    constexpr int kMostRows = 1000000;
    const auto limitValue = context.line.Value("--limit");
    // Without --limit the text gets 50 rows and JSON gets 0, which means no cut. A limit that is
    // given holds for both.
    const int limit =
        limitValue ? ParseWhole(*limitValue, "row limit", 0, kMostRows) : (context.line.Has("--json") ? 0 : kPlanRows);
    const auto shown = [limit](std::size_t rows) {
        // Zero has to be singled out, since the min with it would show no rows at all.
        return limit == 0 ? rows : std::min(rows, static_cast<std::size_t>(limit));
    };
    const TCollection collection = context.store.Load();
    const TNameIndex names(collection);
    const TFamilyChances chances(collection);
    // The two lists are cut in different places. The pairings come back within the limit, with
    // their full number in PairingCount; the plans are cut below, through shown.
    const TPlanResult plan = PlanPairings(collection, chances, target, clutch, {}, static_cast<std::size_t>(limit));
    const std::size_t pairingRows = plan.Pairings.size();
    const std::size_t planRows = shown(plan.Plans.size());
    // A plan without a partner id pairs the holdback with a sibling. That sibling has no record to
    // name, so both outputs add its looks.
    const auto partnerName = [&](const THoldbackPlan& step) {
        return step.Partner ? names.Of(step.Partner) : std::string("sibling holdback");
    };
    if (context.line.Has("--json")) {
        ordered_json pairings = ordered_json::array();
        for (std::size_t row = 0; row < pairingRows; ++row) {
            const TDirectPairing& pairing = plan.Pairings[row];
            pairings.push_back({{"female", names.Of(pairing.Female)},
                                {"male", names.Of(pairing.Male)},
                                {"probability", pairing.Chance.Text()},
                                {"at_least_one", pairing.AtLeastOne}});
        }
        ordered_json plans = ordered_json::array();
        for (std::size_t row = 0; row < planRows; ++row) {
            const THoldbackPlan& step = plan.Plans[row];
            ordered_json item = {
                {"female", names.Of(step.Female)},
                {"male", names.Of(step.Male)},
                {"holdback", {{"sex", SexText(step.HoldbackSex)}, {"looks", LooksName(step.HoldbackLooks)}}},
                {"partner", partnerName(step)}};
            if (!step.Partner) {
                item["partner_looks"] = LooksName(step.PartnerLooks);
            }
            item["plan_chance"] = step.PlanChance;
            item["probability"] = step.Chance.Text();
            item["holdback_chance"] = step.HoldbackChance;
            plans.push_back(item);
        }
        ordered_json document = {
            {"target", target.Words}, {"clutch", clutch}, {"pairings", pairings}, {"plans", plans}};
        // Says that the list was cut, so that a reader does not take a part for the whole. The key
        // is absent when nothing was left out.
        if (pairingRows < plan.PairingCount) {
            document["pairings_not_shown"] = plan.PairingCount - pairingRows;
        }
        if (planRows < plan.Plans.size()) {
            document["plans_not_shown"] = plan.Plans.size() - planRows;
        }
        if (!plan.NotReckoned.empty()) {
            document["not_reckoned"] = plan.NotReckoned;
        }
        return Write(context.out, JsonText(document));
    }
    // AtLeastOneText takes a whole look, so one is filled in around the figure. Its per-egg chance
    // is 1 when the result is sure and 1/2 otherwise; the 1/2 is not the chance of the pairing.
    const auto atLeastOne = [&](double chance, bool sure) {
        TPhenotypeOdds look;
        look.Chance = sure ? TFraction(1) : TFraction(1, 2);
        look.AtLeastOne = chance;
        return AtLeastOneText(look, context.separator) + "%";
    };
    std::string text;
    if (plan.Pairings.empty()) {
        text += "No pairing of the kept animals gives " + target.Words + " directly.\n";
    } else {
        std::vector<std::vector<std::string>> rows = {{"%", "Chance", "At least one", "Female", "Male"}};
        for (std::size_t row = 0; row < pairingRows; ++row) {
            const TDirectPairing& pairing = plan.Pairings[row];
            rows.push_back({ChanceText(pairing.Chance, context.separator),
                            ReadableFraction(pairing.Chance, context.separator),
                            atLeastOne(pairing.AtLeastOne, pairing.Chance.IsOne()), names.Of(pairing.Female),
                            names.Of(pairing.Male)});
        }
        text += Table(rows) + MoreRows(plan.PairingCount - pairingRows, "pairing");
    }
    if (!plan.Plans.empty()) {
        text += "\nTwo generations (a holdback from the first pairing, clutch of " + std::to_string(clutch) + "):\n";
        std::vector<std::vector<std::string>> rows = {
            {"Plan gives one", "Per egg", "Chance", "Holdback chance", "First pairing", "Holdback", "Partner"}};
        for (std::size_t row = 0; row < planRows; ++row) {
            const THoldbackPlan& step = plan.Plans[row];
            std::string partner = partnerName(step);
            if (!step.Partner) {
                partner += " (" + LooksName(step.PartnerLooks) + ")";
            }
            // Both figures go in as not sure, whatever their value; only a direct pairing with a
            // chance of exactly one is passed as sure.
            rows.push_back({atLeastOne(step.PlanChance, false), ChanceText(step.Chance, context.separator),
                            ReadableFraction(step.Chance, context.separator), atLeastOne(step.HoldbackChance, false),
                            names.Of(step.Female) + " \u00d7 " + names.Of(step.Male),
                            SexText(step.HoldbackSex) + ", " + LooksName(step.HoldbackLooks), partner});
        }
        text += Table(rows) + MoreRows(plan.Plans.size() - planRows, "plan");
    }
    for (const std::string& line : plan.NotReckoned) {
        text += "Not reckoned: " + line + "\n";
    }
    return WriteText(context.out, text);
}

int Prove(const Context& context)
{
    const int clutch = ClutchOption(context);
    const TAnimal animal = FindAnimal(context.store, context.line.words[0]);
    const std::string_view traitWord = context.line.words[1];
    std::vector<TTraitWord> words;
    try {
        words = ReadTraitWords(traitWord, "prove");
    } catch (const std::runtime_error& error) {
        throw CommandError{error.what()};
    }
    // One word must remain, without a percentage, and it must not be a combo: "Amel, Hypo" is
    // refused for naming two. After this the trait can serve as a gene number and as an index into
    // TraitName.
    if (words.size() != 1 || words[0].HasPercentage || ComboParts(words[0].Trait)) {
        throw CommandError{"prove takes one gene, such as \"Amel\": not " + Quoted(traitWord)};
    }
    const int gene = words[0].Trait;
    const TCollection collection = context.store.Load();
    const TNameIndex names(collection);
    const TFamilyChances chances(collection);
    // The animal's own chance must be known before there is anything to prove, so a clash or a
    // tangle ends the command here, with the commands that would record the missing claim.
    if (const TGeneAnswer own = chances.HetChance(animal.Id, gene); own.Kind != TAnswerKind::Exact) {
        std::string message = own.Message;
        for (const std::string& fix : MustCarryFixes(context.line.file, collection, own)) {
            message += "; to record it: " + fix;
        }
        throw NoAnswer{message};
    }
    TProofResult proof;
    try {
        proof = ProveHet(collection, chances, animal.Id, gene, clutch);
    } catch (const TPlanningError& error) {
        // A refusal from the planner counts as a bad request and so gets the status of bad
        // arguments.
        throw CommandError{error.what()};
    }
    const std::string trait(TraitName.at(static_cast<std::size_t>(gene)));
    // An empty ordered_json is null in the document; the table shows "-" for the same case.
    const auto eggs = [](const std::optional<int>& count) { return count ? ordered_json(*count) : ordered_json(); };
    if (context.line.Has("--json")) {
        ordered_json mates = ordered_json::array();
        for (const TProofMate& mate : proof.Mates) {
            mates.push_back({{"mate", names.Of(mate.Mate)},
                             {"proof_chance", mate.ProofChance},
                             {"eggs_95", eggs(mate.Eggs95)},
                             {"eggs_99", eggs(mate.Eggs99)},
                             {"after_none", mate.AfterNone.Text()}});
        }
        return Write(context.out, JsonText({{"animal", animal.Name},
                                            {"trait", trait},
                                            {"probability", proof.Chance.Text()},
                                            {"clutch", clutch},
                                            {"mates", mates}}));
    }
    std::string text = animal.Name + ": " + ChanceText(proof.Chance, context.separator) + " (" +
                       ReadableFraction(proof.Chance, context.separator) + ") het " + trait + "\n";
    // Without a mate the table would be a bare header, so a sentence takes its place. JSON has
    // returned by now, with an empty list of mates.
    if (proof.Mates.empty()) {
        text += "No kept mate can show whether " + animal.Name + " carries " + trait + ".\n";
        return WriteText(context.out, text);
    }
    const auto eggText = [](const std::optional<int>& count) {
        return count ? std::to_string(*count) : std::string("-");
    };
    std::vector<std::vector<std::string>> rows = {
        {"Proof in " + std::to_string(clutch), "Eggs for 95%", "Eggs for 99%", "If none shows", "Mate"}};
    for (const TProofMate& mate : proof.Mates) {
        TPhenotypeOdds look;
        // As in Plan, the look is there to carry one figure into AtLeastOneText, and 1/2 gives it
        // as not certain.
        look.Chance = TFraction(1, 2);
        look.AtLeastOne = mate.ProofChance;
        rows.push_back({AtLeastOneText(look, context.separator) + "%", eggText(mate.Eggs95), eggText(mate.Eggs99),
                        ChanceText(mate.AfterNone, context.separator) + " (" +
                            ReadableFraction(mate.AfterNone, context.separator) + ")",
                        names.Of(mate.Mate)});
    }
    text += Table(rows);
    return WriteText(context.out, text);
}

constexpr std::string_view kCommandUsage =
    "usage: clutchcast-cli [--collection FILE] COMMAND ...\n"
    "  add NAME --sex S [--looks WORDS] [--hets WORDS] [--dam NAME --sire NAME]\n"
    "      [--hatched YEAR] [--status S] [--notes TEXT]\n"
    "  edit NAME [--name NEW] [add's options]       remove NAME\n"
    "  clutch DAM SIRE [--laid YYYY-MM-DD] [--eggs N] [--babies \"8 normal; 2 Amel, Hypo\"]\n"
    "  clutches [--json]     list [--json]     show NAME [--json]\n"
    "  pair FEMALE MALE [--clutch N] [--odds | --json]\n"
    "  plan TARGET [--clutch N] [--json]      prove NAME TRAIT [--clutch N] [--json]\n"
    "  import FILE           export [FILE]\n"
    "The collection is $XDG_DATA_HOME/clutchcast/collection.sqlite unless --collection names another.\n"
    "Exit status: 0 done; 1 the output could not be written; 2 bad arguments or a record\n"
    "the collection refuses; 3 the collection file cannot be used (locked, read-only, not a\n"
    "collection, or written by a newer version); 4 the records give no answer (they clash,\n"
    "or the family is too intertwined to reckon).\n";

// Pair is the last return and has no test of its own, so a row added to kCommands without a branch
// here would run as pair. The help command does not get this far.
int Dispatch(const Context& context)
{
    const std::string_view name = context.line.command->name;
    if (name == "add") {
        return Add(context);
    }
    if (name == "edit") {
        return Edit(context);
    }
    if (name == "remove") {
        return Remove(context);
    }
    if (name == "clutch") {
        return RecordClutch(context);
    }
    if (name == "clutches") {
        return Clutches(context);
    }
    if (name == "import") {
        return Import(context);
    }
    if (name == "export") {
        return Export(context);
    }
    if (name == "list") {
        return List(context);
    }
    if (name == "show") {
        return Show(context);
    }
    if (name == "plan") {
        return Plan(context);
    }
    if (name == "prove") {
        return Prove(context);
    }
    return Pair(context);
}

}  // namespace

// Looks at the first argument alone. --collection counts even when what follows it is wrong, so
// that mistake is reported as one of a collection command.
bool IsCollectionCommand(const std::vector<std::string_view>& args)
{
    return !args.empty() &&
           (args[0] == "--collection" || args[0].starts_with("--collection=") || FindCommand(args[0]) != nullptr);
}

int RunCollectionCommand(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err,
                         std::string_view decimalSeparator)
{
    try {
        const CommandLine line = ParseCommandLine(args);
        // Answered before the store is opened, so help works without a usable collection file.
        if (line.command->name == "help") {
            out << kCommandUsage;
            return kExitOk;
        }
        TCollectionStore store(line.file.value_or(DefaultCollectionPath()));
        return Dispatch(Context{line, store, out, decimalSeparator});
    } catch (const CommandError& error) {
        err << "clutchcast-cli: " << error.message << " (see clutchcast-cli help)\n";
        return kExitUsage;
    } catch (const NoAnswer& error) {
        err << "clutchcast-cli: " << error.message << "\n";
        return kExitNoAnswer;
    } catch (const TStoreError& error) {
        err << "clutchcast-cli: " << error.what() << "\n";
        // A record refused or not found is put down to the request and shares the status of bad
        // arguments. A kind not named here, one added later included, falls to the collection
        // status.
        switch (error.Kind()) {
        case TStoreErrorKind::Refused:
        case TStoreErrorKind::NotFound:
            return kExitUsage;
        case TStoreErrorKind::Io:
            return kExitFailure;
        default:
            return kExitCollection;
        }
    } catch (const std::invalid_argument& error) {
        // The family reckoning refuses records it cannot read; the store
        // keeps them out, so this is a collection file edited by hand.
        err << "clutchcast-cli: " << error.what() << "\n";
        return kExitCollection;
    }
}

}  // namespace clutchcast::cli

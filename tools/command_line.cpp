/*
 * Turns the raw arguments into a TCommandLine: the command, its collection file, its words and its
 * options. ParseCommandLine first decides between the cross and a collection command, takes off a
 * leading --collection, then hands the rest to ParseCommandArguments, which is driven by the
 * command's table entry. The first problem met ends the reading with a TCommandError. The result
 * holds views, so the text behind args must outlive it.
 */
#include "command_line.h"

#include <algorithm>

#include "collection_cli.h"
#include "command_table.h"
#include "engine/words/trait_words.h"

namespace clutchcast::cli {

namespace {

// The equals sign is part of the test, so a longer word such as --collections is not taken for
// this option.
bool IsCollectionOption(std::string_view arg)
{
    return arg == "--collection" || arg.starts_with("--collection=");
}

// A value that looks like a negative number belongs to a numeric option (and
// is then refused by its range), not to the next option.
bool LooksLikeNumber(std::string_view arg)
{
    return arg.size() > 1 && arg[0] == '-' && arg[1] >= '0' && arg[1] <= '9';
}

}  // namespace

std::string Quoted(std::string_view word)
{
    std::string text(1, '"');
    text += Printable(word);
    text += '"';
    return text;
}

void ParseCommandArguments(const TCommand& command, const std::vector<std::string_view>& args, std::size_t first,
                           TCommandLine& line)
{
    const bool cross = command.kind == TCommandKind::Cross;
    // Where an option begins: the cross has "-h"; a collection command takes
    // a word beginning with one dash as a word (a name, a number).
    const std::string_view optionPrefix = cross ? "-" : "--";
    bool optionsEnded = false;
    for (std::size_t i = first; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
            continue;
        }
        // A lone "-" is a word for both kinds of command, and after "--" so is everything else,
        // even "--json".
        if (optionsEnded || !arg.starts_with(optionPrefix) || arg == "-") {
            // Checked before the word is stored, so words never grows past maxWords; with a
            // maximum of 0 the first word is already refused.
            if (line.words.size() == command.maxWords) {
                throw TCommandError{"unexpected argument " + Quoted(arg) + ": " +
                                    (cross ? std::string("trait words follow --female or --male")
                                           : "usage: " + std::string(command.usage))};
            }
            line.words.push_back(arg);
            continue;
        }
        std::string_view name = arg;
        std::optional<std::string_view> value;
        // Only the first equals sign splits: "--notes=a=b" gives --notes the value "a=b". A short
        // form is not split, so "-h=x" is looked up whole.
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        }
        const auto known =
            std::find_if(command.options.begin(), command.options.end(), [name](const TOptionSpec& option) {
                return option.name == name || (!option.alias.empty() && option.alias == name);
            });
        if (known == command.options.end()) {
            throw TCommandError{
                (cross ? std::string("unknown option: ") : "unknown option for " + std::string(command.name) + ": ") +
                Printable(name)};
        }
        // The lookup uses the table's name, so an option given once by its alias and once in full
        // still counts as repeated.
        if (line.options.contains(known->name)) {
            throw TCommandError{"option given more than once: " + Printable(name)};
        }
        if (!known->takesValue) {
            if (value) {
                throw TCommandError{"option takes no value: " + Printable(name)};
            }
            // A switch gets an empty value, since the check and the map below both dereference
            // value.
            value = std::string_view{};
        } else if (!value) {
            // A value may be empty ("--notes ''") or start with a dash only
            // when written with "=": such a word is the next option, and this
            // one was left without its value.
            const bool negativeNumber = known->numeric && i + 1 < args.size() && LooksLikeNumber(args[i + 1]);
            // For the cross, "-5" begins with the option prefix and passes only after a numeric
            // option. For a collection command the prefix is "--", so "-5" is taken as a value
            // anyway.
            if (i + 1 >= args.size() || (args[i + 1].starts_with(optionPrefix) && !negativeNumber)) {
                throw TCommandError{"option " + Printable(name) + " is missing its value"};
            }
            // The increment steps over the value, so the loop does not read it again as a word or
            // option.
            value = args[++i];
        }
        if (known->check != nullptr) {
            known->check(*value);
        }
        line.options.emplace(known->name, *value);
    }
    // Tested after the loop, so a bad option is reported ahead of a missing word.
    if (line.words.size() < command.minWords) {
        throw TCommandError{"missing argument: usage: " + std::string(command.usage)};
    }
}

bool IsCollectionCommand(const std::vector<std::string_view>& args)
{
    return !args.empty() && (IsCollectionOption(args[0]) || FindCommand(args[0]) != nullptr);
}

TCommandLine ParseCommandLine(const std::vector<std::string_view>& args)
{
    TCommandLine line;
    std::size_t i = 0;
    if (!IsCollectionCommand(args)) {
        line.command = &CrossCommand();
        ParseCommandArguments(*line.command, args, 0, line);
        return line;
    }
    if (IsCollectionOption(args[i])) {
        std::string_view file;
        if (args[i] == "--collection") {
            if (i + 1 >= args.size()) {
                throw TCommandError{"option --collection is missing its value"};
            }
            file = args[++i];
        } else {
            file = args[i].substr(std::string_view("--collection=").size());
        }
        if (file.empty()) {
            throw TCommandError{"option --collection needs a file name"};
        }
        line.file = std::filesystem::path(std::string(file));
        ++i;
    }
    if (i >= args.size()) {
        throw TCommandError{"a command is missing after --collection"};
    }
    line.command = FindCommand(args[i]);
    // Reached only after a --collection option: without one, IsCollectionCommand has already found
    // the word in the table.
    if (line.command == nullptr) {
        throw TCommandError{"unknown command " + Quoted(args[i])};
    }
    ParseCommandArguments(*line.command, args, i + 1, line);
    return line;
}

}  // namespace clutchcast::cli

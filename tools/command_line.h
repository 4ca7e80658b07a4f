#pragma once
// The companion's commands as objects: each is a name, its usage, its
// options and a run function, in one table (command_table.h); one parser
// reads any of them off the arguments.

#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace clutchcast::cli {

// A bad argument, or a record the collection refuses: status 2, one line that
// names the bad word and where to read the usage.
struct TCommandError {
    std::string message;
};

// A command that could not do its work for another reason (the collection
// file, records that give no answer): one line without the usage hint, and
// its own exit status.
struct TCommandFailure {
    std::string message;
    int status;
};

struct TOptionSpec {
    std::string_view name;
    std::string_view alias;  // a short form ("-h"), or none
    bool takesValue = false;
    // Checks the value as it is read, so that the first bad word of the line
    // is the one named; the cross's --clutch only.
    void (*check)(std::string_view value) = nullptr;
    // A value that looks like a negative number is taken (and then refused by
    // the check), where a word beginning with a dash is the next option.
    bool numeric = false;
    // The option's lines in --help; the collection commands' options are
    // described under "clutchcast-cli help" instead.
    std::string_view help;
};

// An option that takes no value (a switch), and one that takes a value.
[[nodiscard]] constexpr TOptionSpec Switch(std::string_view name, std::string_view help = {})
{
    TOptionSpec option;
    option.name = name;
    option.help = help;
    return option;
}
[[nodiscard]] constexpr TOptionSpec Valued(std::string_view name, std::string_view help = {})
{
    TOptionSpec option = Switch(name, help);
    option.takesValue = true;
    return option;
}

// The cross reads its options each beginning with "-" and takes no words; a
// collection command reads words and options beginning with "--", after its
// command word. The two kinds word some errors differently.
enum class TCommandKind { Cross, Collection };

struct TCommandLine;

struct TCommand {
    std::string_view name;  // the command word; none for the cross
    TCommandKind kind = TCommandKind::Collection;
    std::size_t minWords = 0;  // positional words after the command
    std::size_t maxWords = 0;
    std::vector<TOptionSpec> options;
    std::string_view usage;
    int (*run)(const TCommandLine& line, std::ostream& out, std::string_view separator) = nullptr;
};

struct TCommandLine {
    std::optional<std::filesystem::path> file;  // --collection FILE
    const TCommand* command = nullptr;
    std::vector<std::string_view> words;
    std::map<std::string_view, std::string_view> options;  // by the option's name, not its alias

    [[nodiscard]] bool Has(std::string_view option) const { return options.contains(option); }
    [[nodiscard]] std::optional<std::string_view> Value(std::string_view option) const
    {
        const auto found = options.find(option);
        return found == options.end() ? std::nullopt : std::optional(found->second);
    }
};

// A word as the errors quote it: in double quotes, control characters escaped.
[[nodiscard]] std::string Quoted(std::string_view word);

// Reads the words and options of command from args, which follow the
// command word (or are the whole line, for the cross).
void ParseCommandArguments(const TCommand& command, const std::vector<std::string_view>& args, std::size_t first,
                           TCommandLine& line);

// The whole line: [--collection FILE] COMMAND ... for a collection command,
// else the cross's options.
[[nodiscard]] TCommandLine ParseCommandLine(const std::vector<std::string_view>& args);

}  // namespace clutchcast::cli

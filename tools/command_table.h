#pragma once
// The one table of the companion's commands: the cross (no command word),
// then the collection commands. The parser, --help, "help" and the tests of
// the manual page read it.

#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"

namespace clutchcast::cli {

// Every command, the cross first.
[[nodiscard]] const std::vector<TCommand>& Commands();

// The cross: what the line is when it begins with no command word.
[[nodiscard]] const TCommand& CrossCommand();

// The collection command of that word, or none.
[[nodiscard]] const TCommand* FindCommand(std::string_view word);

// What --help prints: the cross's usage, its words and its options.
[[nodiscard]] std::string CrossHelpText();

// What "help" prints: the collection commands.
[[nodiscard]] std::string_view CommandsHelpText();

}  // namespace clutchcast::cli

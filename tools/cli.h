#pragma once
// The command-line companion: reads the arguments as one command of the
// table (command_table.h), the cross or a collection command, and runs it.

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace clutchcast::cli {

// The exit statuses, as --help and the manual page list them.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // output not written, out of memory
inline constexpr int kExitUsage = 2;    // bad arguments

// args excludes the program name. Output goes to out, errors to err; nothing
// reaches out when the arguments are bad. Writing to the real stdout and its
// failures are the caller's (see cli_main.cpp).
int Run(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err,
        std::string_view decimalSeparator);

}  // namespace clutchcast::cli

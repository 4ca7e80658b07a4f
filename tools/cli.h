#pragma once
// The command-line companion: parses the arguments, ticks the boxes the words
// name and prints the report (or the Punnett square) of that selection.

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace clutchcast::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 2;

// args excludes the program name. Output goes to out, errors to err; nothing
// reaches out when the arguments are bad.
int Run(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err,
        std::string_view decimalSeparator);

// The decimal separator of the process's numeric locale, "." when none is set.
[[nodiscard]] std::string LocaleDecimalSeparator();

}  // namespace clutchcast::cli

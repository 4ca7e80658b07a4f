#pragma once
// The cross: the report, the Punnett square or the odds of two animals
// described in trait words, as the window reckons them.

#include <iosfwd>
#include <string_view>
#include <vector>

#include "command_line.h"

namespace clutchcast::cli {

// The cross's options, in the order --help lists them.
[[nodiscard]] std::vector<TOptionSpec> CrossOptions();

int RunCross(const TCommandLine& line, std::ostream& out, std::string_view decimalSeparator);

}  // namespace clutchcast::cli

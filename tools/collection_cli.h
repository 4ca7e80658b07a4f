#pragma once
// The companion's collection commands: `[--collection FILE] COMMAND …`,
// over the keeper's collection file (the store) and the family chances.

#include <iosfwd>
#include <string_view>
#include <vector>

namespace clutchcast::cli {

// The collection file could not be used: not a collection, written by a
// newer version, read-only, locked by another program.
inline constexpr int kExitCollection = 3;
// The records give no answer to what was asked: they cannot all be true for
// a gene, or the family is too intertwined to reckon.
inline constexpr int kExitNoAnswer = 4;

// Whether the arguments ask for a collection command rather than a cross:
// they begin with --collection or a command word.
[[nodiscard]] bool IsCollectionCommand(const std::vector<std::string_view>& args);

// Runs one command; the statuses are those of Run, plus kExitCollection and kExitNoAnswer.
int RunCollectionCommand(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err,
                         std::string_view decimalSeparator);

}  // namespace clutchcast::cli

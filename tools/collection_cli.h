#pragma once
// The companion's collection commands: `[--collection FILE] COMMAND …`,
// over the keeper's collection file (the store) and the family chances.
// The commands themselves stand in the table (command_table.h).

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

}  // namespace clutchcast::cli

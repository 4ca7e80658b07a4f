#pragma once
// The companion's shared text helpers: writing a command's whole output,
// tables padded to their widest cell, and JSON as the commands print it.

#include <iosfwd>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace clutchcast::cli {

using nlohmann::ordered_json;

// Writes text and flushes: kExitOk, or kExitFailure when the stream failed.
int Write(std::ostream& out, const std::string& text);

// Text made of lines that hold records: a name or notes from a file or
// another program never drive the terminal.
int WriteText(std::ostream& out, const std::string& text);

// Columns padded to their widest cell, counted in characters.
[[nodiscard]] std::string Table(std::vector<std::vector<std::string>> rows);

[[nodiscard]] std::string JsonText(const ordered_json& document);

[[nodiscard]] ordered_json NullOr(const std::optional<int>& value);
[[nodiscard]] ordered_json NullOr(const std::optional<std::string>& value);

}  // namespace clutchcast::cli

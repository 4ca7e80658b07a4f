/*
 * Prepares and writes command output. Tables and line text pass through TerminalSafe, while Write
 * and JsonText leave their content unfiltered, so the choice of helper decides whether record text
 * is cleaned.
 */
#include "text_output.h"

#include <algorithm>
#include <ostream>

#include "cli.h"
#include "engine/words/trait_words.h"

namespace clutchcast::cli {

int Write(std::ostream& out, const std::string& text)
{
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    return out ? kExitOk : kExitFailure;
}

int WriteText(std::ostream& out, const std::string& text)
{
    return Write(out, TerminalSafe(text, true));
}

std::string Table(std::vector<std::vector<std::string>> rows)
{
    // Cells are cleaned before measuring, since cleaning may change their length.
    for (auto& row : rows) {
        for (std::string& cell : row) {
            cell = TerminalSafe(cell);
        }
    }
    // Counts UTF-8 lead bytes, skipping continuation bytes (10xxxxxx): "é" is two bytes but one
    // column.
    const auto width = [](const std::string& text) {
        return static_cast<std::size_t>(std::count_if(
            text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0U) != 0x80U; }));
    };
    std::vector<std::size_t> widths;
    for (const auto& row : rows) {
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
            if (c + 1 < row.size()) {
                // In a column 5 wide, a 3-character cell gets 5 - 3 + 2 = 4 spaces.
                line.append(widths[c] - width(row[c]) + 2, ' ');
            }
        }
        // Drops padding left before empty last cells; in an all-blank line npos + 1 wraps to 0,
        // giving an empty line.
        text += line.substr(0, line.find_last_not_of(' ') + 1) + "\n";
    }
    return text;
}

std::string JsonText(const ordered_json& document)
{
    // Non-ASCII text stays as UTF-8; strict makes dump throw on invalid UTF-8.
    return document.dump(2, ' ', false, nlohmann::json::error_handler_t::strict) + "\n";
}

ordered_json NullOr(const std::optional<int>& value)
{
    return value ? ordered_json(*value) : ordered_json(nullptr);
}

ordered_json NullOr(const std::optional<std::string>& value)
{
    return value ? ordered_json(*value) : ordered_json(nullptr);
}

}  // namespace clutchcast::cli

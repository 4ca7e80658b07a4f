/*
 * Reads a comma-separated list of trait words into structs and makes text fit to print. Each item
 * is trimmed, split from its percentage, then matched against the catalogue's names; the first bad
 * one throws, so a caller gets the whole list or nothing. The error messages quote the item
 * through the same escaping routine that serves record text, there with a length limit. Splitting
 * and trimming return views into the caller's text, and only the finished word keeps its own copy.
 */
#include "engine/words/trait_words.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "engine/words/utf8.h"

namespace clutchcast {

namespace {

bool SameWord(std::string_view a, std::string_view b)
{
    // Folds ASCII letters only, whatever the locale; other bytes must match exactly.
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [&lower](char x, char y) { return lower(x) == lower(y); });
}

// The full name as keepers spell it, beside the caption's spelling.
struct TOtherSpelling {
    std::string_view Word;
    int Trait;
};
constexpr std::array<TOtherSpelling, 2> kOtherSpellings = {{{"Anerythristic A", 1}, {"Anerythristic", 1}}};

// A word without its certainty: "het Caramel", "Amelanistic".
std::optional<TTraitWord> ParseTrait(std::string_view word)
{
    TTraitWord read;
    // A bare "het" is too short for the prefix and is looked up as a name like any other word.
    if (word.size() > 4 && SameWord(word.substr(0, 4), "het ")) {
        read.Kind = TBoxKind::Het;
        word = Trimmed(word.substr(4));
    }
    // The index found is the trait's number, so both tables must stay in the same order.
    for (std::size_t i = 0; i < kTraitCount; ++i) {
        if (SameWord(word, TraitName[i]) || SameWord(word, VisualCaption[i])) {
            read.Trait = static_cast<int>(i);
            return read;
        }
    }
    for (const TOtherSpelling& spelling : kOtherSpellings) {
        if (SameWord(word, spelling.Word)) {
            read.Trait = spelling.Trait;
            return read;
        }
    }
    return std::nullopt;
}

void AppendHex(std::string& text, unsigned value, int digits)
{
    static constexpr std::string_view kHex = "0123456789abcdef";
    // Starts at the highest hex digit: with two digits the shifts are 4 and 0, so 0x1b gives "1"
    // then "b".
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
        text += kHex[(value >> static_cast<unsigned>(shift)) & 0xFU];
    }
}

}  // namespace

std::string_view Trimmed(std::string_view text)
{
    const std::size_t from = text.find_first_not_of(" \t");
    // Blank text must leave here, since substr throws when it starts at npos.
    if (from == std::string_view::npos) {
        return {};
    }
    return text.substr(from, text.find_last_not_of(" \t") - from + 1);
}

namespace {

// Up to limit characters of text, each control character (C0, DEL, C1) and
// each byte that is no UTF-8 as an escape ("\x1b", "\u009b"); "…" when cut.
std::string Escaped(std::string_view text, std::size_t limit, bool keepLineBreaks)
{
    std::string escaped;
    // Taking the smaller value first keeps an unlimited npos from overflowing the product; the 3
    // is the size of "…" in UTF-8. This is only a first guess, and the string grows if escapes
    // need more.
    escaped.reserve(std::min(text.size(), limit) * 4 + 3);
    std::size_t shown = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        // Tested only while input remains, so text of exactly limit characters gets no "…".
        if (shown == limit) {
            escaped += "\u2026";
            break;
        }
        const std::size_t length = Utf8CharLength(text, i);
        const auto lead = static_cast<unsigned char>(text[i]);
        if (keepLineBreaks && lead == '\n') {
            escaped += '\n';
            i += 1;
        } else if (length == 0 || lead < 0x20U || lead == 0x7FU) {
            escaped += "\\x";
            AppendHex(escaped, lead, 2);
            // Moves one byte, not length, which is 0 for a malformed byte and would loop forever;
            // reading resumes at the very next byte.
            i += 1;
        } else if (length == 2 && lead == 0xC2U && static_cast<unsigned char>(text[i + 1]) < 0xA0U) {
            escaped += "\\u00";  // a C1 control character, U+0080 to U+009F
            AppendHex(escaped, static_cast<unsigned char>(text[i + 1]), 2);
            i += 2;
        } else {
            escaped += text.substr(i, length);
            i += length;
        }
        // An escape counts as one character, so the limit measures the input and not the printed
        // width.
        ++shown;
    }
    return escaped;
}

}  // namespace

std::string Printable(std::string_view word)
{
    return Escaped(word, kShownWordLength, false);
}

std::string TerminalSafe(std::string_view text, bool keepLineBreaks)
{
    return Escaped(text, std::string_view::npos, keepLineBreaks);
}

TTraitWordError UnknownWord(std::string_view word, std::string_view where)
{
    return TTraitWordError{"unknown trait word in " + std::string(where) + ": \"" + Printable(word) + "\""};
}

TTraitWordError BadCertainty(std::string_view word, std::string_view where, std::string_view why)
{
    return TTraitWordError{"bad certainty in " + std::string(where) + ": \"" + Printable(word) +
                           "\": " + std::string(why) + R"(; write "66% het X", "50% het X" or "100% het X")"};
}

TCertaintyAndRest SplitCertainty(std::string_view word, std::string_view where)
{
    // "66% het X": the number before the first "%" is the certainty's label,
    // the rest a trait word.
    if (const std::size_t percent = word.find('%');
        !word.empty() && word[0] >= '0' && word[0] <= '9' && percent != std::string_view::npos) {
        // Trimming the number lets "66 % het Amel" read the same as "66% het Amel".
        const std::optional<THetCertainty> certainty = CertaintyOfPercent(Trimmed(word.substr(0, percent)));
        if (!certainty) {
            throw BadCertainty(word, where, "a het may be 100%, 66% or 50%");
        }
        return {certainty, Trimmed(word.substr(percent + 1))};
    }
    return {std::nullopt, word};
}

std::vector<TTraitWord> ReadTraitWords(std::string_view words, std::string_view where)
{
    std::vector<TTraitWord> read;
    std::size_t start = 0;
    // A start equal to the size is still valid for substr: "Amel," gives one more, empty item at
    // 5, and then start becomes 6 and the loop ends.
    while (start <= words.size()) {
        const std::size_t comma = std::min(words.find(',', start), words.size());
        const std::string_view word = Trimmed(words.substr(start, comma - start));
        // Advanced before the skip below, or an empty item would be read again without end.
        start = comma + 1;
        if (word.empty() || SameWord(word, "normal")) {
            continue;
        }
        const auto [certainty, trait] = SplitCertainty(word, where);
        std::optional<TTraitWord> parsed = ParseTrait(trait);
        if (!parsed) {
            throw UnknownWord(word, where);
        }
        if (certainty) {
            // Even "100% Amel" is refused, as a word without "het " is a visual one.
            if (parsed->Kind == TBoxKind::Visual) {
                throw BadCertainty(word, where, "a percentage goes only before a het word");
            }
            // Without a percentage the certainty stays Certain, so HasPercentage is what tells
            // "het Amel" from "100% het Amel".
            parsed->Certainty = *certainty;
            parsed->HasPercentage = true;
        }
        parsed->Text = word;
        read.push_back(std::move(*parsed));
    }
    return read;
}

}  // namespace clutchcast

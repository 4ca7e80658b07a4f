#pragma once
// Trait words as keepers type them, and the one reader of them: the
// companion's --female and --male, and any list of words a keeper writes.
//
// A word is a TraitName ("Amel") or a visual box caption ("Amelanistic"), in
// any case, with "het " before it for a carrier and, before that, a
// certainty label for a possible carrier ("66% het Amel"). "normal" names no
// trait. Words are separated by commas and apply in order, as ticking boxes
// does, so a later word for a gene replaces an earlier one.

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/cross/catalogue.h"
#include "engine/cross/trait_boxes.h"
#include "engine/words/het_certainty.h"

namespace clutchcast {

// Without surrounding spaces and tabs.
[[nodiscard]] std::string_view Trimmed(std::string_view text);

// A word as it may be shown on one line of a terminal: control characters
// (C0, DEL, C1) and bytes that are no UTF-8 are escaped, and a long word is
// cut to kShownWordLength characters followed by "…".
inline constexpr std::size_t kShownWordLength = 60;
[[nodiscard]] std::string Printable(std::string_view word);
// Any text of a record (a name, notes) as it may be printed to a terminal,
// whole, by the same rule: nothing read from a record can drive the
// terminal. keepLineBreaks leaves '\n' as it is, for text made of lines.
[[nodiscard]] std::string TerminalSafe(std::string_view text, bool keepLineBreaks = false);

struct TTraitWord {
    TBoxKind Kind = TBoxKind::Visual;
    int Trait = kNoTrait;  // 0..15; a combination word stays its combo trait (ComboParts gives the genes)
    THetCertainty Certainty = THetCertainty::Certain;
    bool HasPercentage = false;  // the word was written with a percentage
    std::string Text;            // as written, trimmed: for messages that name it
    bool operator==(const TTraitWord&) const = default;
};

class TTraitWordError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The messages of a bad word, one line naming it and where it came from;
// every reader of the keeper's words words them alike.
[[nodiscard]] TTraitWordError UnknownWord(std::string_view word, std::string_view where);
[[nodiscard]] TTraitWordError BadCertainty(std::string_view word, std::string_view where, std::string_view why);

// A word's certainty label and the rest: "66% het Amel" is 2/3 and
// "het Amel"; a word without a label is itself. A label that is not one of
// the keeper's raises TTraitWordError.
struct TCertaintyAndRest {
    std::optional<THetCertainty> Certainty;
    std::string_view Rest;
};
[[nodiscard]] TCertaintyAndRest SplitCertainty(std::string_view word, std::string_view where);

// The words in order; empty items ("Amel," or "Amel,,Hypo") are typing slips
// and "normal" is no trait: neither yields a word. A bad word raises
// TTraitWordError with one line that names it, where standing for the place
// the words came from ("--female").
[[nodiscard]] std::vector<TTraitWord> ReadTraitWords(std::string_view words, std::string_view where);

}  // namespace clutchcast

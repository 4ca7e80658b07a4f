#pragma once
// How sure a keeper is that a het-ticked animal carries the gene, and the
// labels a keeper writes and picks it by: "66% het Amel" on the command line,
// "66 %" in the odds window's lists.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/odds/fraction.h"

namespace clutchcast {

enum class THetCertainty {
    Certain,    // proven het
    TwoThirds,  // "66% het": a normal-looking baby of two hets
    Half,       // "50% het": a baby of a het and a normal animal
};

struct TCertaintyLabel {
    THetCertainty Certainty;
    std::string_view Label;  // "66%"
    std::int64_t Numerator;
    std::int64_t Denominator;
};

// In THetCertainty order, which is also the order the window lists them in.
inline constexpr std::array<TCertaintyLabel, 3> kCertaintyLabels = {{
    {THetCertainty::Certain, "100%", 1, 1},
    {THetCertainty::TwoThirds, "66%", 2, 3},
    {THetCertainty::Half, "50%", 1, 2},
}};

[[nodiscard]] constexpr const TCertaintyLabel& CertaintyLabel(THetCertainty certainty)
{
    return kCertaintyLabels.at(static_cast<std::size_t>(certainty));
}

// The number of a label without its "%": "66".
[[nodiscard]] constexpr std::string_view CertaintyPercent(THetCertainty certainty)
{
    const std::string_view label = CertaintyLabel(certainty).Label;
    return label.substr(0, label.size() - 1);
}

// Where a sure het's sureness comes from, as the keeper reads it: a founder's
// "het X" is the seller's word ("het Amel (claimed)"); "proven" is kept for
// an animal with parents shown to carry the gene by a test or its records.
inline constexpr std::string_view kClaimedWord = "claimed";
inline constexpr std::string_view kProvenWord = "proven";

// How a claim of the certainty begins, before the gene: "66% het ", "het ".
[[nodiscard]] std::string HetPrefix(THetCertainty certainty);

// The exact chance that the animal carries the gene: 1, 2/3 or 1/2.
[[nodiscard]] TFraction CertaintyChance(THetCertainty certainty);

// The certainty whose label is "<number>%"; nothing for any other number.
[[nodiscard]] constexpr std::optional<THetCertainty> CertaintyOfPercent(std::string_view number)
{
    for (const TCertaintyLabel& label : kCertaintyLabels) {
        if (number == CertaintyPercent(label.Certainty)) {
            return label.Certainty;
        }
    }
    return std::nullopt;
}

}  // namespace clutchcast

#pragma once
// The family chances in the keeper's words, one way for the companion and the
// window: "0.19% het Amel", "het Hypo", and a clash or a tangle named as such.

#include <string>
#include <string_view>

#include "engine/family/family_chances.h"
#include "engine/odds/fraction.h"

namespace clutchcast {

// "66.67%": PercentText with its sign.
[[nodiscard]] std::string ChanceText(const TFraction& chance, std::string_view decimalSeparator);
// "0.19% het Amel", "het Hypo" for a sure het ("het Hypo (claimed)" when a
// founder's claim is all that makes it sure); a clash or a tangle is its
// message, which names the gene ("Amel: these records cannot all be true: ...").
[[nodiscard]] std::string HetAnswerText(const TGeneAnswer& answer, std::string_view decimalSeparator);
// The same in a few words where space is short (a table's cell): "Amel:
// records clash", "Amel: too tangled to reckon"; the message says the rest.
[[nodiscard]] std::string HetAnswerShortText(const TGeneAnswer& answer, std::string_view decimalSeparator);
// A clash's or a tangle's message without the gene it begins with, for a
// line already headed by the gene ("het Amel: these records cannot ...").
[[nodiscard]] std::string MessageWithoutGene(const TGeneAnswer& answer);
// "66.67% (2/3)" (a long fraction as ReadableFraction words it), "100.00%
// (claimed)" for a founder's claim, or the message of a clash or a tangle without its gene
// (the why is headed by it).
[[nodiscard]] std::string WhyChanceText(const TGeneAnswer& answer, std::string_view decimalSeparator);
// Anything but a sure "no": a chance above zero, a clash or a tangle; the
// answers a list of possible hets shows.
[[nodiscard]] bool MayCarry(const TGeneAnswer& answer);
// The genes worth telling about: those the animal may carry, those its claims
// or parents alone said it may carry, and those whose records clash.
[[nodiscard]] bool GeneInPlay(const TWhy& why);

}  // namespace clutchcast

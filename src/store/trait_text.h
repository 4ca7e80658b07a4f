#pragma once
// Looks and het claims in the keeper's trait words, as the collection file
// holds them: "Snow", "Amel, Hypo", "normal"; "66% het Anery A, het Hypo".
// Looks are named as the odds name a look, so a file reads like the odds
// table; the words are read by the engine's trait-word reader, so a file
// takes every word the command line takes.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/family/collection.h"

namespace clutchcast {

// "normal" for none; combination morphs folded where both genes are shown.
[[nodiscard]] std::string LooksText(TLooks looks);
// "66% het Anery A, het Hypo" in gene order; empty for none.
[[nodiscard]] std::string HetsText(const std::vector<THetClaim>& hets);
// The same as an animal is headed by on its card and in `show`: a founder's
// "het X" is the seller's word, "het X (claimed)"; an animal with parents
// recorded as het was proven so, and reads as stored.
[[nodiscard]] std::string ClaimsText(const TAnimal& animal);

// A clutch's counted babies: "8 normal; 2 Amel, Hypo"; empty for none.
[[nodiscard]] std::string BabiesText(const std::vector<TBabyCount>& babies);

// A bad word, naming it and where it stood: `unknown trait word in looks: "Amle"`.
class TTraitTextError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Visual words only; "" and "normal" are none. `where` names the field in
// messages ("looks").
[[nodiscard]] TLooks ReadLooksText(std::string_view words, std::string_view where);
// Het words only, each with its certainty ("het X" is certain); in gene
// order, one per gene.
[[nodiscard]] std::vector<THetClaim> ReadHetsText(std::string_view words, std::string_view where);

}  // namespace clutchcast

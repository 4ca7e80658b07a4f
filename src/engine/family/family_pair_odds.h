#pragma once
// The odds of a pairing of two animals of a collection: each gene's joint law
// of the two parents from the family chances, so that relatives and
// everything their families recorded count, then the odds as for any pair.

#include <stdexcept>

#include "engine/family/collection.h"
#include "engine/family/family_chances.h"
#include "engine/odds/odds.h"

namespace clutchcast {

// A pair whose odds the collection cannot give: one line for the keeper.
class TPairOddsError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Raises TPairOddsError for the first gene whose records clash in either
// family or that cannot be reckoned exactly; std::invalid_argument for an id
// not in the collection.
[[nodiscard]] TPairGenotypes FamilyPairGenotypes(const TFamilyChances& chances, TAnimalId female, TAnimalId male);

// CalcPairOdds of FamilyPairGenotypes.
[[nodiscard]] TOddsResult CalcFamilyPairOdds(const TFamilyChances& chances, TAnimalId female, TAnimalId male,
                                             int clutch = kDefaultClutch);

}  // namespace clutchcast

#pragma once
// The odds of a pairing of two animals of a collection: each gene's joint law
// of the two parents from the family chances, so that relatives and
// everything their families recorded count, then the odds as for any pair.

#include <stdexcept>

#include "engine/family/collection.h"
#include "engine/family/family_chances.h"
#include "engine/genetics/catalogue_odds.h"
#include "engine/odds/odds.h"

namespace clutchcast {

// A pair whose odds the collection cannot give: one line for the keeper.
class TPairOddsError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Each gene's joint law of the pair, the nine genes apart (a gene of a
// shared locus as the copies of its allele). Raises TPairOddsError for the
// first gene whose records clash in either family or that cannot be
// reckoned exactly; std::invalid_argument for an id not in the collection.
[[nodiscard]] TPairGenotypes FamilyPairGenotypes(const TFamilyChances& chances, TAnimalId female, TAnimalId male);

// Each locus's joint law of the pair in the catalogue the records speak in
// (a locus where both surely carry nothing left out), for its odds. Raises
// as FamilyPairGenotypes.
[[nodiscard]] std::vector<TLocusJoint> FamilyPairLoci(const TFamilyChances& chances, TAnimalId female, TAnimalId male);

// The odds of the pair: with the chances reckoned through a catalogue, its
// odds of each locus's joint law (Motley over Stripe, looks named by its
// rule) as the report's kind of odds; without, CalcPairOdds of
// FamilyPairGenotypes. Raises as FamilyPairGenotypes.
// The odds of the pair through the catalogue the records speak in: every
// look by its rule (Ultramel, Tessera), what each may carry unseen and hold
// twice. Raises as FamilyPairGenotypes; std::out_of_range for a clutch.
[[nodiscard]] TCatalogueOdds CalcFamilyPairCatalogueOdds(const TFamilyChances& chances, TAnimalId female,
                                                         TAnimalId male, int clutch = kDefaultClutch);

[[nodiscard]] TOddsResult CalcFamilyPairOdds(const TFamilyChances& chances, TAnimalId female, TAnimalId male,
                                             int clutch = kDefaultClutch);

}  // namespace clutchcast

#pragma once
// Writing the collection's records on an open connection, inside the
// caller's transaction; the rules are checked before (collection_checks.h).

#include <optional>

#include "engine/family/collection.h"

namespace clutchcast {

namespace sqlite {
class TDatabase;
}

// The animal with its name in the composed form names are stored in.
[[nodiscard]] TAnimal WithNormalName(const TAnimal& typed);
// Inserts the record (self empty; its Id is ignored) or replaces the stored
// record self, with its looks, claims or babies; returns its id.
TAnimalId WriteAnimal(sqlite::TDatabase& db, const TAnimal& animal, std::optional<TAnimalId> self);
TClutchId WriteClutch(sqlite::TDatabase& db, const TClutch& clutch, std::optional<TClutchId> self);

}  // namespace clutchcast

#pragma once
// Reading the collection's records from an open connection, inside the
// caller's transaction. A stored word or number we do not know is refused as
// damage (NotACollection: the file may come from a newer Clutchcast).

#include <optional>
#include <vector>

#include "engine/family/collection.h"

namespace clutchcast {

namespace sqlite {
class TDatabase;
}

[[nodiscard]] std::optional<TAnimal> ReadAnimal(sqlite::TDatabase& db, TAnimalId id);
[[nodiscard]] std::optional<TClutch> ReadClutch(sqlite::TDatabase& db, TClutchId id);
// Every record as stored, in the order of their ids: one query per table,
// whatever the collection's size. The records are those ReadAnimal and
// ReadClutch give one by one, and a damaged file is refused with the same
// message (the first damage in the order they would meet it).
[[nodiscard]] TCollection ReadAll(sqlite::TDatabase& db);
// Its two halves, in that order.
[[nodiscard]] std::vector<TAnimal> ReadAllAnimals(sqlite::TDatabase& db);
[[nodiscard]] std::vector<TClutch> ReadAllClutches(sqlite::TDatabase& db);

}  // namespace clutchcast

#pragma once
// An edit or a removal states the record as it was read; the stored one is
// compared with it inside the command's transaction, so that a record another
// program changed since is never written over unseen.

#include "engine/family/collection.h"

namespace clutchcast {

namespace sqlite {
class TDatabase;
}

// The stored record when it is the one seen; NotFound when it is gone,
// Changed when another program changed it.
[[nodiscard]] TAnimal StoredAsSeen(sqlite::TDatabase& db, const TAnimal& seen);
[[nodiscard]] TClutch StoredAsSeen(sqlite::TDatabase& db, const TClutch& seen);

}  // namespace clutchcast

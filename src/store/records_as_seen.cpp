/*
 * Reads the stored record by the id of the one seen and hands it back only when the two compare
 * equal; a missing or different record ends in an error instead.
 */
#include "store/records_as_seen.h"

#include <optional>
#include <string>
#include <utility>

#include "store/collection_checks.h"
#include "store/collection_rules.h"
#include "store/record_reads.h"
#include "store/store_error.h"

namespace clutchcast {

using sqlite::TDatabase;

namespace {

// The message promises that nothing was written, so StoredAsSeen has to run before the command's
// first write.
[[noreturn]] void Changed(const std::string& what)
{
    throw TStoreError(TStoreErrorKind::Changed,
                      what + " was changed by another program since it was read; nothing was written");
}

}  // namespace

TAnimal StoredAsSeen(TDatabase& db, const TAnimal& seen)
{
    std::optional<TAnimal> stored = ReadAnimal(db, seen.Id);
    if (!stored) {
        NotFound("animal", seen.Id);
    }
    if (*stored != seen) {
        Changed(QuotedName(seen.Name));
    }
    return std::move(*stored);
}

TClutch StoredAsSeen(TDatabase& db, const TClutch& seen)
{
    std::optional<TClutch> stored = ReadClutch(db, seen.Id);
    if (!stored) {
        NotFound("clutch", seen.Id);
    }
    if (*stored != seen) {
        Changed(ClutchLabel(db, seen));
    }
    return std::move(*stored);
}

}  // namespace clutchcast

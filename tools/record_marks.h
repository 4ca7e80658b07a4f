#pragma once
// How the companion's lists mark records that cannot be true (kept from
// before the rules that refuse them): a "!" beside the record in the table,
// and after it a note line a record with the reasons.

#include <string>

#include "engine/family/collection.h"
#include "store/impossible_records.h"

namespace clutchcast::cli {

inline constexpr std::string_view kImpossibleMark = " !";

// The notes after a list of animals or of clutches; empty when none is marked.
[[nodiscard]] std::string AnimalNotes(const TCollection& collection, const TImpossibleRecords& marks);
[[nodiscard]] std::string ClutchNotes(const TCollection& collection, const TImpossibleRecords& marks);

}  // namespace clutchcast::cli

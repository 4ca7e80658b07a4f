#pragma once
// The collection file: the whole collection as one JSON document, for a
// backup, a move to another machine or a buyer's copy of the lineage.
//
//   {"format": "clutchcast-collection", "version": 1,
//    "animals": [{"name": "Peach", "sex": "female", "looks": "Amel",
//                 "hets": "66% het Anery A, het Hypo", "dam": "", "sire": "",
//                 "hatched": 2023, "status": "active", "notes": ""}, ...],
//    "clutches": [{"dam": "Peach", "sire": "Bolt", "laid": "2025-05-02", "eggs": 14,
//                  "babies": [{"looks": "normal", "count": 8}, ...]}, ...]}
//
// Looks and hets are the keeper's trait words; parents are named, "" for a
// founder; hatched, laid and eggs may be null. Records link by name in the
// file and by id in memory.

#include <string>
#include <string_view>

#include "engine/family/collection.h"
#include "store/store_error.h"

namespace clutchcast {

inline constexpr std::string_view kCollectionFormat = "clutchcast-collection";
inline constexpr int kCollectionFileVersion = 1;

// The collection a file holds: animals in file order with ids 1..N (parents
// refer to those), clutches in file order with id 0. Every record is checked
// on its own (names, words, counts, dates); how records fit together (a dam
// is female, no loops, names not in the store yet) is for the store's Import.
// Any bad record refuses the whole file with a TStoreError whose one line
// names it: `animal 3 ("Peach"): unknown trait word in looks: "Amle"`.
[[nodiscard]] TCollection ReadCollectionFile(std::string_view text);

// The collection as a file: animals parents first, otherwise in their order;
// pretty-printed, the same text for the same collection. Throws
// std::invalid_argument when a parent is not in the collection.
[[nodiscard]] std::string WriteCollectionFile(const TCollection& collection);

}  // namespace clutchcast

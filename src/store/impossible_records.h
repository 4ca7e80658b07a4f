#pragma once
// The rules that dates, counts and names keep between records: no animal
// hatched before a parent of its own, no clutch laid before either parent
// hatched, no more babies from a clutch (counted and kept) than it had eggs,
// no two names that differ only in case. The store refuses a command that
// would break one; records kept from before these rules stay as they are (the
// chances still reckon from them) and are marked wherever they are listed.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/family/collection.h"

namespace clutchcast {

// Why each record cannot be true, one line a reason: a record's own rules
// (`AnimalProblem`, `ClutchProblem`) and those between records.
struct TImpossibleRecords {
    std::map<TAnimalId, std::vector<std::string>> Animals;
    std::map<TClutchId, std::vector<std::string>> Clutches;
    [[nodiscard]] bool Empty() const { return Animals.empty() && Clutches.empty(); }
    // The reasons joined with "; ", empty for a record that may be true.
    [[nodiscard]] std::string OfAnimal(TAnimalId id) const;
    [[nodiscard]] std::string OfClutch(TClutchId id) const;
};

// A name as compared for "taken": each character's case folded by Unicode's
// simple mapping, so "rosie" is the name "Rosie" and "ÉMILE" the name "émile".
[[nodiscard]] std::string NameKey(std::string_view name);

// The babies a clutch's parents kept as animals from it: theirs, hatched in
// the year it was laid; none when the pair has another clutch laid that year
// (which clutch a baby came from is then not known) or no laid date.
[[nodiscard]] int KeptBabies(const TClutch& clutch, const TCollection& collection);

[[nodiscard]] TImpossibleRecords ImpossibleRecords(const TCollection& collection);

// The first reason after holds for one record that before did not.
[[nodiscard]] std::optional<std::string> NewReason(const TImpossibleRecords& before, const TImpossibleRecords& after,
                                                   std::int64_t id, bool isClutch);
// The first reason `after` holds that `before` did not, worded for a command
// on the record self (an animal's id, or a clutch's when selfIsClutch): its
// own reason first, or another record's named ("\"Ember\" would then be
// impossible: ..."). Nothing when the command made nothing impossible.
[[nodiscard]] std::optional<std::string> NewImpossibility(const TImpossibleRecords& before,
                                                          const TImpossibleRecords& after,
                                                          const TCollection& collection, std::int64_t self,
                                                          bool selfIsClutch);

// `the clutch of "Peach" and "Bolt" laid 2025-05-02`, parents by id when
// not among the animals.
[[nodiscard]] std::string ClutchName(const TClutch& clutch, const TCollection& collection);

}  // namespace clutchcast

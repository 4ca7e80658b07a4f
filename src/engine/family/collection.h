#pragma once
// A keeper's collection as plain records: the animals with their looks,
// claims and parents, and the clutches with their counted babies. The store
// reads and writes these, the family chances reckon from them; neither knows
// how the other keeps them. Records link by id, never by name, so a rename
// keeps every link.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/cross/catalogue.h"
#include "engine/cross/genotype.h"
#include "engine/odds/odds.h"

namespace clutchcast {

using TAnimalId = std::int64_t;
using TClutchId = std::int64_t;

enum class TSex { Female, Male, Unknown };
enum class TStatus { Active, Holdback, Sold, Deceased };

// The genes (0..kGeneCount-1) an animal or a baby shows; a look is a full
// record, so a gene left out is a gene it does not show.
using TLooks = TTraitSet;

// "het X" (Certain), "66% het X" or "50% het X" on a founder: the chance that
// it carries the gene before any breeding is seen. On an animal with parents
// only Certain is allowed: proven het by a test outside the collection.
struct THetClaim {
    int Gene = kNoTrait;  // 0..kGeneCount-1
    THetCertainty Certainty = THetCertainty::Certain;
    bool operator==(const THetClaim&) const = default;
};

struct TAnimal {
    TAnimalId Id = 0;  // 0 until stored
    std::string Name;  // unique, trimmed, 1..60 characters of UTF-8
    TSex Sex = TSex::Unknown;
    TLooks Looks;
    std::vector<THetClaim> Hets;  // in gene order, one per gene at most
    std::optional<int> Hatched;   // year
    TStatus Status = TStatus::Active;
    std::string Notes;
    // Both or neither: a founder has no parents in the collection.
    std::optional<TAnimalId> Dam;
    std::optional<TAnimalId> Sire;
    bool operator==(const TAnimal&) const = default;
};

// Babies of one look that were counted, not kept as named animals.
struct TBabyCount {
    TLooks Looks;
    int Count = 0;
    bool operator==(const TBabyCount&) const = default;
};

struct TClutch {
    TClutchId Id = 0;  // 0 until stored
    TAnimalId Dam = 0;
    TAnimalId Sire = 0;
    std::optional<std::string> Laid;  // "YYYY-MM-DD"
    std::optional<int> Eggs;
    std::vector<TBabyCount> Babies;  // one entry per look
    bool operator==(const TClutch&) const = default;
};

struct TCollection {
    std::vector<TAnimal> Animals;  // every parent comes before its offspring
    std::vector<TClutch> Clutches;
};

}  // namespace clutchcast

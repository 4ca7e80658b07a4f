#pragma once
// A keeper's collection as plain records: the animals with their looks,
// claims and parents, and the clutches with their counted babies. The store
// reads and writes these, the family chances reckon from them; neither knows
// how the other keeps them. Records link by id, never by name, so a rename
// keeps every link.

#include <algorithm>
#include <compare>
#include <cstdint>
#include <initializer_list>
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

// A set of small numbers (looks or genes of a catalogue), kept sorted so
// that equal sets compare equal.
class TIndexSet {
public:
    TIndexSet() = default;
    TIndexSet(std::initializer_list<int> elements)
    {
        for (const int element : elements) {
            Include(element);
        }
    }
    void Include(int element)
    {
        const auto at = std::lower_bound(elements_.begin(), elements_.end(), element);
        if (at == elements_.end() || *at != element) {
            elements_.insert(at, element);
        }
    }
    [[nodiscard]] bool Contains(int element) const
    {
        return std::binary_search(elements_.begin(), elements_.end(), element);
    }
    [[nodiscard]] bool IsEmpty() const { return elements_.empty(); }
    void ClearAll() { elements_.clear(); }
    [[nodiscard]] std::size_t Size() const { return elements_.size(); }
    [[nodiscard]] auto begin() const { return elements_.begin(); }
    [[nodiscard]] auto end() const { return elements_.end(); }
    bool operator==(const TIndexSet&) const = default;
    auto operator<=>(const TIndexSet&) const = default;

private:
    std::vector<int> elements_;
};

// A collection's records speak in the catalogue its chances reckon with: the
// built-in one, or without one the nine genes of the report, each a locus of
// one recessive allele whose look and gene are its trait index.
//
// The looks an animal or a baby shows, by the catalogue's look numbers, at
// most one per locus; a look is a full record, so a locus left out shows
// nothing.
using TLooks = TIndexSet;

// "het X" (Certain), "66% het X" or "50% het X" on a founder: the chance that
// it carries the gene before any breeding is seen. On an animal with parents
// only Certain is allowed: proven het by a test outside the collection.
struct THetClaim {
    int Gene = kNoTrait;  // the catalogue's gene (TGeneticsCatalogue::GeneOf)
    THetCertainty Certainty = THetCertainty::Certain;
    bool operator==(const THetClaim&) const = default;
};

struct TAnimal {
    TAnimalId Id = 0;  // 0 until stored
    std::string Name;  // unique, trimmed, 1..60 characters of UTF-8
    TSex Sex = TSex::Unknown;
    TLooks Looks;
    std::vector<THetClaim> Hets;  // in gene order, one per gene at most
    // Dominant genes it holds twice ("homozygous X"): a founder's claim, or
    // on an animal with parents proven so outside the collection. In gene order.
    std::vector<int> Homozygous;
    std::optional<int> Hatched;  // year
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

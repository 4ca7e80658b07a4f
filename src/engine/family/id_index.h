#pragma once
// Records by id: the positions of animals (or clutches) among the records,
// so that a question about one costs no scan of them all, and the one scan
// for a single question (FindAnimal, FindClutch).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/family/collection.h"

namespace clutchcast {

class TIdIndex {
public:
    TIdIndex() = default;
    // The position of each record's Id in records; an id used twice keeps
    // its first.
    template <class TRecord>
    explicit TIdIndex(const std::vector<TRecord>& records)
    {
        positions_.reserve(records.size());
        for (const TRecord& record : records) {
            Add(record.Id);
        }
    }
    // Gives id the next position (the number of ids added before it);
    // false when the id has one already, which it keeps.
    bool Add(std::int64_t id);
    [[nodiscard]] std::optional<std::size_t> Find(std::int64_t id) const;
    // The ids added so far, the same twice or not.
    [[nodiscard]] std::size_t Size() const { return next_; }

private:
    std::unordered_map<std::int64_t, std::size_t> positions_;
    std::size_t next_ = 0;
};

// The animals of a collection by id, for whatever names or follows many
// links at once: a hash lookup instead of a scan per link.
class TAnimalIndex {
public:
    // The collection must outlive the index.
    explicit TAnimalIndex(const TCollection& collection) : animals_(&collection.Animals), positions_(collection.Animals)
    { }
    // Null for none or an id the collection lacks.
    [[nodiscard]] const TAnimal* Of(std::optional<TAnimalId> id) const;
    // Empty for none.
    [[nodiscard]] std::string NameOf(std::optional<TAnimalId> id) const;

private:
    const std::vector<TAnimal>* animals_;
    TIdIndex positions_;
};

// The animal or clutch with the id, or null.
[[nodiscard]] const TAnimal* FindAnimal(const std::vector<TAnimal>& animals, TAnimalId id);
[[nodiscard]] const TClutch* FindClutch(const std::vector<TClutch>& clutches, TClutchId id);

}  // namespace clutchcast

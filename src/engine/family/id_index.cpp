/*
 * Answers where a record with a given id stands, by hash for repeated questions and by linear scan
 * for a single one. TAnimalIndex hands out pointers into the collection's own vector, so they and
 * the stored positions hold only while that vector is unchanged.
 */
#include "engine/family/id_index.h"

#include <algorithm>

namespace clutchcast {

bool TIdIndex::Add(std::int64_t id)
{
    // next_ moves on even when emplace refuses the id, which keeps positions in step with the
    // records: ids 7, 7, 9 give 7 position 0 and 9 position 2.
    return positions_.emplace(id, next_++).second;
}

std::optional<std::size_t> TIdIndex::Find(std::int64_t id) const
{
    const auto found = positions_.find(id);
    if (found == positions_.end()) {
        return std::nullopt;
    }
    return found->second;
}

const TAnimal* TAnimalIndex::Of(std::optional<TAnimalId> id) const
{
    const std::optional<std::size_t> at = id ? positions_.Find(*id) : std::nullopt;
    return at ? &(*animals_)[*at] : nullptr;
}

std::string TAnimalIndex::NameOf(std::optional<TAnimalId> id) const
{
    const TAnimal* animal = Of(id);
    return animal == nullptr ? std::string() : animal->Name;
}

namespace {

template <class TRecord>
const TRecord* FindById(const std::vector<TRecord>& records, std::int64_t id)
{
    const auto found =
        std::find_if(records.begin(), records.end(), [id](const TRecord& record) { return record.Id == id; });
    return found == records.end() ? nullptr : &*found;
}

}  // namespace

const TAnimal* FindAnimal(const std::vector<TAnimal>& animals, TAnimalId id)
{
    return FindById(animals, id);
}

const TClutch* FindClutch(const std::vector<TClutch>& clutches, TClutchId id)
{
    return FindById(clutches, id);
}

}  // namespace clutchcast

#include "engine/family/id_index.h"

#include <algorithm>

namespace clutchcast {

bool TIdIndex::Add(std::int64_t id)
{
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

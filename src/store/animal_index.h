#pragma once
// The animals of a collection by id, for whatever names or follows many
// links at once: a hash lookup instead of a scan per link.

#include <optional>
#include <string>
#include <unordered_map>

#include "engine/family/collection.h"

namespace clutchcast {

class TAnimalIndex {
public:
    // The collection must outlive the index.
    explicit TAnimalIndex(const TCollection& collection)
    {
        byId_.reserve(collection.Animals.size());
        for (const TAnimal& animal : collection.Animals) {
            byId_.emplace(animal.Id, &animal);
        }
    }
    // Null for none or an id the collection lacks.
    [[nodiscard]] const TAnimal* Of(std::optional<TAnimalId> id) const
    {
        const auto found = id ? byId_.find(*id) : byId_.end();
        return found == byId_.end() ? nullptr : found->second;
    }
    // Empty for none.
    [[nodiscard]] std::string NameOf(std::optional<TAnimalId> id) const
    {
        const TAnimal* animal = Of(id);
        return animal == nullptr ? std::string() : animal->Name;
    }

private:
    std::unordered_map<TAnimalId, const TAnimal*> byId_;
};

}  // namespace clutchcast

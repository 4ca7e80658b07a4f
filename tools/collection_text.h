#pragma once
// What the collection commands share: reading a number, an animal's name or
// trait words off the command line, and naming records in their output.

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "command_line.h"
#include "engine/family/collection.h"
#include "engine/family/family_chances.h"
#include "text_output.h"

namespace clutchcast {
class TCollectionStore;
}

namespace clutchcast::cli {

// A whole number from least to most, or the error naming option and text.
[[nodiscard]] int ParseWhole(std::string_view text, std::string_view option, int least, int most);

// --- Reading records from options ----------------------------------------------

// The animal of that name (trimmed), or the error that none is.
[[nodiscard]] TAnimal FindAnimal(TCollectionStore& store, std::string_view name);

// Reads trait words through read, a bad word being a bad argument.
template <class TRead>
auto ReadWords(TRead read, std::string_view words, std::string_view option)
{
    try {
        return read(words, option);
    } catch (const std::runtime_error& error) {
        throw TCommandError{error.what()};
    }
}

// --- Texts ---------------------------------------------------------------------

[[nodiscard]] const TAnimal* ById(const TCollection& collection, std::optional<TAnimalId> id);

// The names by id, for a command that names many animals.
class TNameIndex {
public:
    explicit TNameIndex(const TCollection& collection)
    {
        names_.reserve(collection.Animals.size());
        for (const TAnimal& animal : collection.Animals) {
            names_.emplace(animal.Id, &animal.Name);
        }
    }
    [[nodiscard]] std::string Of(std::optional<TAnimalId> id) const
    {
        const auto found = id ? names_.find(*id) : names_.end();
        return found == names_.end() ? std::string() : *found->second;
    }

private:
    std::unordered_map<TAnimalId, const std::string*> names_;
};

// The commands that record what a clash proves: a silent founder that must
// carry the gene gets it as a claim beside its others.
[[nodiscard]] std::vector<std::string> MustCarryFixes(const std::optional<std::filesystem::path>& file,
                                                      const TCollection& collection, const TGeneAnswer& answer);

[[nodiscard]] ordered_json AnswerJson(const TGeneAnswer& answer);

}  // namespace clutchcast::cli

#pragma once
// What the collection commands share: reading a number, an animal's name or
// trait words off the command line, and naming records in their output.

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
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

// The commands that record what a clash proves: a silent founder that must
// carry the gene gets it as a claim beside its others.
[[nodiscard]] std::vector<std::string> MustCarryFixes(const std::optional<std::filesystem::path>& file,
                                                      const TCollection& collection, const TGeneAnswer& answer);

[[nodiscard]] ordered_json AnswerJson(const TGeneAnswer& answer);

// A clutch as `clutches` and `show` give it, its parents named.
[[nodiscard]] ordered_json ClutchJson(const TClutch& clutch, const std::string& dam, const std::string& sire);

}  // namespace clutchcast::cli

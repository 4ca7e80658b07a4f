#pragma once
// The rules one record must keep on its own, whatever else is in the
// collection; each check gives the reason in words, or nothing when the record
// keeps them. Rules between records (a parent exists and has the right sex, no
// animal is its own ancestor, a name is not taken) are the store's, which sees
// the whole collection.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/family/collection.h"

namespace clutchcast {

inline constexpr int kMaxNameLength = 60;  // characters, not bytes
inline constexpr int kEarliestHatchYear = 1950;

// Trimmed, well-formed UTF-8 without control characters, 1..60 characters.
[[nodiscard]] std::optional<std::string> NameProblem(std::string_view name);
// The name, sex, status, looks, claims, hatch year, notes and that the
// parents come both or not at all.
[[nodiscard]] std::optional<std::string> AnimalProblem(const TAnimal& animal);
// Eggs, baby counts (no more than the eggs) and looks, the laid date (a day,
// not after today). Not the parents.
[[nodiscard]] std::optional<std::string> ClutchProblem(const TClutch& clutch);

// The positions of the animals in an order where every parent comes before
// its offspring, otherwise keeping theirs. Throws std::invalid_argument
// naming the animal by position and name (`animal 3 ("Ember"): ...`) when
// two share an id, a parent is not among them or one would be its own
// ancestor.
[[nodiscard]] std::vector<std::size_t> ParentsFirstOrder(const std::vector<TAnimal>& animals);
// `animal 3 ("Ember")`, counting from 1.
[[nodiscard]] std::string AnimalAt(std::size_t index, std::string_view name);

// A name in double quotes for a one-line message: control characters and
// bytes that are no UTF-8 escaped by the engine's rule (TerminalSafe), cut
// after 60 characters.
[[nodiscard]] std::string QuotedName(std::string_view name);

// The name in Unicode's composed form (NFC), in which names are stored and
// compared, so that "Café" typed with a composed é or with e and a combining
// accent is one animal. Text that is no UTF-8 comes back as it was.
[[nodiscard]] std::string NormalName(std::string_view name);

// "YYYY-MM-DD" naming a day of the calendar.
[[nodiscard]] bool IsDate(std::string_view text);
// The year of today's date; no animal in the collection hatched later.
[[nodiscard]] int ThisYear();
// Today as "YYYY-MM-DD"; no clutch was laid later.
[[nodiscard]] std::string Today();

// The babies counted and kept cannot outnumber the eggs (when the eggs are
// known); kept counts the clutch's babies kept as animals.
[[nodiscard]] std::optional<std::string> BabiesBeyondEggs(const TClutch& clutch, int kept);

}  // namespace clutchcast

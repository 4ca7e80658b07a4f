#pragma once
// What an animal says, once for the companion and the window: its row in the
// collection's table (with the possible hets in the keeper's words) and its
// card (its record, its family and, per gene in play, the chance with the
// records that moved it). Each front end only lays the words out: the
// companion as lines and JSON, the window as cells and linked HTML.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/family/collection.h"
#include "engine/family/family_chances.h"
#include "store/impossible_records.h"

namespace clutchcast {

// --- A row of the collection's table --------------------------------------------

enum class TAnimalColumn { Name, Sex, Looks, Hets, Hatched, Status, Dam, Sire };

inline constexpr std::array<std::string_view, 8> kAnimalHeadings = {"Name",    "Sex",    "Looks", "Possible hets",
                                                                    "Hatched", "Status", "Dam",   "Sire"};

// An animal's possible hets: the answers that are not a sure "no", in gene order.
struct THetListWords {
    std::vector<TGeneAnswer> Answers;
    std::string Text;       // "66.67% het Amel, het Hypo (claimed)"
    std::string ShortText;  // the same, a clash or a tangle in a few words
    std::string Lines;      // one answer a line, each whole
    double Likeliest = 0;   // the highest exact chance, for sorting by chance
};

struct TAnimalRowWords {
    TAnimalId Id = 0;
    std::string Name;
    std::string Sex;                    // "female"
    std::string Looks;                  // "Snow"
    std::optional<THetListWords> Hets;  // none when the chances are not reckoned
    std::string Hatched;                // "2021", or empty
    std::string Status;                 // "active"
    std::string Dam;                    // the parents' names, empty for a founder
    std::string Sire;
    std::string Impossible;  // why its records cannot all be true; empty when they can
};

// The rows in collection order, marks being ImpossibleRecords(collection);
// hetChances null when the chances are not reckoned (every Hets then none).
[[nodiscard]] std::vector<TAnimalRowWords> AnimalRows(const TCollection& collection, const TImpossibleRecords& marks,
                                                      const std::vector<THetChance>* hetChances,
                                                      std::string_view decimalSeparator);

// The cell of a row in a column, as a plain table shows it.
[[nodiscard]] const std::string& AnimalCellText(TAnimalColumn column, const TAnimalRowWords& row);

// --- An animal's card -------------------------------------------------------------

struct TClutchWords {
    const TClutch* Clutch = nullptr;
    const TAnimal* Dam = nullptr;
    const TAnimal* Sire = nullptr;
    // What follows the clutch's parents and date: ", 8 eggs, counted 8 normal".
    std::string Details;
};

struct TWhyMoveWords {
    std::string Line;  // "Blaze × Ember: 2 Amel (without it 50.00%)"
};

struct TGeneWords {
    TWhy Why;
    std::string Trait;  // "Amel"
    // "het Amel: 50.00% (1/2) from its claims or parents alone, now " and
    // "66.67% (2/3)": the front end may set the second apart.
    std::string Head;
    std::string Now;
    std::vector<TWhyMoveWords> Moves;
    // Silent founders the clash proves carry the gene, to be recorded so.
    std::vector<const TAnimal*> MustCarry;
};

struct TAnimalWords {
    const TAnimal* Animal = nullptr;
    // "female, Snow, het Hypo (claimed), active, hatched 2021".
    std::string Summary;
    // Both or neither.
    const TAnimal* Dam = nullptr;
    const TAnimal* Sire = nullptr;
    std::vector<const TAnimal*> Mates;  // of its offspring and clutches, first seen first
    std::vector<const TAnimal*> Offspring;
    std::vector<TClutchWords> Clutches;
    std::vector<TGeneWords> Genes;  // empty when chances is null
};

// The words of the animal of that id; nothing when the collection lacks it.
// chances may be null (not reckoned).
[[nodiscard]] std::optional<TAnimalWords> AnimalCardWords(const TCollection& collection, const TFamilyChances* chances,
                                                          TAnimalId id, std::string_view decimalSeparator);

// The card's line for a founder's parents.
inline constexpr std::string_view kFounderParents = "none recorded (a founder)";

}  // namespace clutchcast

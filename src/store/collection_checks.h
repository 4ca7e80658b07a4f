#pragma once
// The rules between records, checked on an open connection inside the
// command's transaction: a parent exists and has the right sex, no animal is
// its own ancestor, a name is not taken, a parent keeps its sex, and no
// command makes a record impossible that was not before. Each refusal names
// the command and the record.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/family/collection.h"
#include "store/collection_store.h"
#include "store/impossible_records.h"

namespace clutchcast {

namespace sqlite {
class TDatabase;
}

[[noreturn]] void Refuse(const std::string& command, const std::string& reason);
[[noreturn]] void NotFound(std::string_view what, std::int64_t id);

// "dam" or "sire" and the sex it must have.
struct TRole {
    std::string_view Word;
    TSex Sex;
};
inline constexpr TRole kDam{"dam", TSex::Female};
inline constexpr TRole kSire{"sire", TSex::Male};

// `the dam of "Ember", "Fig" and of 2 clutches`; empty when it is the
// parent of nothing in that role.
[[nodiscard]] std::string ParentOf(sqlite::TDatabase& db, TAnimalId id, TRole role);
[[nodiscard]] std::string_view Pronoun(TSex sex);

// Every rule an animal must keep among the others; `self` is its id when it
// is already stored.
[[nodiscard]] std::optional<std::string> AnimalInCollectionProblem(sqlite::TDatabase& db, const TAnimal& animal,
                                                                   std::optional<TAnimalId> self, TSex storedSex);
[[nodiscard]] std::optional<std::string> ClutchInCollectionProblem(sqlite::TDatabase& db, const TClutch& clutch);
// `the clutch of "Peach" and "Bolt"`, parents by id when not found.
[[nodiscard]] std::string ClutchLabel(sqlite::TDatabase& db, const TClutch& clutch);

// Refuses a command whose writes made a record impossible that was not
// before (one the file held already is left to its mark).
void RefuseImpossible(sqlite::TDatabase& db, const TImpossibleRecords& before, const std::string& command,
                      std::int64_t self, bool selfIsClutch);
// An import's own records are named by their place in it.
void RefuseImpossibleImport(sqlite::TDatabase& db, const TImpossibleRecords& before, const TCollection& imported,
                            const TImportIds& ids);

}  // namespace clutchcast

#pragma once
// The collection's tables. The file says it is ours in PRAGMA application_id
// and which version of these tables it holds in PRAGMA user_version. A new
// version adds one upgrade step to the table in schema.cpp; a file is brought
// up from its version step by step inside one transaction.
//
//   animal(id, name UNIQUE, sex, status, hatched, notes, dam_id, sire_id)
//   animal_look(animal_id, gene)             one row per gene shown
//   animal_het(animal_id, gene, certainty)   one row per claim
//   clutch(id, dam_id, sire_id, laid, eggs)
//   clutch_baby(id, clutch_id, count)        one row per look counted
//   clutch_baby_look(baby_id, gene)          the genes of that look
//
// Genes are kept by the catalogue's name ("Anery A"), fixed choices by their
// words ("female", "66%"), so genes can be added without a new version.
// Parents and clutches link by id with foreign keys; a look or claim goes
// with its animal, babies with their clutch.

#include <cstdint>

#include "store/sqlite_db.h"

namespace clutchcast {

inline constexpr int kSchemaVersion = 1;
// "Cltc": tells our files from other SQLite files before anything is read.
inline constexpr std::int32_t kApplicationId = 0x436c7463;

// Creates the current tables and sets both pragmas; inside a transaction.
void CreateSchema(sqlite::TDatabase& db);
// Brings the tables from version `from` (1..kSchemaVersion) to the current
// one; inside a transaction.
void UpgradeSchema(sqlite::TDatabase& db, int from);
// Whether every table of the current version is there.
[[nodiscard]] bool HasCollectionTables(sqlite::TDatabase& db);

}  // namespace clutchcast

#pragma once
// The collection's tables. The file says it is ours in PRAGMA application_id
// and which version of these tables it holds in PRAGMA user_version. A new
// version adds one upgrade step to the table in schema.cpp; a file is brought
// up from its version step by step inside one transaction.
//
//   animal(id, name UNIQUE, sex, status, hatched, notes, dam_id, sire_id)
//   animal_look(animal_id, locus, look)                one row per look shown
//   animal_het(animal_id, locus, allele, certainty)    one row per claim
//   animal_homozygous(animal_id, locus, allele)        a dominant allele proven twice
//   clutch(id, dam_id, sire_id, laid, eggs)
//   clutch_baby(id, clutch_id, count)                  one row per look counted
//   clutch_baby_look(baby_id, locus, look)             the looks of that count
//
// Loci, looks and alleles are kept by the catalogue's names ("Albino",
// "Ultramel"; "Anery A"), fixed choices by their words ("female", "66%"), so
// loci can be added without a new version. Version 1 kept one of the
// window's nine genes per row, without its locus.
// Parents and clutches link by id with foreign keys; a look or claim goes
// with its animal, babies with their clutch.

#include <cstdint>

#include "store/sqlite_db.h"

namespace clutchcast {

inline constexpr int kSchemaVersion = 2;
// "Cltc": tells our files from other SQLite files before anything is read.
inline constexpr std::int32_t kApplicationId = 0x436c7463;

// Creates the current tables and sets both pragmas; inside a transaction.
void CreateSchema(sqlite::TDatabase& db);
// Brings the tables from version `from` (1..kSchemaVersion) to the current
// one; inside a transaction, whose rollback leaves the file as it was when a
// step refuses a row (TStoreError).
void UpgradeSchema(sqlite::TDatabase& db, int from);
// Whether every table of that version (1..kSchemaVersion) is there.
[[nodiscard]] bool HasCollectionTables(sqlite::TDatabase& db, int version);

}  // namespace clutchcast

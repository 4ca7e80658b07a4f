/*
 * Makes the collection's tables in a new file and brings those of an older file up to date. Both
 * take the same path: CreateSchema makes the version 1 tables and calls UpgradeSchema, which runs
 * the steps of kUpgradeSteps in order and writes the version number last. The present step fills
 * new tables through CopyWithLocus, which throws at a gene Version1Locus does not know. No
 * transaction is opened here, so the caller must hold one for a throw to undo the work.
 */
#include "store/schema.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "store/collection_rules.h"
#include "store/file_checks.h"
#include "store/record_words.h"
#include "store/store_error.h"

namespace clutchcast {

namespace {

// New files start from this text too, so it must stay as version 1 files have it; a change belongs
// in a new upgrade step, or new and upgraded files would differ. The last CHECK of animal wants
// both parents or neither: dam_id 3 with a NULL sire_id compares 0 = 1 and is refused.
constexpr std::string_view kCreateVersion1 = R"sql(
CREATE TABLE animal (
  id      INTEGER PRIMARY KEY,
  name    TEXT NOT NULL UNIQUE,
  sex     TEXT NOT NULL CHECK (sex IN ('female', 'male', 'unknown')),
  status  TEXT NOT NULL CHECK (status IN ('active', 'holdback', 'sold', 'deceased')),
  hatched INTEGER,
  notes   TEXT NOT NULL DEFAULT '',
  dam_id  INTEGER REFERENCES animal (id),
  sire_id INTEGER REFERENCES animal (id),
  CHECK ((dam_id IS NULL) = (sire_id IS NULL))
);
CREATE INDEX animal_dam ON animal (dam_id);
CREATE INDEX animal_sire ON animal (sire_id);
CREATE TABLE animal_look (
  animal_id INTEGER NOT NULL REFERENCES animal (id) ON DELETE CASCADE,
  gene      TEXT NOT NULL,
  PRIMARY KEY (animal_id, gene)
) WITHOUT ROWID;
CREATE TABLE animal_het (
  animal_id INTEGER NOT NULL REFERENCES animal (id) ON DELETE CASCADE,
  gene      TEXT NOT NULL,
  certainty TEXT NOT NULL CHECK (certainty IN ('100%', '66%', '50%')),
  PRIMARY KEY (animal_id, gene)
) WITHOUT ROWID;
CREATE TABLE clutch (
  id      INTEGER PRIMARY KEY,
  dam_id  INTEGER NOT NULL REFERENCES animal (id),
  sire_id INTEGER NOT NULL REFERENCES animal (id),
  laid    TEXT,
  eggs    INTEGER CHECK (eggs IS NULL OR eggs >= 0)
);
CREATE INDEX clutch_dam ON clutch (dam_id);
CREATE INDEX clutch_sire ON clutch (sire_id);
CREATE TABLE clutch_baby (
  id        INTEGER PRIMARY KEY,
  clutch_id INTEGER NOT NULL REFERENCES clutch (id) ON DELETE CASCADE,
  count     INTEGER NOT NULL CHECK (count > 0)
);
CREATE INDEX clutch_baby_clutch ON clutch_baby (clutch_id);
CREATE TABLE clutch_baby_look (
  baby_id INTEGER NOT NULL REFERENCES clutch_baby (id) ON DELETE CASCADE,
  gene    TEXT NOT NULL,
  PRIMARY KEY (baby_id, gene)
) WITHOUT ROWID;
)sql";

// Version 2 keeps every look and claim with its catalogue locus, as one
// locus may hold several alleles (Amel and Ultra; Motley and Stripe), and
// keeps the dominant alleles proven homozygous. The new tables are made
// beside the old ones, filled, and take their names.
constexpr std::string_view kCreateLociTables = R"sql(
CREATE TABLE animal_look_by_locus (
  animal_id INTEGER NOT NULL REFERENCES animal (id) ON DELETE CASCADE,
  locus     TEXT NOT NULL,
  look      TEXT NOT NULL,
  PRIMARY KEY (animal_id, locus, look)
) WITHOUT ROWID;
CREATE TABLE animal_het_by_locus (
  animal_id INTEGER NOT NULL REFERENCES animal (id) ON DELETE CASCADE,
  locus     TEXT NOT NULL,
  allele    TEXT NOT NULL,
  certainty TEXT NOT NULL CHECK (certainty IN ('100%', '66%', '50%')),
  PRIMARY KEY (animal_id, locus, allele)
) WITHOUT ROWID;
CREATE TABLE animal_homozygous (
  animal_id INTEGER NOT NULL REFERENCES animal (id) ON DELETE CASCADE,
  locus     TEXT NOT NULL,
  allele    TEXT NOT NULL,
  PRIMARY KEY (animal_id, locus, allele)
) WITHOUT ROWID;
CREATE TABLE clutch_baby_look_by_locus (
  baby_id INTEGER NOT NULL REFERENCES clutch_baby (id) ON DELETE CASCADE,
  locus   TEXT NOT NULL,
  look    TEXT NOT NULL,
  PRIMARY KEY (baby_id, locus, look)
) WITHOUT ROWID;
)sql";

// The old tables go first because the new ones take their names. No other table references them,
// so dropping them takes no other rows along. animal_homozygous had no forerunner and already has
// its final name.
constexpr std::string_view kRenameLociTables = R"sql(
DROP TABLE animal_look;
DROP TABLE animal_het;
DROP TABLE clutch_baby_look;
ALTER TABLE animal_look_by_locus RENAME TO animal_look;
ALTER TABLE animal_het_by_locus RENAME TO animal_het;
ALTER TABLE clutch_baby_look_by_locus RENAME TO clutch_baby_look;
)sql";

// Words for an error message; an id without a row still gives some, such as "animal 12".
std::string AnimalNamed(sqlite::TDatabase& db, std::int64_t id)
{
    sqlite::TStatement& name = db.Query("SELECT name FROM animal WHERE id = ?1").Bind(1, id);
    std::string who = name.Step() ? QuotedName(name.Text(0)) : "animal " + std::to_string(id);
    name.Reset();
    return who;
}

// Gives "clutch 7", or "clutch of baby 12" when that baby has no row.
std::string ClutchOfBaby(sqlite::TDatabase& db, std::int64_t baby)
{
    sqlite::TStatement& clutch = db.Query("SELECT clutch_id FROM clutch_baby WHERE id = ?1").Bind(1, baby);
    std::string who = "clutch " + (clutch.Step() ? std::to_string(clutch.Int(0)) : "of baby " + std::to_string(baby));
    clutch.Reset();
    return who;
}

// The locus of a version-1 gene word; a word no version-1 program wrote is
// refused by name, with the record that holds it, and the whole upgrade with
// it.
std::string_view LocusOfVersion1(sqlite::TDatabase& db, const std::string& gene,
                                 std::string (*owner)(sqlite::TDatabase&, std::int64_t), std::int64_t ownerId)
{
    if (const std::optional<std::string_view> locus = Version1Locus(gene)) {
        return *locus;
    }
    throw TStoreError(TStoreErrorKind::NotACollection,
                      "the collection " + QuotedPath(db.File()) + " holds an unknown gene " + QuotedName(gene) +
                          " for " + owner(db, ownerId) +
                          "; it may come from a newer Clutchcast; it was left as it was");
}

// Copies a version-1 table into its version-2 form: each row (owner, gene,
// and the certainty of a claim) gains its gene's locus after the owner.
void CopyWithLocus(sqlite::TDatabase& db, std::string_view select, std::string_view insert,
                   std::string (*owner)(sqlite::TDatabase&, std::int64_t))
{
    // The select must give three columns, the third NULL for a look. This statement stays on its
    // row while the loop runs others, which works because each SQL text has its own statement;
    // asking for the select's text again inside the loop would reset it.
    sqlite::TStatement& rows = db.Query(select);
    while (rows.Step()) {
        const std::string gene = rows.Text(1);
        sqlite::TStatement& copy = db.Query(insert);
        // The gene is kept unchanged and was unique for its owner, so the longer key with the
        // locus cannot collide.
        copy.Bind(1, rows.Int(0))
            .Bind(2, LocusOfVersion1(db, gene, owner, rows.Int(0)))
            .Bind(3, std::string_view(gene));
        // The insert for looks has no ?4, and binding one would fail.
        if (!rows.IsNull(2)) {
            copy.Bind(4, std::string_view(rows.Text(2)));
        }
        copy.Run();
    }
}

void UpgradeToLoci(sqlite::TDatabase& db)
{
    db.Exec(kCreateLociTables);
    CopyWithLocus(db, "SELECT animal_id, gene, NULL FROM animal_look",
                  "INSERT INTO animal_look_by_locus (animal_id, locus, look) VALUES (?1, ?2, ?3)", AnimalNamed);
    CopyWithLocus(db, "SELECT animal_id, gene, certainty FROM animal_het",
                  "INSERT INTO animal_het_by_locus (animal_id, locus, allele, certainty) VALUES (?1, ?2, ?3, ?4)",
                  AnimalNamed);
    CopyWithLocus(db, "SELECT baby_id, gene, NULL FROM clutch_baby_look",
                  "INSERT INTO clutch_baby_look_by_locus (baby_id, locus, look) VALUES (?1, ?2, ?3)", ClutchOfBaby);
    // Dropping a table needs every statement on it finished.
    db.ResetStatements();
    db.Exec(kRenameLociTables);
}

// Step i brings version i + 1 to version i + 2; a step is code, so that it
// can read the catalogue.
using TUpgradeStep = void (*)(sqlite::TDatabase&);
// The size follows kSchemaVersion: raising it to 3 makes two slots, and a slot left without a step
// would hold a null pointer, so add the step in the same change.
constexpr std::array<TUpgradeStep, kSchemaVersion - 1> kUpgradeSteps = {UpgradeToLoci};

// The tables of each version, by version - 1.
constexpr std::array<std::string_view, 6> kVersion1Tables = {"animal", "animal_look", "animal_het",
                                                             "clutch", "clutch_baby", "clutch_baby_look"};
// HasCollectionTables uses this list for every version but 1; a version with other tables needs
// its own list and branch there.
constexpr std::array<std::string_view, 7> kVersion2Tables = {
    "animal", "animal_look", "animal_het", "animal_homozygous", "clutch", "clutch_baby", "clutch_baby_look"};

void SetVersion(sqlite::TDatabase& db, int version)
{
    // PRAGMA takes no bound parameters; the number is ours, not outside text.
    db.Exec("PRAGMA user_version = " + std::to_string(version));
}

}  // namespace

void CreateSchema(sqlite::TDatabase& db)
{
    db.Exec("PRAGMA application_id = " + std::to_string(kApplicationId));
    db.Exec(kCreateVersion1);
    // The tables are still empty, so the copying finds no rows, and this call also sets
    // user_version.
    UpgradeSchema(db, 1);
}

void UpgradeSchema(sqlite::TDatabase& db, int from)
{
    // From 1 runs the step at index 0 and ends at version 2; from 2 runs none and only writes the
    // number again. From 0 would turn -1 into a huge index, at which at() throws.
    for (int version = from; version < kSchemaVersion; ++version) {
        kUpgradeSteps.at(static_cast<std::size_t>(version - 1))(db);
    }
    // user_version is stored in the database itself, so a rollback takes it back together with the
    // tables.
    SetVersion(db, kSchemaVersion);
}

bool HasCollectionTables(sqlite::TDatabase& db, int version)
{
    sqlite::TStatement& query = db.Query("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = ?1");
    bool found = true;
    // Once one table is missing, found stays false and the && skips the remaining lookups.
    const auto check = [&](std::string_view table) {
        query.Reset();
        query.Bind(1, table);
        found = found && query.Step() && query.Int(0) == 1;
    };
    if (version == 1) {
        std::for_each(kVersion1Tables.begin(), kVersion1Tables.end(), check);
    } else {
        std::for_each(kVersion2Tables.begin(), kVersion2Tables.end(), check);
    }
    query.Reset();
    return found;
}

}  // namespace clutchcast

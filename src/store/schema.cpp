/*
 * Creates the collection's tables, brings older ones up to date and tests whether they are there.
 * A new file gets the version 1 tables and then the same upgrade steps as an old one, so both end
 * with the same schema. The version number is written after the last step, and the caller's
 * transaction keeps tables and number together.
 */
#include "store/schema.h"

#include <array>
#include <string>
#include <string_view>

namespace clutchcast {

namespace {

// Dam and sire are both set or both NULL: a dam of 5 without a sire compares 0 with 1 and is
// refused. Files already at version 1 never run this text again, so a change made here would not
// reach them; it belongs in an upgrade step.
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

// Step i brings version i + 1 to version i + 2. None yet: version 1 is the
// first. The next version appends its ALTER/CREATE statements here.
constexpr std::array<std::string_view, kSchemaVersion - 1> kUpgradeSteps = {};

// A table added by an upgrade step has to be listed here too, or HasCollectionTables will not look
// for it.
constexpr std::array<std::string_view, 6> kTables = {"animal", "animal_look", "animal_het",
                                                     "clutch", "clutch_baby", "clutch_baby_look"};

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
    UpgradeSchema(db, 1);
}

void UpgradeSchema(sqlite::TDatabase& db, int from)
{
    // The step's index is version - 1, so going from 1 to 3 would run steps 0 and 1. With from
    // equal to kSchemaVersion no step runs and only the number is set.
    for (int version = from; version < kSchemaVersion; ++version) {
        db.Exec(kUpgradeSteps.at(static_cast<std::size_t>(version - 1)));
    }
    SetVersion(db, kSchemaVersion);
}

bool HasCollectionTables(sqlite::TDatabase& db)
{
    sqlite::TStatement& query = db.Query("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = ?1");
    bool found = true;
    for (const std::string_view table : kTables) {
        query.Reset();
        query.Bind(1, table);
        found = found && query.Step() && query.Int(0) == 1;
    }
    // Ends the last step, which would otherwise keep its read snapshot open.
    query.Reset();
    return found;
}

}  // namespace clutchcast

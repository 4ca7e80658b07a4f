/*
 * Keeps animals and clutches in an SQLite file and lets a change through only when the records
 * still fit together. Reading methods pass a body to Read, writing ones to Command; both run it in
 * one transaction on a connection that Connect opens on demand through OpenVerified and keeps in
 * db_. writable_ tells whether that connection may serve commands too. Writing bodies follow a
 * fixed order: check the record, note what is already impossible, write, then refuse if the write
 * made something newly impossible. A first command on a missing file runs against a temporary one
 * that is published afterwards.
 */
#include "store/collection_store.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "store/collection_checks.h"
#include "store/collection_rules.h"
#include "store/file_checks.h"
#include "store/impossible_records.h"
#include "store/new_collection_file.h"
#include "store/record_reads.h"
#include "store/record_writes.h"
#include "store/records_as_seen.h"
#include "store/schema.h"
#include "store/sqlite_db.h"
#include "store/stale_sidecars.h"

namespace clutchcast {

using sqlite::TDatabase;
using sqlite::TStatement;
using sqlite::TTransaction;

namespace {

std::filesystem::path HomeFolder()
{
    // An empty HOME counts as unset, since it would turn the data folder into a relative path.
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return home;
    }
    // NOLINTNEXTLINE(concurrency-mt-unsafe): read once, before any thread of ours asks
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        // getpwuid answers with storage a later call may overwrite; the conversion to a path
        // copies the text out at once.
        return entry->pw_dir;
    }
    // With no home known, the collection ends up relative to the working directory:
    // ./.local/share/clutchcast/collection.sqlite.
    return ".";
}

}  // namespace

std::filesystem::path DefaultCollectionPath()
{
    std::filesystem::path data;
    // An empty XDG_DATA_HOME is not an absolute path either, so it takes the home branch like an
    // unset one. With /data the result is /data/clutchcast/collection.sqlite.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && std::filesystem::path(xdg).is_absolute()) {
        data = xdg;
    } else {
        data = HomeFolder() / ".local" / "share";
    }
    return data / "clutchcast" / "collection.sqlite";
}

// --- Opening ---

TCollectionStore::TCollectionStore(std::filesystem::path file, TStoreOptions options)
    : file_(std::move(file)), options_(options)
{ }

// Defaulted here and not in the header, because destroying db_ needs the complete TDatabase, which
// the header only declares.
TCollectionStore::~TCollectionStore() = default;

// Returns nullptr only when InspectFile reports the file missing, and sets writable_ on each path
// that returns a connection. There are three outcomes: a connection that only reads, for files we
// may not write; a read-write one used just for reading, when the schema is current; and a fully
// set up one for commands. Reading an older file that we may write takes the third path, so it
// upgrades the file in place.
std::unique_ptr<TDatabase> TCollectionStore::OpenVerified(bool forWriting)
{
    const TFileHeader header = InspectFile(file_);
    switch (header.State) {
    case TFileState::Missing:
        return nullptr;
    case TFileState::NotOurs:
        NotOurs(file_);
    case TFileState::Ours:
        break;
    }
    // SQLite makes a -wal and a -shm beside a WAL file even to read it, and
    // a reader that cannot write leaves them behind (with the file's mode, so
    // a read-only file's -shm later blocks every writer). Without a -wal the
    // header's version is the file's own, so a file we refuse is refused
    // before SQLite opens it, and a file we only read and may not write is
    // read immutable, making nothing.
    const bool settled = !HasWriteAheadLog(file_);
    // With a -wal present the header's version may be out of date, so the check then waits for the
    // version SQLite reads below.
    if (settled) {
        CheckVersion(file_, header.Version);
    }
    const bool canWrite = CanWriteBeside(file_);
    std::unique_ptr<TDatabase> db;
    // Skipped only for a settled file we may write, whose header has already been checked.
    // Immutable makes SQLite ignore any -wal, so it is chosen only when none was there; otherwise
    // the mode is ReadOnly.
    if (!settled || !canWrite) {
        // Read-only first: a file of a newer version is not written, not
        // even to switch its journal.
        db = std::make_unique<TDatabase>(file_, settled ? TDatabase::TMode::Immutable : TDatabase::TMode::ReadOnly);
        db->SetBusyTimeout(options_.BusyTimeoutMilliseconds);
        const int version = UserVersion(*db);
        CheckVersion(file_, version);
        if (!HasCollectionTables(*db, version)) {
            NotOurs(file_);
        }
        if (!forWriting && !canWrite) {
            writable_ = false;
            // The upgraded copy holds its own pages, so the connection it was made from can close
            // on return.
            return version == kSchemaVersion ? std::move(db) : UpgradedCopy(*db);
        }
        // This connection only served to look at the version and tables; it is closed before the
        // sidecars are repaired and the file is opened again for writing.
        db.reset();
    }
    if (forWriting) {
        RepairStaleSidecars(file_);
    }
    db = std::make_unique<TDatabase>(file_, TDatabase::TMode::ReadWrite);
    if (forWriting && db->IsReadOnly()) {
        db->Fail(8 /* SQLITE_READONLY */);
    }
    db->SetBusyTimeout(options_.BusyTimeoutMilliseconds);
    // Asked again on this connection, because the earlier answer came from the header or from a
    // connection now closed, and another program may have changed the file in between.
    const int version = UserVersion(*db);
    CheckVersion(file_, version);
    if (!HasCollectionTables(*db, version)) {
        NotOurs(file_);
    }
    if (!forWriting && version == kSchemaVersion) {
        // Only read through, but a connection that may write removes its
        // -wal and -shm when it is the last to close.
        writable_ = false;
        return db;
    }
    db->Exec("PRAGMA foreign_keys = ON");
    if (version < kSchemaVersion) {
        // Before the journal turns to WAL: a refused upgrade then leaves
        // the file byte for byte as it was. Another program may have
        // upgraded it since it was read, so the version is read again
        // under the write lock.
        TTransaction upgrade(*db, TTransaction::TKind::Write);
        UpgradeSchema(*db, UserVersion(*db));
        upgrade.Commit();
    }
    db->Exec("PRAGMA journal_mode = WAL");
    writable_ = true;
    return db;
}

// Foreign keys are turned on before the transaction for the same reason as in OpenVerified, and
// the upgrade is committed in memory only, so the older file stays unchanged.
std::unique_ptr<TDatabase> TCollectionStore::UpgradedCopy(TDatabase& older)
{
    auto copy = std::make_unique<TDatabase>(file_, TDatabase::TMode::Memory);
    older.CopyInto(*copy);
    copy->Exec("PRAGMA foreign_keys = ON");
    TTransaction upgrade(*copy, TTransaction::TKind::Write);
    UpgradeSchema(*copy, UserVersion(*copy));
    upgrade.Commit();
    return copy;
}

// A read takes whatever connection is open; a write takes it only when writable_ is set, and
// otherwise replaces it. The pointer belongs to db_ and dies with the next replacement, so callers
// use it within one operation.
TDatabase* TCollectionStore::Connect(TAccess access)
{
    if (db_ && (access == TAccess::Read || writable_)) {
        return db_.get();
    }
    // Closed before the new one opens. If opening throws, db_ stays empty and the old value of
    // writable_ is not consulted, since the test above looks at db_ first.
    db_.reset();
    if (access == TAccess::Read) {
        db_ = OpenVerified(false);
        return db_.get();
    }
    db_ = OpenVerified(true);
    // Command makes a missing file itself, so getting nothing here means the file went away after
    // it was seen or while a reading connection was held.
    if (!db_) {
        throw TStoreError(TStoreErrorKind::Io, "the collection " + QuotedPath(file_) + " vanished while it was opened");
    }
    return db_.get();
}

// The body may run twice: once on a new temporary file, then again on the real one when another
// program published first. It must therefore leave its captures unchanged and build its result
// afresh. Whatever it throws leaves before Commit, so its writes are not kept.
template <class TBody>
auto TCollectionStore::Command(TBody&& body)
{
    const auto run = [this, &body](TDatabase& db) {
        TTransaction transaction(db, TTransaction::TKind::Write);
        // The hook runs after the body's writes and before the commit, so an exception from it
        // also prevents the commit.
        const auto finish = [&] {
            if (beforeCommit_) {
                beforeCommit_();
            }
            transaction.Commit();
        };
        // A void result cannot be held in a variable while the commit runs, hence the two branches
        // here and below.
        if constexpr (std::is_void_v<std::invoke_result_t<TBody&, TDatabase&>>) {
            body(db);
            finish();
        } else {
            auto result = body(db);
            finish();
            return result;
        }
    };
    // An open connection means the collection was already found, so the file is inspected only
    // without one.
    if (!db_ && InspectFile(file_).State == TFileState::Missing) {
        TNewCollectionFile made(file_, options_.BusyTimeoutMilliseconds);
        if constexpr (std::is_void_v<std::invoke_result_t<TBody&, TDatabase&>>) {
            run(made.Db());
            if (made.Publish()) {
                return;
            }
        } else {
            auto result = run(made.Db());
            // run has already committed into the temporary file. When Publish answers false, the
            // ids in result belong to a dropped file, and the run below gives the ones that count.
            if (made.Publish()) {
                return result;
            }
        }
        // Another program made the file meanwhile: the command goes there.
    }
    return run(*Connect(TAccess::Write));
}

// The single transaction lets several queries in one body see the same state even while another
// program writes. body and empty must return the same type, since the return type is deduced from
// both.
template <class TBody, class TEmpty>
auto TCollectionStore::Read(TBody&& body, TEmpty&& empty)
{
    TDatabase* db = Connect(TAccess::Read);
    if (db == nullptr) {
        return empty();
    }
    TTransaction transaction(*db, TTransaction::TKind::Read);
    auto result = body(*db);
    transaction.Commit();
    return result;
}

// --- Reading ---

TCollection TCollectionStore::Load()
{
    return Read(
        [this](TDatabase& db) {
            TCollection stored;
            stored.Animals = ReadAllAnimals(db);
            std::vector<std::size_t> order;
            try {
                // With an offspring at position 0 and its dam and sire at 1 and 2, the order is 1,
                // 2, 0. A shared id, a missing parent or a loop of ancestors throws, and is
                // reported as damage to the file.
                order = ParentsFirstOrder(stored.Animals);
            } catch (const std::invalid_argument& error) {
                throw TStoreError(TStoreErrorKind::NotACollection,
                                  "the collection " + QuotedPath(file_) + " is damaged: " + error.what());
            }
            TCollection collection;
            collection.Animals.reserve(order.size());
            for (const std::size_t index : order) {
                // Each position occurs once in the order, so no animal is moved from twice.
                collection.Animals.push_back(std::move(stored.Animals[index]));
            }
            collection.Clutches = ReadAllClutches(db);
            return collection;
        },
        [] { return TCollection{}; });
}

std::optional<TAnimal> TCollectionStore::FindAnimal(std::string_view name)
{
    return Read(
        [name](TDatabase& db) -> std::optional<TAnimal> {
            // Stored names are composed (NFC); a file from before that may
            // hold a name as it was typed.
            const std::string normal = NormalName(name);
            // The composed form is tried first and wins if both forms are stored. For a name
            // already composed the second round repeats the first query.
            for (const std::string_view form : {std::string_view(normal), name}) {
                TStatement& query = db.Query("SELECT id FROM animal WHERE name = ?1").Bind(1, form);
                if (query.Step()) {
                    // The id is taken before Reset, which gives up the row it is read from.
                    const TAnimalId id = query.Int(0);
                    query.Reset();
                    return ReadAnimal(db, id);
                }
            }
            return std::nullopt;
        },
        [] { return std::optional<TAnimal>{}; });
}

TAnimal TCollectionStore::Animal(TAnimalId id)
{
    std::optional<TAnimal> animal =
        Read([id](TDatabase& db) { return ReadAnimal(db, id); }, [] { return std::optional<TAnimal>{}; });
    // A missing file and a missing row both arrive here as an empty optional, so both are reported
    // as not found.
    if (!animal) {
        NotFound("animal", id);
    }
    return std::move(*animal);
}

TClutch TCollectionStore::Clutch(TClutchId id)
{
    std::optional<TClutch> clutch =
        Read([id](TDatabase& db) { return ReadClutch(db, id); }, [] { return std::optional<TClutch>{}; });
    if (!clutch) {
        NotFound("clutch", id);
    }
    return std::move(*clutch);
}

// An unknown animal gives an empty list, not an error. The ids are collected first and the
// clutches read once the query has run out, in the same transaction.
std::vector<TClutch> TCollectionStore::ClutchesOf(TAnimalId parent)
{
    return Read(
        [parent](TDatabase& db) {
            std::vector<TClutchId> ids;
            TStatement& query =
                db.Query("SELECT id FROM clutch WHERE dam_id = ?1 OR sire_id = ?1 ORDER BY id").Bind(1, parent);
            while (query.Step()) {
                ids.push_back(query.Int(0));
            }
            std::vector<TClutch> clutches;
            clutches.reserve(ids.size());
            for (const TClutchId id : ids) {
                // Dereferenced without a test because the id came from this transaction, where no
                // other program's removal can show.
                clutches.push_back(*ReadClutch(db, id));
            }
            return clutches;
        },
        [] { return std::vector<TClutch>{}; });
}

// --- Commands ---

TAnimalId TCollectionStore::AddAnimal(const TAnimal& animal)
{
    const TAnimal named = WithNormalName(animal);
    // The lambda refers to the local normalized copy, which outlives it because Command finishes
    // before returning.
    return Command([&animal = named](TDatabase& db) {
        const std::string command = "cannot add " + QuotedName(animal.Name);
        // There is no stored row yet, so nullopt stands where EditAnimal passes the stored id.
        if (auto problem = AnimalInCollectionProblem(db, animal, std::nullopt, animal.Sex)) {
            Refuse(command, *problem);
        }
        // Taken before the write so that records already impossible do not block an unrelated
        // command. The comparison afterwards throws inside the transaction, which undoes the
        // write.
        const TImpossibleRecords before = ImpossibleRecords(ReadAll(db));
        const TAnimalId id = WriteAnimal(db, animal, std::nullopt);
        RefuseImpossible(db, before, command, id, false);
        return id;
    });
}

void TCollectionStore::EditAnimal(const TAnimal& animal, const TAnimal& seen)
{
    const TAnimal named = WithNormalName(animal);
    Command([&animal = named, &seen](TDatabase& db) {
        // Compared inside the write transaction, so no other program can change the record between
        // this check and the write.
        const TAnimal stored = StoredAsSeen(db, seen);
        // Uses the stored name, so a refused rename from "Ember" to "Rosie" reads: cannot change
        // "Ember".
        const std::string command = "cannot change " + QuotedName(stored.Name);
        TAnimal edited = animal;
        // The row to replace is decided by seen; an Id the caller left in animal has no effect.
        edited.Id = stored.Id;
        if (auto problem = AnimalInCollectionProblem(db, edited, stored.Id, stored.Sex)) {
            Refuse(command, *problem);
        }
        const TImpossibleRecords before = ImpossibleRecords(ReadAll(db));
        WriteAnimal(db, edited, stored.Id);
        RefuseImpossible(db, before, command, stored.Id, false);
    });
}

void TCollectionStore::RemoveAnimal(const TAnimal& seen)
{
    Command([&seen](TDatabase& db) {
        const TAnimal stored = StoredAsSeen(db, seen);
        // An animal still linked in either role is refused, with the link found given as the
        // reason.
        for (const TRole role : {kDam, kSire}) {
            const std::string parentOf = ParentOf(db, stored.Id, role);
            if (!parentOf.empty()) {
                Refuse("cannot remove " + QuotedName(stored.Name),
                       std::string(Pronoun(stored.Sex)) + " is " + parentOf);
            }
        }
        db.Query("DELETE FROM animal WHERE id = ?1").Bind(1, stored.Id).Run();
    });
}

namespace {

// Writes the babies kept from a clutch as its parents' offspring, hatched in
// the year it was laid.
void WriteKeptBabies(TDatabase& db, const TClutch& clutch, const std::vector<TAnimal>& kept)
{
    if (kept.empty()) {
        return;
    }
    // Tested for the whole group before any baby is written. The caller has already written the
    // clutch, and its transaction takes that back too on a refusal.
    if (auto problem = BabiesBeyondEggs(clutch, static_cast<int>(kept.size()))) {
        Refuse("cannot keep " + std::to_string(kept.size()) + (kept.size() == 1 ? " baby" : " babies") + " from " +
                   ClutchLabel(db, clutch),
               *problem);
    }
    // Each baby is written before the next is checked, so the check of a later one already sees
    // its siblings in the database.
    for (const TAnimal& typed : kept) {
        TAnimal baby = WithNormalName(typed);
        baby.Id = 0;
        baby.Dam = clutch.Dam;
        baby.Sire = clutch.Sire;
        baby.Hatched.reset();
        // IsDate guarantees four leading digits, so stoi cannot fail: "2025-05-02" gives 2025.
        // Without a valid laid date the year stays unset.
        if (clutch.Laid && IsDate(*clutch.Laid)) {
            baby.Hatched = std::stoi(clutch.Laid->substr(0, 4));
        }
        if (auto problem = AnimalInCollectionProblem(db, baby, std::nullopt, baby.Sex)) {
            Refuse("cannot add " + QuotedName(baby.Name), *problem);
        }
        WriteAnimal(db, baby, std::nullopt);
    }
}

}  // namespace

TClutchId TCollectionStore::RecordClutch(const TClutch& clutch, const std::vector<TAnimal>& kept)
{
    return Command([&clutch, &kept](TDatabase& db) {
        const std::string command = "cannot record " + ClutchLabel(db, clutch);
        if (auto problem = ClutchInCollectionProblem(db, clutch)) {
            Refuse(command, *problem);
        }
        // Taken before both the clutch and its babies, so the one comparison at the end covers
        // everything this command wrote.
        const TImpossibleRecords before = ImpossibleRecords(ReadAll(db));
        const TClutchId id = WriteClutch(db, clutch, std::nullopt);
        WriteKeptBabies(db, clutch, kept);
        RefuseImpossible(db, before, command, id, true);
        return id;
    });
}

void TCollectionStore::EditClutch(const TClutch& clutch, const TClutch& seen, const std::vector<TAnimal>& kept)
{
    Command([&clutch, &seen, &kept](TDatabase& db) {
        const TClutch stored = StoredAsSeen(db, seen);
        const std::string command = "cannot change " + ClutchLabel(db, stored);
        TClutch edited = clutch;
        edited.Id = stored.Id;
        if (auto problem = ClutchInCollectionProblem(db, edited)) {
            Refuse(command, *problem);
        }
        const TImpossibleRecords before = ImpossibleRecords(ReadAll(db));
        WriteClutch(db, edited, stored.Id);
        // The babies get the parents and year of the edited clutch, not of the one stored before.
        WriteKeptBabies(db, edited, kept);
        RefuseImpossible(db, before, command, stored.Id, true);
    });
}

void TCollectionStore::RemoveClutch(const TClutch& seen)
{
    Command([&seen](TDatabase& db) {
        const TClutch stored = StoredAsSeen(db, seen);
        db.Query("DELETE FROM clutch WHERE id = ?1").Bind(1, stored.Id).Run();
    });
}

TImportIds TCollectionStore::Import(const TCollection& collection,
                                    const std::function<void(std::size_t done, std::size_t total)>& progress)
{
    std::vector<std::size_t> order;
    try {
        // Done before Command, so a broken link between animals is refused before a file is opened
        // or made.
        order = ParentsFirstOrder(collection.Animals);
    } catch (const std::invalid_argument& error) {
        throw TStoreError(TStoreErrorKind::Refused, std::string("cannot import ") + error.what());
    }
    return Command([&collection, &order, &progress](TDatabase& db) {
        const TImpossibleRecords before = ImpossibleRecords(ReadAll(db));
        const std::size_t total = collection.Animals.size() + collection.Clutches.size();
        std::size_t done = 0;
        // Counts one record per call, animals first. If Command has to run the body again, the
        // count starts over from 1.
        const auto written = [&] {
            if (progress) {
                progress(++done, total);
            }
        };
        TImportIds ids;
        // Sized in advance because animals are written in parents-first order, while each id
        // belongs at the animal's original position.
        ids.Animals.resize(collection.Animals.size());
        std::unordered_map<TAnimalId, TAnimalId> stored;  // the collection's id -> ours
        for (const std::size_t index : order) {
            TAnimal animal = WithNormalName(collection.Animals[index]);
            // Parents come first, so both are in the map already.
            if (animal.Dam) {
                animal.Dam = stored.at(*animal.Dam);
            }
            if (animal.Sire) {
                animal.Sire = stored.at(*animal.Sire);
            }
            if (auto problem = AnimalInCollectionProblem(db, animal, std::nullopt, animal.Sex)) {
                Refuse("cannot import " + AnimalAt(index, animal.Name), *problem);
            }
            ids.Animals[index] = WriteAnimal(db, animal, std::nullopt);
            // Keyed by the id from the imported collection. If its animal 7 is stored as 41, an
            // offspring with Dam 7 is written with Dam 41.
            stored.emplace(collection.Animals[index].Id, ids.Animals[index]);
            written();
        }
        for (std::size_t index = 0; index < collection.Clutches.size(); ++index) {
            TClutch clutch = collection.Clutches[index];
            const std::string label = "cannot import clutch " + std::to_string(index + 1);
            // Going through pointers lets one loop replace both parent ids in the copy.
            // ParentsFirstOrder looked at the animals only, so a clutch's parent may be absent and
            // is looked up with find, not at.
            for (TAnimalId* parent : {&clutch.Dam, &clutch.Sire}) {
                const auto found = stored.find(*parent);
                if (found == stored.end()) {
                    Refuse(label, std::string("its ") + (parent == &clutch.Dam ? "dam" : "sire") +
                                      " is not among the imported animals");
                }
                *parent = found->second;
            }
            if (auto problem = ClutchInCollectionProblem(db, clutch)) {
                Refuse(label + " (" + ClutchLabel(db, clutch) + ")", *problem);
            }
            ids.Clutches.push_back(WriteClutch(db, clutch, std::nullopt));
            written();
        }
        // Compared once after all records are in, so the result does not depend on the order they
        // were written in, and one new impossibility refuses the whole import.
        RefuseImpossibleImport(db, before, collection, ids);
        return ids;
    });
}

}  // namespace clutchcast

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

#include "store/collection_rules.h"
#include "store/file_checks.h"
#include "store/impossible_records.h"
#include "store/new_collection_file.h"
#include "store/record_words.h"
#include "store/schema.h"
#include "store/sqlite_db.h"
#include "store/stale_sidecars.h"
#include "store/trait_text.h"

namespace clutchcast {

using sqlite::TDatabase;
using sqlite::TStatement;
using sqlite::TTransaction;

namespace {

std::string Quoted(const std::filesystem::path& file)
{
    std::string text(1, '"');
    text += file.string();
    text += '"';
    return text;
}

// --- Reading records ---

[[noreturn]] void Damaged(const TDatabase& db, const std::string& what)
{
    throw TStoreError(TStoreErrorKind::NotACollection, "the collection " + Quoted(db.File()) + " holds " + what +
                                                           "; it may come from a newer Clutchcast");
}

int SmallInt(const TDatabase& db, std::int64_t value, const std::string& what)
{
    if (value < INT_MIN || value > INT_MAX) {
        Damaged(db, "a number out of range in " + what);
    }
    return static_cast<int>(value);
}

int GeneOf(const TDatabase& db, const std::string& word, const std::string& owner)
{
    const std::optional<int> gene = GeneOfWord(word);
    if (!gene) {
        Damaged(db, "an unknown gene " + QuotedName(word) + " for " + owner);
    }
    return *gene;
}

std::optional<TAnimal> ReadAnimal(TDatabase& db, TAnimalId id)
{
    TStatement& row =
        db.Query("SELECT name, sex, status, hatched, notes, dam_id, sire_id FROM animal WHERE id = ?1").Bind(1, id);
    if (!row.Step()) {
        return std::nullopt;
    }
    TAnimal animal;
    animal.Id = id;
    animal.Name = row.Text(0);
    const std::string owner = QuotedName(animal.Name);
    const std::optional<TSex> sex = SexOfWord(row.Text(1));
    const std::optional<TStatus> status = StatusOfWord(row.Text(2));
    if (!sex || !status) {
        Damaged(db, "an unknown sex or status for " + owner);
    }
    animal.Sex = *sex;
    animal.Status = *status;
    if (const std::optional<std::int64_t> hatched = row.OptionalInt(3)) {
        animal.Hatched = SmallInt(db, *hatched, owner);
    }
    animal.Notes = row.Text(4);
    animal.Dam = row.OptionalInt(5);
    animal.Sire = row.OptionalInt(6);
    row.Reset();

    TStatement& looks = db.Query("SELECT gene FROM animal_look WHERE animal_id = ?1").Bind(1, id);
    while (looks.Step()) {
        animal.Looks.Include(static_cast<unsigned>(GeneOf(db, looks.Text(0), owner)));
    }
    TStatement& hets = db.Query("SELECT gene, certainty FROM animal_het WHERE animal_id = ?1").Bind(1, id);
    while (hets.Step()) {
        const std::optional<THetCertainty> certainty = CertaintyOfWord(hets.Text(1));
        if (!certainty) {
            Damaged(db, "an unknown certainty for " + owner);
        }
        animal.Hets.push_back(THetClaim{GeneOf(db, hets.Text(0), owner), *certainty});
    }
    std::sort(animal.Hets.begin(), animal.Hets.end(),
              [](const THetClaim& x, const THetClaim& y) { return x.Gene < y.Gene; });
    return animal;
}

std::optional<TClutch> ReadClutch(TDatabase& db, TClutchId id)
{
    TStatement& row = db.Query("SELECT dam_id, sire_id, laid, eggs FROM clutch WHERE id = ?1").Bind(1, id);
    if (!row.Step()) {
        return std::nullopt;
    }
    TClutch clutch;
    clutch.Id = id;
    clutch.Dam = row.Int(0);
    clutch.Sire = row.Int(1);
    if (!row.IsNull(2)) {
        clutch.Laid = row.Text(2);
    }
    const std::string owner = "clutch " + std::to_string(id);
    if (const std::optional<std::int64_t> eggs = row.OptionalInt(3)) {
        clutch.Eggs = SmallInt(db, *eggs, owner);
    }
    row.Reset();

    TStatement& babies = db.Query("SELECT id, count FROM clutch_baby WHERE clutch_id = ?1 ORDER BY id").Bind(1, id);
    while (babies.Step()) {
        TBabyCount count;
        count.Count = SmallInt(db, babies.Int(1), owner);
        TStatement& genes = db.Query("SELECT gene FROM clutch_baby_look WHERE baby_id = ?1").Bind(1, babies.Int(0));
        while (genes.Step()) {
            count.Looks.Include(static_cast<unsigned>(GeneOf(db, genes.Text(0), owner)));
        }
        clutch.Babies.push_back(count);
    }
    return clutch;
}

std::vector<std::int64_t> Ids(TDatabase& db, std::string_view sql, std::optional<std::int64_t> parameter = {})
{
    TStatement& query = db.Query(sql);
    if (parameter) {
        query.Bind(1, *parameter);
    }
    std::vector<std::int64_t> ids;
    while (query.Step()) {
        ids.push_back(query.Int(0));
    }
    return ids;
}

TAnimal WithNormalName(const TAnimal& typed)
{
    TAnimal animal = typed;
    animal.Name = NormalName(typed.Name);
    return animal;
}

// --- Rules between records ---

[[noreturn]] void Refuse(const std::string& command, const std::string& reason)
{
    throw TStoreError(TStoreErrorKind::Refused, command + ": " + reason);
}

[[noreturn]] void NotFound(std::string_view what, std::int64_t id)
{
    throw TStoreError(TStoreErrorKind::NotFound,
                      "no " + std::string(what) + " with id " + std::to_string(id) + " in the collection");
}

struct TNameAndSex {
    std::string Name;
    TSex Sex = TSex::Unknown;
};

std::optional<TNameAndSex> NameAndSex(TDatabase& db, TAnimalId id)
{
    TStatement& row = db.Query("SELECT name, sex FROM animal WHERE id = ?1").Bind(1, id);
    if (!row.Step()) {
        return std::nullopt;
    }
    TNameAndSex found{row.Text(0), SexOfWord(row.Text(1)).value_or(TSex::Unknown)};
    row.Reset();
    return found;
}

// "dam" or "sire" and the sex it must have.
struct TRole {
    std::string_view Word;
    TSex Sex;
};
constexpr TRole kDam{"dam", TSex::Female};
constexpr TRole kSire{"sire", TSex::Male};

std::optional<std::string> ParentProblem(TDatabase& db, TAnimalId parent, TRole role)
{
    const std::optional<TNameAndSex> found = NameAndSex(db, parent);
    if (!found) {
        return "its " + std::string(role.Word) + " (id " + std::to_string(parent) + ") is not in the collection";
    }
    if (found->Sex != role.Sex) {
        return "its " + std::string(role.Word) + " " + QuotedName(found->Name) + " is " +
               std::string(SexWord(found->Sex)) + ", not " + std::string(SexWord(role.Sex));
    }
    return std::nullopt;
}

// Whether `animal` is `parent` or one of its ancestors.
bool IsAncestorOrSelf(TDatabase& db, TAnimalId animal, TAnimalId parent)
{
    TStatement& query = db.Query(R"sql(
        WITH RECURSIVE line(id) AS (
          VALUES (?1)
          UNION SELECT animal.dam_id FROM animal JOIN line ON animal.id = line.id WHERE animal.dam_id IS NOT NULL
          UNION SELECT animal.sire_id FROM animal JOIN line ON animal.id = line.id WHERE animal.sire_id IS NOT NULL)
        SELECT 1 FROM line WHERE id = ?2)sql");
    query.Bind(1, parent).Bind(2, animal);
    const bool found = query.Step();
    query.Reset();
    return found;
}

// `the dam of "Ember", "Fig" and of 2 clutches`; empty when it is the
// parent of nothing in that role.
std::string ParentOf(TDatabase& db, TAnimalId id, TRole role)
{
    const bool dam = role.Sex == TSex::Female;
    TStatement& offspring = db.Query(dam ? "SELECT name FROM animal WHERE dam_id = ?1 ORDER BY id"
                                         : "SELECT name FROM animal WHERE sire_id = ?1 ORDER BY id");
    offspring.Bind(1, id);
    constexpr int kNamesShown = 3;
    std::string names;
    int count = 0;
    while (offspring.Step()) {
        if (count < kNamesShown) {
            names += (count == 0 ? "" : ", ") + QuotedName(offspring.Text(0));
        }
        ++count;
    }
    if (count > kNamesShown) {
        names += " and " + std::to_string(count - kNamesShown) + " more animals";
    }
    TStatement& clutches = db.Query(dam ? "SELECT count(*) FROM clutch WHERE dam_id = ?1"
                                        : "SELECT count(*) FROM clutch WHERE sire_id = ?1");
    clutches.Bind(1, id).Step();
    const std::int64_t clutchCount = clutches.Int(0);
    clutches.Reset();
    if (count == 0 && clutchCount == 0) {
        return {};
    }
    std::string text = "the " + std::string(role.Word) + " of " + names;
    if (clutchCount > 0) {
        text +=
            (count == 0 ? "" : " and of ") + std::to_string(clutchCount) + (clutchCount == 1 ? " clutch" : " clutches");
    }
    return text;
}

std::string_view Pronoun(TSex sex)
{
    return sex == TSex::Female ? "she" : sex == TSex::Male ? "he" : "it";
}

// Every rule an animal must keep among the others; `self` is its id when it
// is already stored.
std::optional<std::string> AnimalInCollectionProblem(TDatabase& db, const TAnimal& animal,
                                                     std::optional<TAnimalId> self, TSex storedSex)
{
    if (auto problem = AnimalProblem(animal)) {
        return problem;
    }
    TStatement& named = db.Query("SELECT id FROM animal WHERE name = ?1").Bind(1, std::string_view(animal.Name));
    const std::optional<TAnimalId> holder = named.Step() ? std::optional(named.Int(0)) : std::nullopt;
    named.Reset();
    if (holder && holder != self) {
        return "the name " + QuotedName(animal.Name) + " is already taken";
    }
    for (const auto& [parent, role] : {std::pair{animal.Dam, kDam}, std::pair{animal.Sire, kSire}}) {
        if (!parent) {
            continue;
        }
        if (self && *parent == *self) {
            return "it cannot be its own " + std::string(role.Word);
        }
        if (auto problem = ParentProblem(db, *parent, role)) {
            return problem;
        }
        if (self && IsAncestorOrSelf(db, *self, *parent)) {
            return "it would be its own ancestor through its " + std::string(role.Word) + " " +
                   QuotedName(NameAndSex(db, *parent)->Name);
        }
    }
    if (self) {
        for (const TRole role : {kDam, kSire}) {
            const std::string parentOf = animal.Sex == role.Sex ? std::string{} : ParentOf(db, *self, role);
            if (!parentOf.empty()) {
                const std::string_view pronoun = Pronoun(storedSex);
                return std::string(pronoun) + " is " + parentOf + ", so " + std::string(pronoun) + " must stay " +
                       std::string(SexWord(role.Sex));
            }
        }
    }
    return std::nullopt;
}

std::optional<std::string> ClutchInCollectionProblem(TDatabase& db, const TClutch& clutch)
{
    if (auto problem = ParentProblem(db, clutch.Dam, kDam)) {
        return problem;
    }
    if (auto problem = ParentProblem(db, clutch.Sire, kSire)) {
        return problem;
    }
    return ClutchProblem(clutch);
}

// `the clutch of "Peach" and "Bolt"`, parents by id when not found.
std::string ClutchLabel(TDatabase& db, const TClutch& clutch)
{
    const auto name = [&db](TAnimalId id) {
        const std::optional<TNameAndSex> found = NameAndSex(db, id);
        return found ? QuotedName(found->Name) : "id " + std::to_string(id);
    };
    return "the clutch of " + name(clutch.Dam) + " and " + name(clutch.Sire);
}

// Every record as stored, in the order of their ids.
TCollection ReadAll(TDatabase& db)
{
    TCollection collection;
    for (const TAnimalId id : Ids(db, "SELECT id FROM animal ORDER BY id")) {
        collection.Animals.push_back(*ReadAnimal(db, id));
    }
    for (const TClutchId id : Ids(db, "SELECT id FROM clutch ORDER BY id")) {
        collection.Clutches.push_back(*ReadClutch(db, id));
    }
    return collection;
}

// Refuses a command whose writes made a record impossible that was not
// before (one the file held already is left to its mark).
void RefuseImpossible(TDatabase& db, const TImpossibleRecords& before, const std::string& command, std::int64_t self,
                      bool selfIsClutch)
{
    const TCollection after = ReadAll(db);
    if (auto reason = NewImpossibility(before, ImpossibleRecords(after), after, self, selfIsClutch)) {
        Refuse(command, *reason);
    }
}

// An import's own records are named by their place in it.
void RefuseImpossibleImport(TDatabase& db, const TImpossibleRecords& before, const TCollection& imported,
                            const TImportIds& ids)
{
    const TCollection after = ReadAll(db);
    const TImpossibleRecords marks = ImpossibleRecords(after);
    for (std::size_t index = 0; index < ids.Animals.size(); ++index) {
        if (auto reason = NewReason(before, marks, ids.Animals[index], false)) {
            Refuse("cannot import " + AnimalAt(index, imported.Animals[index].Name), *reason);
        }
    }
    for (std::size_t index = 0; index < ids.Clutches.size(); ++index) {
        if (auto reason = NewReason(before, marks, ids.Clutches[index], true)) {
            Refuse("cannot import clutch " + std::to_string(index + 1), *reason);
        }
    }
    if (auto reason = NewImpossibility(before, marks, after, 0, false)) {
        Refuse("cannot import", *reason);
    }
}

[[noreturn]] void Changed(const std::string& what)
{
    throw TStoreError(TStoreErrorKind::Changed,
                      what + " was changed by another program since it was read; nothing was written");
}

TAnimal StoredAsSeen(TDatabase& db, const TAnimal& seen)
{
    std::optional<TAnimal> stored = ReadAnimal(db, seen.Id);
    if (!stored) {
        NotFound("animal", seen.Id);
    }
    if (*stored != seen) {
        Changed(QuotedName(seen.Name));
    }
    return std::move(*stored);
}

TClutch StoredAsSeen(TDatabase& db, const TClutch& seen)
{
    std::optional<TClutch> stored = ReadClutch(db, seen.Id);
    if (!stored) {
        NotFound("clutch", seen.Id);
    }
    if (*stored != seen) {
        Changed(ClutchLabel(db, seen));
    }
    return std::move(*stored);
}

// --- Writing records ---

void WriteGenes(TDatabase& db, std::string_view sql, std::int64_t owner, TLooks looks)
{
    for (int gene = 0; gene < kGeneCount; ++gene) {
        if (looks.Contains(static_cast<unsigned>(gene))) {
            db.Query(sql).Bind(1, owner).Bind(2, GeneWord(gene)).Run();
        }
    }
}

TAnimalId WriteAnimal(TDatabase& db, const TAnimal& animal, std::optional<TAnimalId> self)
{
    TStatement& row = self ? db.Query("UPDATE animal SET name = ?1, sex = ?2, status = ?3, hatched = ?4, notes = ?5, "
                                      "dam_id = ?6, sire_id = ?7 WHERE id = ?8")
                           : db.Query("INSERT INTO animal (name, sex, status, hatched, notes, dam_id, sire_id) "
                                      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    row.Bind(1, std::string_view(animal.Name))
        .Bind(2, SexWord(animal.Sex))
        .Bind(3, StatusWord(animal.Status))
        .Bind(4, animal.Hatched ? std::optional<std::int64_t>(*animal.Hatched) : std::nullopt)
        .Bind(5, std::string_view(animal.Notes))
        .Bind(6, animal.Dam)
        .Bind(7, animal.Sire);
    if (self) {
        row.Bind(8, *self);
    }
    row.Run();
    const TAnimalId id = self ? *self : db.LastInsertId();
    if (self) {
        db.Query("DELETE FROM animal_look WHERE animal_id = ?1").Bind(1, id).Run();
        db.Query("DELETE FROM animal_het WHERE animal_id = ?1").Bind(1, id).Run();
    }
    WriteGenes(db, "INSERT INTO animal_look (animal_id, gene) VALUES (?1, ?2)", id, animal.Looks);
    for (const THetClaim& het : animal.Hets) {
        db.Query("INSERT INTO animal_het (animal_id, gene, certainty) VALUES (?1, ?2, ?3)")
            .Bind(1, id)
            .Bind(2, GeneWord(het.Gene))
            .Bind(3, CertaintyWord(het.Certainty))
            .Run();
    }
    return id;
}

TClutchId WriteClutch(TDatabase& db, const TClutch& clutch, std::optional<TClutchId> self)
{
    TStatement& row = self ? db.Query("UPDATE clutch SET dam_id = ?1, sire_id = ?2, laid = ?3, eggs = ?4 WHERE id = ?5")
                           : db.Query("INSERT INTO clutch (dam_id, sire_id, laid, eggs) VALUES (?1, ?2, ?3, ?4)");
    row.Bind(1, clutch.Dam)
        .Bind(2, clutch.Sire)
        .Bind(3, clutch.Laid)
        .Bind(4, clutch.Eggs ? std::optional<std::int64_t>(*clutch.Eggs) : std::nullopt);
    if (self) {
        row.Bind(5, *self);
    }
    row.Run();
    const TClutchId id = self ? *self : db.LastInsertId();
    if (self) {
        db.Query("DELETE FROM clutch_baby WHERE clutch_id = ?1").Bind(1, id).Run();
    }
    for (const TBabyCount& babies : clutch.Babies) {
        db.Query("INSERT INTO clutch_baby (clutch_id, count) VALUES (?1, ?2)").Bind(1, id).Bind(2, babies.Count).Run();
        WriteGenes(db, "INSERT INTO clutch_baby_look (baby_id, gene) VALUES (?1, ?2)", db.LastInsertId(), babies.Looks);
    }
    return id;
}

std::filesystem::path HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return home;
    }
    // NOLINTNEXTLINE(concurrency-mt-unsafe): read once, before any thread of ours asks
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    return ".";
}

}  // namespace

std::filesystem::path DefaultCollectionPath()
{
    std::filesystem::path data;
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

TCollectionStore::~TCollectionStore() = default;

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
    if (settled) {
        CheckVersion(file_, header.Version);
    }
    const bool canWrite = CanWriteBeside(file_);
    std::unique_ptr<TDatabase> db;
    if (!settled || !canWrite) {
        // Read-only first: a file of a newer version is not written, not
        // even to switch its journal.
        db = std::make_unique<TDatabase>(file_, settled ? TDatabase::TMode::Immutable : TDatabase::TMode::ReadOnly);
        db->SetBusyTimeout(options_.BusyTimeoutMilliseconds);
        const int version = UserVersion(*db);
        CheckVersion(file_, version);
        if (version == kSchemaVersion && !HasCollectionTables(*db)) {
            NotOurs(file_);
        }
        if (!forWriting && version == kSchemaVersion && !canWrite) {
            writable_ = false;
            return db;
        }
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
    const int version = UserVersion(*db);
    CheckVersion(file_, version);
    if (version == kSchemaVersion && !HasCollectionTables(*db)) {
        NotOurs(file_);
    }
    if (!forWriting && version == kSchemaVersion) {
        // Only read through, but a connection that may write removes its
        // -wal and -shm when it is the last to close.
        writable_ = false;
        return db;
    }
    db->Exec("PRAGMA foreign_keys = ON");
    db->Exec("PRAGMA journal_mode = WAL");
    if (version < kSchemaVersion) {
        TTransaction upgrade(*db, TTransaction::TKind::Write);
        UpgradeSchema(*db, UserVersion(*db));
        upgrade.Commit();
    }
    writable_ = true;
    return db;
}

TDatabase* TCollectionStore::Connect(TAccess access)
{
    if (db_ && (access == TAccess::Read || writable_)) {
        return db_.get();
    }
    db_.reset();
    if (access == TAccess::Read) {
        db_ = OpenVerified(false);
        return db_.get();
    }
    db_ = OpenVerified(true);
    if (!db_) {
        throw TStoreError(TStoreErrorKind::Io, "the collection " + Quoted(file_) + " vanished while it was opened");
    }
    return db_.get();
}

template <class TBody>
auto TCollectionStore::Command(TBody&& body)
{
    const auto run = [this, &body](TDatabase& db) {
        TTransaction transaction(db, TTransaction::TKind::Write);
        const auto finish = [&] {
            if (beforeCommit_) {
                beforeCommit_();
            }
            transaction.Commit();
        };
        if constexpr (std::is_void_v<std::invoke_result_t<TBody&, TDatabase&>>) {
            body(db);
            finish();
        } else {
            auto result = body(db);
            finish();
            return result;
        }
    };
    if (!db_ && InspectFile(file_).State == TFileState::Missing) {
        TNewCollectionFile made(file_, options_.BusyTimeoutMilliseconds);
        if constexpr (std::is_void_v<std::invoke_result_t<TBody&, TDatabase&>>) {
            run(made.Db());
            if (made.Publish()) {
                return;
            }
        } else {
            auto result = run(made.Db());
            if (made.Publish()) {
                return result;
            }
        }
        // Another program made the file meanwhile: the command goes there.
    }
    return run(*Connect(TAccess::Write));
}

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
            for (const TAnimalId id : Ids(db, "SELECT id FROM animal ORDER BY id")) {
                stored.Animals.push_back(*ReadAnimal(db, id));
            }
            std::vector<std::size_t> order;
            try {
                order = ParentsFirstOrder(stored.Animals);
            } catch (const std::invalid_argument& error) {
                throw TStoreError(TStoreErrorKind::NotACollection,
                                  "the collection " + Quoted(file_) + " is damaged: " + error.what());
            }
            TCollection collection;
            collection.Animals.reserve(order.size());
            for (const std::size_t index : order) {
                collection.Animals.push_back(std::move(stored.Animals[index]));
            }
            for (const TClutchId id : Ids(db, "SELECT id FROM clutch ORDER BY id")) {
                collection.Clutches.push_back(*ReadClutch(db, id));
            }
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
            for (const std::string_view form : {std::string_view(normal), name}) {
                TStatement& query = db.Query("SELECT id FROM animal WHERE name = ?1").Bind(1, form);
                if (query.Step()) {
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

std::vector<TClutch> TCollectionStore::ClutchesOf(TAnimalId parent)
{
    return Read(
        [parent](TDatabase& db) {
            std::vector<TClutch> clutches;
            for (const TClutchId id :
                 Ids(db, "SELECT id FROM clutch WHERE dam_id = ?1 OR sire_id = ?1 ORDER BY id", parent)) {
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
    return Command([&animal = named](TDatabase& db) {
        const std::string command = "cannot add " + QuotedName(animal.Name);
        if (auto problem = AnimalInCollectionProblem(db, animal, std::nullopt, animal.Sex)) {
            Refuse(command, *problem);
        }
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
        const TAnimal stored = StoredAsSeen(db, seen);
        const std::string command = "cannot change " + QuotedName(stored.Name);
        TAnimal edited = animal;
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
    if (auto problem = BabiesBeyondEggs(clutch, static_cast<int>(kept.size()))) {
        Refuse("cannot keep " + std::to_string(kept.size()) + (kept.size() == 1 ? " baby" : " babies") + " from " +
                   ClutchLabel(db, clutch),
               *problem);
    }
    for (const TAnimal& typed : kept) {
        TAnimal baby = WithNormalName(typed);
        baby.Id = 0;
        baby.Dam = clutch.Dam;
        baby.Sire = clutch.Sire;
        baby.Hatched.reset();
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
        order = ParentsFirstOrder(collection.Animals);
    } catch (const std::invalid_argument& error) {
        throw TStoreError(TStoreErrorKind::Refused, std::string("cannot import ") + error.what());
    }
    return Command([&collection, &order, &progress](TDatabase& db) {
        const TImpossibleRecords before = ImpossibleRecords(ReadAll(db));
        const std::size_t total = collection.Animals.size() + collection.Clutches.size();
        std::size_t done = 0;
        const auto written = [&] {
            if (progress) {
                progress(++done, total);
            }
        };
        TImportIds ids;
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
            stored.emplace(collection.Animals[index].Id, ids.Animals[index]);
            written();
        }
        for (std::size_t index = 0; index < collection.Clutches.size(); ++index) {
            TClutch clutch = collection.Clutches[index];
            const std::string label = "cannot import clutch " + std::to_string(index + 1);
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
        RefuseImpossibleImport(db, before, collection, ids);
        return ids;
    });
}

}  // namespace clutchcast

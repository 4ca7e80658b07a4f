#pragma once
// The keeper's collection in one SQLite file. The methods are the keeper's
// verbs on the collection's plain records; no SQL leaves this library.
//
// Each command (a method that writes) is one transaction: it keeps every rule
// or changes nothing, and a crash, a killed process or a full disk in the
// middle leaves the file as it was. The file is shared: a window and the
// command-line companion may use it at once (WAL journal; a writer waits up to
// the busy timeout for another).
//
// The file and its folder are made by the first command, whole with its
// records or not at all; reading a file that does not exist gives an empty
// collection and makes nothing. A file that is
// not a collection of ours, or one written by a newer version, is refused and
// never written to.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/family/collection.h"
#include "store/store_error.h"

namespace clutchcast {

namespace sqlite {
class TDatabase;
}

// $XDG_DATA_HOME/clutchcast/collection.sqlite, or
// ~/.local/share/clutchcast/collection.sqlite when XDG_DATA_HOME is unset or
// not an absolute path.
[[nodiscard]] std::filesystem::path DefaultCollectionPath();

struct TStoreOptions {
    // How long a command waits for another program's write to end.
    int BusyTimeoutMilliseconds = 5000;
};

// The ids an import gave, in the order of the imported records.
struct TImportIds {
    std::vector<TAnimalId> Animals;
    std::vector<TClutchId> Clutches;
};

class TCollectionStore {
public:
    explicit TCollectionStore(std::filesystem::path file, TStoreOptions options = {});
    ~TCollectionStore();
    TCollectionStore(const TCollectionStore&) = delete;
    TCollectionStore& operator=(const TCollectionStore&) = delete;
    TCollectionStore(TCollectionStore&&) = delete;
    TCollectionStore& operator=(TCollectionStore&&) = delete;

    [[nodiscard]] const std::filesystem::path& File() const { return file_; }

    // Every animal, parents before their offspring (otherwise in the order
    // they were added), and every clutch in the order recorded.
    [[nodiscard]] TCollection Load();
    [[nodiscard]] std::optional<TAnimal> FindAnimal(std::string_view name);
    // NotFound when there is none.
    [[nodiscard]] TAnimal Animal(TAnimalId id);
    [[nodiscard]] TClutch Clutch(TClutchId id);
    // The clutches an animal is dam or sire of, in the order recorded.
    [[nodiscard]] std::vector<TClutch> ClutchesOf(TAnimalId parent);

    // Every command keeps the rules between records too (impossible_records.h):
    // one that would make a record impossible is refused naming it.
    //
    // An edit or a remove states the record as it was read (seen): when the
    // stored one differs, another program changed it since, and the command
    // is refused (Changed) without writing; NotFound when it is gone.

    // The animal's Id is ignored; the new one is returned.
    TAnimalId AddAnimal(const TAnimal& animal);
    // Replaces the stored animal seen.Id with animal; a rename keeps every link.
    void EditAnimal(const TAnimal& animal, const TAnimal& seen);
    // Refused while it is a parent of an animal or of a clutch.
    void RemoveAnimal(const TAnimal& seen);
    // kept: babies of the clutch kept as animals, added in the same command
    // with its dam and sire and, when it has a laid date, its year as hatched
    // (their Id, Dam, Sire and Hatched are ignored).
    TClutchId RecordClutch(const TClutch& clutch, const std::vector<TAnimal>& kept = {});
    void EditClutch(const TClutch& clutch, const TClutch& seen, const std::vector<TAnimal>& kept = {});
    void RemoveClutch(const TClutch& seen);
    // Adds every record of another collection, all or nothing. Its animals
    // link to each other by their ids in that collection (in any order), its
    // clutches to its animals the same way; the store gives new ids.
    // progress, when given, hears each record written (done of total) inside
    // the transaction: it must not throw.
    TImportIds Import(const TCollection& collection,
                      const std::function<void(std::size_t done, std::size_t total)>& progress = {});

    // For tests: runs inside every command just before it commits.
    void SetBeforeCommitHook(std::function<void()> hook) { beforeCommit_ = std::move(hook); }

private:
    enum class TAccess { Read, Write };
    // The connection for reading (nullptr while there is no file) or for
    // writing (made and set up on first use).
    sqlite::TDatabase* Connect(TAccess access);
    std::unique_ptr<sqlite::TDatabase> OpenVerified(bool forWriting);
    // An older file we may not write, upgraded in memory to be read.
    std::unique_ptr<sqlite::TDatabase> UpgradedCopy(sqlite::TDatabase& older);
    template <class TBody>
    auto Command(TBody&& body);
    template <class TBody, class TEmpty>
    auto Read(TBody&& body, TEmpty&& empty);

    std::filesystem::path file_;
    TStoreOptions options_;
    std::unique_ptr<sqlite::TDatabase> db_;
    bool writable_ = false;
    std::function<void()> beforeCommit_;
};

}  // namespace clutchcast

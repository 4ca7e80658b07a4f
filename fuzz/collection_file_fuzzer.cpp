// Fuzzes the collection file: any bytes go to ReadCollectionFile. A refusal
// must be one line naming what is wrong. An accepted file is imported into a
// fresh store on a real file: either the whole import is refused in one line
// and the store stays empty, or the store then holds exactly what was read
// (with its own ids).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>

#include "store/collection_file.h"
#include "store/collection_store.h"

namespace {

using namespace clutchcast;

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "collection_file_fuzzer: %s\n", what.c_str());
    std::abort();
}

void CheckOneLine(const TStoreError& error, std::string_view where)
{
    const std::string_view message = error.what();
    if (message.empty() || message.find('\n') != std::string_view::npos) {
        Fail(std::string(where) + " refused without one line: " + std::string(message));
    }
}

// One folder for the whole run; each input gets a fresh file in it.
const std::filesystem::path& StoreFolder()
{
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "clutchcast-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            Fail("mkdtemp failed");
        }
        return std::filesystem::path(pattern);
    }();
    return folder;
}

void RemoveStore(const std::filesystem::path& file)
{
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::filesystem::remove(file.string() + suffix, ignored);
    }
}

// What the store must hold after importing `read` and handing out `ids`.
void CheckImported(const TCollection& read, const TImportIds& ids, const TCollection& loaded)
{
    if (loaded.Animals.size() != read.Animals.size() || loaded.Clutches.size() != read.Clutches.size()) {
        Fail("the store holds a different number of records than the file");
    }
    std::unordered_map<TAnimalId, TAnimalId> storedId;
    for (std::size_t i = 0; i < read.Animals.size(); ++i) {
        storedId[read.Animals[i].Id] = ids.Animals.at(i);
    }
    std::unordered_map<TAnimalId, const TAnimal*> byId;
    for (const TAnimal& animal : loaded.Animals) {
        byId[animal.Id] = &animal;
    }
    for (std::size_t i = 0; i < read.Animals.size(); ++i) {
        TAnimal expected = read.Animals[i];
        expected.Id = ids.Animals[i];
        if (expected.Dam) {
            expected.Dam = storedId.at(*expected.Dam);
            expected.Sire = storedId.at(*expected.Sire);
        }
        const auto found = byId.find(expected.Id);
        if (found == byId.end() || !(*found->second == expected)) {
            Fail("animal " + std::to_string(i + 1) + " was not stored as read");
        }
    }
    for (std::size_t i = 0; i < read.Clutches.size(); ++i) {
        TClutch expected = read.Clutches[i];
        expected.Id = ids.Clutches.at(i);
        expected.Dam = storedId.at(expected.Dam);
        expected.Sire = storedId.at(expected.Sire);
        if (!(loaded.Clutches[i] == expected)) {
            Fail("clutch " + std::to_string(i + 1) + " was not stored as read");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): libFuzzer hands over bytes
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    TCollection read;
    try {
        read = ReadCollectionFile(input);
    } catch (const TStoreError& error) {
        CheckOneLine(error, "the reader");
        return 0;
    }
    // What was read is written again without complaint.
    (void)WriteCollectionFile(read);

    const std::filesystem::path file = StoreFolder() / "collection.sqlite";
    RemoveStore(file);
    {
        TCollectionStore store(file);
        try {
            const TImportIds ids = store.Import(read);
            CheckImported(read, ids, store.Load());
        } catch (const TStoreError& error) {
            CheckOneLine(error, "the import");
            if (error.Kind() != TStoreErrorKind::Refused) {
                Fail(std::string("the import failed other than by a rule: ") + error.what());
            }
            const TCollection left = store.Load();
            if (!left.Animals.empty() || !left.Clutches.empty()) {
                Fail("a refused import left records behind");
            }
        }
    }
    RemoveStore(file);
    return 0;
}

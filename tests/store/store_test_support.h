/*
 * Gives store tests a folder that cleans up after itself, raw access to a database file, and short
 * ways to build records. Genes and looks are found by name in RecordCatalogue, and the builders
 * put them into animals and clutches that have no id until a store gives them one. The edit and
 * remove helpers read the stored record just before they call the store, which wants to be told
 * what the caller last saw. Caught turns a thrown store error into a value that tests can compare.
 */
#pragma once
// A temporary folder per test and small builders of records, so that store
// tests read as the keeper's actions.

#include <cstdlib>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/family/collection.h"
#include "store/collection_store.h"
#include "store/record_words.h"

namespace clutchcast::test {

// A gene of the catalogue the records speak in, by name.
inline int StoreGene(std::string_view name)
{
    const TGeneticsCatalogue& catalogue = RecordCatalogue();
    for (int gene = 0; gene < catalogue.GeneCount(); ++gene) {
        if (catalogue.GeneName(gene) == name) {
            return gene;
        }
    }
    // An unknown name throws, so a misspelt gene cannot slip into a test as a wrong number.
    throw std::logic_error("no gene " + std::string(name));
}

// These are looked up once, before main runs, and inline makes all test sources share one copy. A
// name missing from the catalogue throws during start-up and ends the program before a test
// begins.
inline const int kAmel = StoreGene("Amel");
inline const int kUltra = StoreGene("Ultra");
inline const int kAneryA = StoreGene("Anery A");
inline const int kCharcoal = StoreGene("Charcoal");
inline const int kStripe = StoreGene("Stripe");
inline const int kMotley = StoreGene("Motley");
inline const int kCaramel = StoreGene("Caramel");
inline const int kHypo = StoreGene("Hypo");
inline const int kTessera = StoreGene("Tessera");

// Owns one folder on disk from construction to destruction.
class TTempFolder {
public:
    TTempFolder()
    {
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer and the
        // result is read from the same string.
        std::string pattern = (std::filesystem::temp_directory_path() / "clutchcast-store-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        path_ = pattern;
    }
    ~TTempFolder()
    {
        // A destructor must not throw, so both calls below report into this variable and a failed
        // clean-up is let go.
        std::error_code ignored;
        // A test may have taken away rights on the folder; without write permission its entries
        // could not be deleted.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would delete the folder while the first owner still uses it.
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;
    TTempFolder(TTempFolder&&) = delete;
    TTempFolder& operator=(TTempFolder&&) = delete;
    [[nodiscard]] const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Raw SQL on a file, for building files the store must refuse and for
// holding a lock against it.
class TRawDb {
public:
    explicit TRawDb(const std::filesystem::path& file)
    {
        // sqlite3_open creates a missing file, so a test that wants to alter a stored collection
        // must let the store write it first.
        if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) {
            throw std::runtime_error("cannot open " + file.string());
        }
    }
    ~TRawDb() { sqlite3_close(db_); }
    TRawDb(const TRawDb&) = delete;
    TRawDb& operator=(const TRawDb&) = delete;
    TRawDb(TRawDb&&) = delete;
    TRawDb& operator=(TRawDb&&) = delete;
    void Exec(const std::string& sql)
    {
        char* error = nullptr;
        // The text may hold several statements; they run in turn until one fails.
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            // SQLite allocates the message, so it is copied before it is freed. It can be null,
            // hence the "?".
            const std::string message = error != nullptr ? error : "?";
            sqlite3_free(error);
            throw std::runtime_error(sql + ": " + message);
        }
    }

private:
    sqlite3* db_ = nullptr;
};

inline std::string ReadBytes(const std::filesystem::path& file)
{
    // A file that cannot be opened reads as an empty string, just like an empty file.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The names in a folder, sorted: what a command left beside a file.
inline std::vector<std::string> FolderEntries(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // The directory iterator promises no order, so the names are sorted to compare with a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

// A file as every message names it.
inline std::string Q(const std::filesystem::path& file)
{
    return "\"" + file.string() + "\"";
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes)
{
    // Opening for output discards earlier content, so writing "" leaves a file of zero bytes.
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

// The looks of genes shown alone: each gene's own look.
inline TLooks Looks(std::initializer_list<int> genes)
{
    const TGeneticsCatalogue& catalogue = RecordCatalogue();
    TLooks looks;
    for (const int gene : genes) {
        // Alleles are numbered from 1 here but stored from 0, so allele 2 is entry 1. The checked
        // at() throws for a number outside the list.
        const TGeneRef ref = catalogue.AlleleOfGene(gene);
        looks.Include(catalogue.Loci.at(static_cast<std::size_t>(ref.Locus))
                          .Alleles.at(static_cast<std::size_t>(ref.Allele - 1))
                          .Look);
    }
    return looks;
}

// A look by its name ("Ultramel").
inline int StoreLook(std::string_view name)
{
    const int look = RecordCatalogue().FindLook(name);
    if (look == kNoLook) {
        throw std::logic_error("no look " + std::string(name));
    }
    return look;
}

inline TAnimal Founder(std::string name, TSex sex, TLooks looks = {}, std::vector<THetClaim> hets = {})
{
    TAnimal animal;
    animal.Name = std::move(name);
    animal.Sex = sex;
    animal.Looks = std::move(looks);
    animal.Hets = std::move(hets);
    return animal;
}

inline TAnimal Offspring(std::string name, TSex sex, TAnimalId dam, TAnimalId sire, TLooks looks = {},
                         std::vector<THetClaim> hets = {})
{
    // The parent ids are taken as given, which lets tests name a missing animal such as 99.
    TAnimal animal = Founder(std::move(name), sex, std::move(looks), std::move(hets));
    animal.Dam = dam;
    animal.Sire = sire;
    return animal;
}

inline TClutch ClutchOf(TAnimalId dam, TAnimalId sire, std::vector<TBabyCount> babies = {})
{
    TClutch clutch;
    clutch.Dam = dam;
    clutch.Sire = sire;
    clutch.Babies = std::move(babies);
    return clutch;
}

// A keeper's edit or remove: the record read just before, then changed.
inline void EditAnimal(TCollectionStore& store, const TAnimal& edited)
{
    // The record is read afresh as the one last seen. Tests of outdated edits must call the store
    // directly instead.
    store.EditAnimal(edited, store.Animal(edited.Id));
}
inline void EditClutch(TCollectionStore& store, const TClutch& edited)
{
    store.EditClutch(edited, store.Clutch(edited.Id));
}
inline void RemoveAnimal(TCollectionStore& store, TAnimalId id)
{
    store.RemoveAnimal(store.Animal(id));
}
inline void RemoveClutch(TCollectionStore& store, TClutchId id)
{
    store.RemoveClutch(store.Clutch(id));
}

// The store error's kind and message, or the kind Io with "no error".
struct TCaught {
    // The defaults stand for "nothing was thrown", so a test expecting an Io error must compare
    // the message too.
    TStoreErrorKind Kind = TStoreErrorKind::Io;
    std::string Message = "no error";
};

template <class TAction>
TCaught Caught(TAction&& action)
{
    try {
        action();
    } catch (const TStoreError& error) {
        return {error.Kind(), error.what()};
    }
    return {};
}

}  // namespace clutchcast::test

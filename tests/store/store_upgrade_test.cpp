// Files of an older version. Version 1 kept one of the window's nine genes
// per row; version 2 keeps each look and claim with its catalogue locus. A
// version-1 file opens upgraded in one transaction with every record as it
// was written; an upgrade that cannot finish leaves the file byte for byte;
// one we may not write is read through an upgraded copy in memory.

#include <gtest/gtest.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/family/family_chances.h"
#include "engine/genetics/genetics_catalogue.h"
#include "small_filesystem.h"
#include "store/collection_file.h"
#include "store/collection_store.h"
#include "store/file_checks.h"
#include "store/schema.h"
#include "store/sqlite_db.h"
#include "store_test_support.h"

namespace clutchcast::test {
namespace {

std::string FixtureText(const std::string& name)
{
    std::ifstream in(std::filesystem::path(CLUTCHCAST_STORE_FIXTURES) / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The fixture's collection as the version-1 store wrote it, with any damage
// a test adds.
void MakeVersion1File(const std::filesystem::path& file, const std::string& damage = {})
{
    TRawDb db(file);
    db.Exec(FixtureText("collection_v1.sql"));
    if (!damage.empty()) {
        db.Exec(damage);
    }
}

int StoredVersion(const std::filesystem::path& file)
{
    sqlite::TDatabase db(file, sqlite::TDatabase::TMode::ReadOnly);
    return UserVersion(db);
}

// Each of an animal's claims as "locus: allele certainty", as stored.
std::vector<std::string> StoredClaims(const std::filesystem::path& file, std::int64_t animal)
{
    sqlite::TDatabase db(file, sqlite::TDatabase::TMode::ReadOnly);
    sqlite::TStatement& rows =
        db.Query("SELECT locus, allele, certainty FROM animal_het WHERE animal_id = ?1 ORDER BY allele")
            .Bind(1, animal);
    std::vector<std::string> claims;
    while (rows.Step()) {
        claims.push_back(rows.Text(0) + ": " + rows.Text(1) + " " + rows.Text(2));
    }
    return claims;
}

// What version 1's export says of the file, as this version writes it: the
// same records, a locus's claims in the catalogue's order of its alleles
// (Motley before Stripe).
std::string UpgradedExport()
{
    std::string text = FixtureText("collection_v1.json");
    const std::string version1 = "\"het Stripe, het Motley\"";
    const std::size_t at = text.find(version1);
    if (at != std::string::npos) {
        text.replace(at, version1.size(), "\"het Motley, het Stripe\"");
    }
    return text;
}

TEST(StoreUpgrade, AVersionOneFileOpensUpgradedWithEveryRecord)
{
    const TTempFolder folder;
    const std::filesystem::path file = folder.Path() / "collection.sqlite";
    MakeVersion1File(file);
    ASSERT_EQ(StoredVersion(file), 1);

    TCollectionStore store(file);
    EXPECT_EQ(WriteCollectionFile(store.Load()), UpgradedExport());
    EXPECT_EQ(StoredVersion(file), kSchemaVersion);
    {
        sqlite::TDatabase db(file, sqlite::TDatabase::TMode::ReadOnly);
        EXPECT_TRUE(HasCollectionTables(db, kSchemaVersion));
    }
    // Smoke's "het Motley, het Stripe" is no genotype of their one locus,
    // and is kept as written all the same.
    EXPECT_EQ(StoredClaims(file, 3),
              (std::vector<std::string>{"Motley/Stripe: Motley 100%", "Motley/Stripe: Stripe 100%"}));

    // Smoke's locus answers with its clash; his other genes as before.
    const TCollection upgraded = store.Load();
    const TFamilyChances chances(upgraded, {}, &BuiltInGeneticsCatalogue());
    const TAnimalId smoke = store.FindAnimal("Smoke")->Id;
    for (const int gene : {static_cast<int>(kStripe), static_cast<int>(kMotley)}) {
        const TGeneAnswer answer = chances.HetChance(smoke, gene);
        EXPECT_EQ(answer.Kind, TAnswerKind::Clash);
        EXPECT_EQ(answer.Message.rfind("Motley/Stripe: ", 0), 0U) << answer.Message;
    }
    EXPECT_EQ(chances.HetChance(smoke, kCaramel).Kind, TAnswerKind::Exact);

    // The upgraded file takes commands and reads back whole elsewhere.
    const TAnimalId pip = store.AddAnimal(Founder("Pip", TSex::Male, Looks({kMotley}), {THetClaim{kStripe}}));
    const TCollection again = TCollectionStore(file).Load();
    ASSERT_EQ(again.Animals.size(), 8U);
    EXPECT_EQ(again.Animals.back().Id, pip);
    EXPECT_EQ(again.Animals.back().Looks, Looks({kMotley}));
    EXPECT_EQ(again.Animals.back().Hets, (std::vector<THetClaim>{THetClaim{kStripe}}));
}

// A row no version-1 program wrote: the upgrade is refused by the record
// that holds it, for a read and for a write, and nothing of the file moves.
struct TRefusedUpgrade {
    const char* Name;
    const char* Damage;
    const char* Holds;
};

class StoreRefusedUpgrade : public ::testing::TestWithParam<TRefusedUpgrade> { };

TEST_P(StoreRefusedUpgrade, LeavesTheFileByteForByte)
{
    const TTempFolder folder;
    const std::filesystem::path file = folder.Path() / "collection.sqlite";
    MakeVersion1File(file, GetParam().Damage);
    const std::string bytes = ReadBytes(file);
    const std::string message = "the collection " + Q(file) + " holds " + GetParam().Holds +
                                "; it may come from a newer Clutchcast; it was left as it was";

    TCollectionStore store(file);
    for (const TCaught& caught :
         {Caught([&] { (void)store.Load(); }), Caught([&] { store.AddAnimal(Founder("Pip", TSex::Male)); })}) {
        EXPECT_EQ(caught.Kind, TStoreErrorKind::NotACollection);
        EXPECT_EQ(caught.Message, message);
    }
    EXPECT_EQ(ReadBytes(file), bytes);
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"collection.sqlite"});
}

INSTANTIATE_TEST_SUITE_P(
    Rows, StoreRefusedUpgrade,
    ::testing::Values(TRefusedUpgrade{"LookOfAnAnimal", "INSERT INTO animal_look VALUES (1, 'Tessera')",
                                      R"(an unknown gene "Tessera" for "Peach")"},
                      TRefusedUpgrade{"ClaimOfAnAnimal", "INSERT INTO animal_het VALUES (4, 'Ultra', '100%')",
                                      R"(an unknown gene "Ultra" for "Opaline")"},
                      TRefusedUpgrade{"LookOfCountedBabies", "INSERT INTO clutch_baby_look VALUES (4, 'Lava')",
                                      R"(an unknown gene "Lava" for clutch 2)"}),
    [](const auto& info) { return std::string(info.param.Name); });

// On a read-only mount (even root may not write there), the file is read
// through an upgraded copy in memory: every record, nothing made beside it,
// and a write still says the file is read-only.
TEST(StoreUpgrade, AnOlderFileWeMayNotWriteIsReadUpgradedInMemory)
{
    testing::TSmallFilesystem disk(256);
    if (!disk.Mounted()) {
        GTEST_SKIP() << disk.Problem();
    }
    const std::filesystem::path file = std::filesystem::path(disk.Path()) / "collection.sqlite";
    MakeVersion1File(file);
    ASSERT_TRUE(disk.MakeReadOnly()) << disk.Problem();
    const std::string bytes = ReadBytes(file);

    TCollectionStore store(file);
    EXPECT_EQ(WriteCollectionFile(store.Load()), UpgradedExport());
    EXPECT_EQ(store.FindAnimal("Smoke")->Hets.size(), 2U);
    const TCaught write = Caught([&] { store.AddAnimal(Founder("Pip", TSex::Male)); });
    EXPECT_EQ(write.Kind, TStoreErrorKind::ReadOnly);
    EXPECT_EQ(ReadBytes(file), bytes);
    EXPECT_EQ(FolderEntries(disk.Path()), std::vector<std::string>{"collection.sqlite"});
}

// A program killed while it upgrades a large version-1 file leaves it whole:
// version 1 as it was, or version 2, and every record reads back.
TEST(StoreUpgrade, AProgramKilledWhileUpgradingLeavesTheFileWhole)
{
    const TTempFolder folder;
    const std::filesystem::path file = folder.Path() / "collection.sqlite";
    constexpr int kAnimals = 20000;
    MakeVersion1File(file, "WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                               std::to_string(99 + kAnimals) +
                               ") INSERT INTO animal (id, name, sex, status) SELECT i, 'Snake ' || i, 'female', "
                               "'active' FROM n; INSERT INTO animal_look SELECT id, 'Amel' FROM animal WHERE id >= "
                               "100; INSERT INTO animal_het SELECT id, 'Motley', '66%' FROM animal WHERE id >= 100");
    ASSERT_EQ(StoredVersion(file), 1);

    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        try {
            static_cast<void>(TCollectionStore(file).Load());
        } catch (...) {
            ::_exit(3);
        }
        ::_exit(0);
    }
    // Kill it once its upgrade has written part of its transaction.
    const std::filesystem::path wal = file.string() + "-wal";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::error_code missing;
    while (std::chrono::steady_clock::now() < deadline && std::filesystem::file_size(wal, missing) < 200'000) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the upgrade ended before it was killed";

    const int version = StoredVersion(file);
    EXPECT_TRUE(version == 1 || version == kSchemaVersion) << version;
    const TCollection after = TCollectionStore(file).Load();
    ASSERT_EQ(after.Animals.size(), 7U + kAnimals);
    EXPECT_EQ(StoredVersion(file), kSchemaVersion);
    const TAnimal& last = after.Animals.back();
    EXPECT_EQ(last.Looks, Looks({kAmel}));
    EXPECT_EQ(last.Hets, (std::vector<THetClaim>{THetClaim{kMotley, THetCertainty::TwoThirds}}));
}

// The upgrade on a disk with little room, in 4 KiB steps of room: the file
// is upgraded whole, or it is left byte for byte and says why.
TEST(StoreUpgrade, AFullDiskLeavesTheOlderFileWhole)
{
    bool failed = false;
    bool upgraded = false;
    for (std::uintmax_t roomKiB = 0; roomKiB <= 160 && !upgraded; roomKiB += 4) {
        testing::TSmallFilesystem disk(512);
        if (!disk.Mounted()) {
            GTEST_SKIP() << disk.Problem();
        }
        const std::filesystem::path file = std::filesystem::path(disk.Path()) / "collection.sqlite";
        MakeVersion1File(file);
        const std::string bytes = ReadBytes(file);
        ASSERT_TRUE(disk.Fill()) << disk.Problem();
        const std::filesystem::path filler = std::filesystem::path(disk.Path()) / "filler";
        std::filesystem::resize_file(filler, std::filesystem::file_size(filler) - roomKiB * 1024);

        std::string loaded;
        const TCaught caught = Caught([&] { loaded = WriteCollectionFile(TCollectionStore(file).Load()); });
        if (caught.Message == "no error") {
            upgraded = true;
            EXPECT_EQ(loaded, UpgradedExport()) << roomKiB << " KiB";
            std::filesystem::remove(filler);
            EXPECT_EQ(StoredVersion(file), kSchemaVersion) << roomKiB << " KiB";
            EXPECT_EQ(WriteCollectionFile(TCollectionStore(file).Load()), UpgradedExport());
        } else {
            failed = true;
            EXPECT_EQ(caught.Message.rfind("the collection " + Q(file), 0), 0U) << caught.Message;
            // SQLite's -wal may stay beside it, holding no commit; with
            // room made, the next open upgrades it.
            EXPECT_EQ(ReadBytes(file), bytes) << roomKiB << " KiB";
            std::filesystem::remove(filler);
            EXPECT_EQ(StoredVersion(file), 1) << roomKiB << " KiB";
            EXPECT_EQ(WriteCollectionFile(TCollectionStore(file).Load()), UpgradedExport()) << roomKiB << " KiB";
        }
    }
    EXPECT_TRUE(failed);
    EXPECT_TRUE(upgraded);
}

}  // namespace
}  // namespace clutchcast::test

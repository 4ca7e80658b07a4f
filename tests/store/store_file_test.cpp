// The file under the store: files that are not ours stay byte for byte as
// they were, a killed writer leaves the last whole command, and a file that
// cannot be written or is busy says so in one line.

#include <csignal>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "small_filesystem.h"
#include "store/collection_store.h"
#include "store_test_support.h"

namespace clutchcast::test {
namespace {

// --- Files that are not a collection ---

struct TForeignFile {
    // Used as the test's name, so it must be unique and free of spaces and punctuation.
    std::string Name;
    // Writes the foreign file at the given path. The folder is listed only afterwards, so whatever
    // else it made would count as part of the starting state.
    std::function<void(const std::filesystem::path&)> Make;
};

class ForeignFileTest : public ::testing::TestWithParam<TForeignFile> { };

// Tries a read, a single write and an import on the same store. All three must fail alike, so the
// first refusal may not leave the store in a state where a later command gets through.
TEST_P(ForeignFileTest, IsRefusedAndLeftByteForByte)
{
    const TTempFolder folder;
    const std::filesystem::path file = folder.Path() / "collection.sqlite";
    GetParam().Make(file);
    // Both snapshots are taken before the store exists, so they also catch changes made by merely
    // opening it.
    const std::string bytes = ReadBytes(file);
    const std::vector<std::string> entries = FolderEntries(folder.Path());

    // Not wrapped in Caught: constructing a store on a foreign file must not throw, the refusal
    // comes with the first command.
    TCollectionStore store(file);
    const std::string message = Q(file) + " is not a Clutchcast collection; it was left as it was";
    for (const TCaught& caught :
         {Caught([&] { (void)store.Load(); }), Caught([&] { store.AddAnimal(Founder("Peach", TSex::Female)); }),
          Caught([&] { store.Import(TCollection{}); })}) {
        EXPECT_EQ(caught.Kind, TStoreErrorKind::NotACollection);
        EXPECT_EQ(caught.Message, message);
    }
    EXPECT_EQ(ReadBytes(file), bytes);
    // The bytes alone would not show a journal, -wal or -shm left beside the file; the folder
    // listing does.
    EXPECT_EQ(FolderEntries(folder.Path()), entries);
}

// The rows come closer to a real collection step by step: from noise and plain text over a bare
// SQLite header to databases that share a table name, the version or the application id with ours.
// One matching sign must not be enough for the file to be taken as a collection.
const TForeignFile kForeignFiles[] = {
    {"RandomBytes",
     [](const auto& file) {
         // The fixed seed gives the same 4096 bytes on each run, so a failure can be repeated.
         std::mt19937 random(7);
         std::string bytes(4096, '\0');
         for (char& byte : bytes) {
             byte = static_cast<char>(random() & 0xffU);
         }
         WriteBytes(file, bytes);
     }},
    {"TextFile", [](const auto& file) { WriteBytes(file, "Peach, female, Amel\nBolt, male, Hypo\n"); }},
    {"SqliteHeaderOnly", [](const auto& file) { WriteBytes(file, std::string("SQLite format 3\0", 16)); }},
    {"SqliteOfAnotherSchema",
     [](const auto& file) {
         TRawDb db(file);
         db.Exec("CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT); INSERT INTO notes (text) VALUES ('x')");
     }},
    {"SqliteWithOurTableNames",
     [](const auto& file) {
         // The right table name and version, but the application id is not set.
         TRawDb db(file);
         db.Exec("CREATE TABLE animal (id INTEGER PRIMARY KEY, name TEXT); PRAGMA user_version = 1");
     }},
    {"SqliteWithOurIdButNoTables",
     [](const auto& file) {
         // The reverse of the case before: application id and version are set, but the tables are
         // absent.
         TRawDb db(file);
         db.Exec("PRAGMA application_id = 1131180131; PRAGMA user_version = 1; CREATE TABLE other (x)");
     }},
};

INSTANTIATE_TEST_SUITE_P(Files, ForeignFileTest, ::testing::ValuesIn(kForeignFiles),
                         [](const auto& info) { return info.param.Name; });

// Makes a real collection, raises its version by hand and expects both a read and a write to be
// refused without touching the file.
TEST(StoreFile, ANewerVersionIsRefusedAndLeftAsItWas)
{
    const TTempFolder folder;
    const std::filesystem::path file = folder.Path() / "collection.sqlite";
    {
        // The inner scope closes the store before the raw connection changes the same file; the
        // second scope does the same for the raw connection before the bytes are read.
        TCollectionStore store(file);
        store.AddAnimal(Founder("Peach", TSex::Female));
    }
    {
        TRawDb db(file);
        // Leaving WAL mode folds the log into the main file and removes the files beside it, so
        // the folder holds a single file when the bytes are taken. Version 3 is one above the 2
        // this store reads.
        db.Exec("PRAGMA journal_mode = DELETE; PRAGMA user_version = 3");
    }
    const std::string bytes = ReadBytes(file);

    TCollectionStore store(file);
    const std::string message = "the collection " + Q(file) +
                                " was written by a newer Clutchcast (version 3; this one reads up to 2); it was "
                                "left as it was";
    for (const TCaught& caught :
         {Caught([&] { (void)store.Load(); }), Caught([&] { store.AddAnimal(Founder("Bolt", TSex::Male)); })}) {
        EXPECT_EQ(caught.Kind, TStoreErrorKind::NewerVersion);
        EXPECT_EQ(caught.Message, message);
    }
    EXPECT_EQ(ReadBytes(file), bytes);
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"collection.sqlite"});
}

// A WAL-mode file keeps its journal mode in its header: SQLite would make a
// -wal and a -shm beside it to read even its version.
TEST(StoreFile, ANewerWalFileIsRefusedWithoutAnythingMadeBesideIt)
{
    const TTempFolder folder;
    const std::filesystem::path file = folder.Path() / "collection.sqlite";
    // The temporary store is destroyed at the end of this statement, so the file is closed before
    // the raw connection opens it.
    TCollectionStore(file).AddAnimal(Founder("Peach", TSex::Female));
    {
        TRawDb db(file);
        // The counterpart of the test above: here the file stays in WAL mode, so a plain SQLite
        // open would be enough to create files beside it.
        db.Exec("PRAGMA journal_mode = WAL; PRAGMA user_version = 99");
    }
    // The last connection to close removes the -wal and -shm. This has to hold before the store is
    // tried, or the check at the end would blame the store for files that were already there.
    ASSERT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"collection.sqlite"});
    const std::string bytes = ReadBytes(file);

    TCollectionStore store(file);
    for (const TCaught& caught :
         {Caught([&] { (void)store.Load(); }), Caught([&] { store.AddAnimal(Founder("Bolt", TSex::Male)); })}) {
        EXPECT_EQ(caught.Kind, TStoreErrorKind::NewerVersion);
        EXPECT_EQ(caught.Message, "the collection " + Q(file) +
                                      " was written by a newer Clutchcast (version 99; this one reads up to 2); it "
                                      "was left as it was");
    }
    EXPECT_EQ(ReadBytes(file), bytes);
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"collection.sqlite"});
}

// Names are stored composed (NFC) and refused with controls, bidirectional
// controls and zero-width characters; a file from before holds them as they
// were typed, and still opens, its names found as they are stored.
TEST(StoreFile, NamesOfAnOlderFileStillOpenAsTheyWereStored)
{
    const TTempFolder folder;
    const std::filesystem::path file = folder.Path() / "collection.sqlite";
    TCollectionStore(file).AddAnimal(Founder("Peach", TSex::Female));
    TCollectionStore(file).AddAnimal(Founder("Bolt", TSex::Male));
    {
        TRawDb db(file);
        // Written past the store, because AddAnimal would compose or refuse these names. This one
        // is a plain e followed by a combining accent.
        db.Exec("UPDATE animal SET name = 'Cafe\u0301' WHERE name = 'Peach'");
        // Holds a right-to-left override and a control character, both refused in a new name.
        db.Exec("UPDATE animal SET name = 'Rlo\u202egnp\u009b' WHERE name = 'Bolt'");
    }
    TCollectionStore store(file);
    const TCollection collection = store.Load();
    ASSERT_EQ(collection.Animals.size(), 2U);
    EXPECT_EQ(collection.Animals[0].Name, "Cafe\u0301");
    EXPECT_EQ(collection.Animals[1].Name, "Rlo\u202egnp\u009b");
    // The lookup must also try the name exactly as typed. If it only searched for the composed
    // form, this animal could no longer be found.
    ASSERT_TRUE(store.FindAnimal("Cafe\u0301").has_value());
    ASSERT_TRUE(store.FindAnimal("Rlo\u202egnp\u009b").has_value());

    // A new name is stored composed, and found in either form.
    store.AddAnimal(Founder("Zo\u00eb", TSex::Female));
    // Typed as e with a combining accent, but stored as the single letter, which the next check
    // reads back.
    store.AddAnimal(Founder("Ame\u0301lie", TSex::Female));
    EXPECT_EQ(store.Load().Animals.back().Name, "Am\u00e9lie");
    // Two names in two spellings each; all four must lead to an animal, whichever form was typed
    // when it was added.
    for (const char* typed : {"Zo\u00eb", "Zoe\u0308", "Am\u00e9lie", "Ame\u0301lie"}) {
        EXPECT_TRUE(store.FindAnimal(typed).has_value()) << typed;
    }
    // The name is composed before it is compared with those taken, so a second spelling cannot
    // slip in as a new animal. The message shows the composed form as well.
    const TCaught twice = Caught([&] { store.AddAnimal(Founder("Zoe\u0308", TSex::Female)); });
    EXPECT_EQ(twice.Message, "cannot add \"Zo\u00eb\": the name \"Zo\u00eb\" is already taken");
}

// --- A writer killed in the middle of a command ---

// Runs body in a child process and returns how it ended.
int InChild(const std::function<void()>& body)
{
    // Empties the stdio buffers first. The child gets a copy of them, and text still waiting there
    // could be printed twice.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        // An exception must not leave the child's branch, or the child would go on running the
        // remaining tests as a second copy of the program. Exit code 3 tells the parent that body
        // threw, and 0 that it came to its end; _exit skips the exit handlers and static
        // destructors that belong to the parent.
        try {
            body();
        } catch (...) {
            ::_exit(3);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // This is the raw status of waitpid, to be read with WIFSIGNALED, WTERMSIG and their like, and
    // not an exit code.
    return status;
}

// A collection of size animals and one clutch, made for bulk. The size must be above 2, since the
// first two animals are the parents and the clutch counts the other size - 2: 398 babies for a
// batch of 400.
TCollection Batch(int number, int size)
{
    TCollection batch;
    for (int i = 0; i < size; ++i) {
        // The batch number is part of the name, so that batches imported one after another do not
        // collide on names.
        const std::string name = "B" + std::to_string(number) + "-" + std::to_string(i);
        batch.Animals.push_back(i < 2 ? Founder(name, i == 0 ? TSex::Female : TSex::Male, Looks({kAmel}))
                                      : Offspring(name, TSex::Unknown, 1, 2, Looks({kHypo}), {{kAneryA}}));
        // Ids count from 1 again in each batch and only link its own records; the parents 1 and 2
        // are the first two animals of the same batch.
        batch.Animals.back().Id = i + 1;
        // Padding that makes the rows large, so an import writes a good amount of data.
        batch.Animals.back().Notes = std::string(200, 'n');
    }
    batch.Clutches.push_back(ClutchOf(1, 2, {{Looks({kHypo}), size - 2}}));
    return batch;
}

TEST(StoreFile, AWriterKilledBeforeItCommitsLeavesTheOldCollection)
{
    const TTempFolder folder;
    const std::filesystem::path file = folder.Path() / "collection.sqlite";
    TCollectionStore(file).AddAnimal(Founder("Peach", TSex::Female));
    const TCollection before = TCollectionStore(file).Load();

    // The store is opened inside the child: an SQLite connection must not be carried across a
    // fork.
    const int status = InChild([&] {
        TCollectionStore store(file);
        // Every row of a large import is written, then the process dies.
        store.SetBeforeCommitHook([] { ::raise(SIGKILL); });
        // The hook set above fires once the rows are written and before the commit, so the process
        // dies at the last moment at which nothing may count yet.
        store.Import(Batch(0, 3000));
    });
    // Had the hook not run, the child would have exited normally with 0 or 3, and the checks below
    // would prove nothing about a killed writer.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    TCollectionStore store(file);
    const TCollection after = store.Load();
    EXPECT_EQ(after.Animals, before.Animals);
    EXPECT_TRUE(after.Clutches.empty());
    // A dead writer must not leave a lock or a half-written log in the way of the next command.
    store.AddAnimal(Founder("Bolt", TSex::Male));
    EXPECT_EQ(store.Load().Animals.size(), 2U);
}

TEST(StoreFile, AWriterKilledAtAnyMomentLeavesOnlyWholeCommands)
{
    const TTempFolder folder;
    const std::filesystem::path file = folder.Path() / "collection.sqlite";
    TCollectionStore(file).AddAnimal(Founder("Peach", TSex::Female));
    // Large enough to give the kill a good chance of landing inside an import, and the unit by
    // which the result is checked.
    constexpr int kBatch = 400;

    std::fflush(nullptr);
    // Forks by hand because InChild waits for the child to end, while here the parent has to watch
    // it at work and kill it.
    const pid_t child = ::fork();
    if (child == 0) {
        try {
            TCollectionStore store(file);
            // Has no end of its own: the loop stops by the kill, or by an exception that turns
            // into exit code 3.
            for (int number = 0;; ++number) {
                store.Import(Batch(number, kBatch));
            }
        } catch (...) {
            ::_exit(3);
        }
    }
    // Let it commit a few imports and be in the middle of another.
    const std::filesystem::path wal = file.string() + "-wal";
    // A limit on the waiting, so that a child that fails early or a log that stays small cannot
    // hang the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    const auto walSize = [&wal] {
        // The overload with an error code does not throw. The -wal does not exist until the child
        // has opened the file, and until then its size counts as 0.
        std::error_code missing;
        const std::uintmax_t size = std::filesystem::file_size(wal, missing);
        return missing ? 0 : size;
    };
    // Waits for the log to reach about 3 MB as a sign that imports are going through. The kill
    // then comes at no particular point, which is the purpose of the test.
    while (std::chrono::steady_clock::now() < deadline && walSize() < 3'000'000) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Fails if the child ended by itself, for instance because an import threw.
    ASSERT_TRUE(WIFSIGNALED(status));

    const TCollection after = TCollectionStore(file).Load();
    // One animal was there before, and an import adds 400 or nothing. After three imports there
    // are 1201 animals, and 1200 leaves no remainder; an import cut in half would.
    ASSERT_EQ((after.Animals.size() - 1) % kBatch, 0U) << after.Animals.size() << " animals";
    // A batch brings exactly one clutch, so animals and clutches must tell the same number of
    // imports.
    EXPECT_EQ(after.Clutches.size(), (after.Animals.size() - 1) / kBatch);
    // Without a single committed import the two checks above would hold for an empty result as
    // well.
    EXPECT_GT(after.Clutches.size(), 0U);
}

// --- Read-only files and folders, a busy file ---

// Runs the check as a user who may read the folder but not write what is
// asked; for root, whom permissions do not stop, that is "nobody" in a child.
TCaught AsOtherUser(const std::function<TCaught()>& check)
{
    // An ordinary user is already bound by the permissions, so the check can run in this process.
    if (::geteuid() != 0) {
        return check();
    }
    // The child has its own memory, so its result has to come back through a pipe. Anything else
    // the check changes in variables is lost to the caller.
    int pipe[2] = {-1, -1};
    if (::pipe(pipe) != 0) {
        return {TStoreErrorKind::Io, "pipe failed"};
    }
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        constexpr uid_t kNobody = 65534;
        // The group has to go first: once the user id is no longer root, the process may not
        // change its group any more.
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
            ::_exit(2);
        }
        const TCaught caught = check();
        // Sent as the kind's number, a space and the message. The message may contain spaces,
        // since the reader splits at the first one only.
        const std::string text = std::to_string(static_cast<int>(caught.Kind)) + " " + caught.Message;
        (void)!::write(pipe[1], text.data(), text.size());
        ::_exit(0);
    }
    ::close(pipe[1]);
    std::string text;
    char buffer[512];
    // Reads until the end of the stream, which comes only when no write end is open any more. That
    // is why the parent closes its own copy before this loop; otherwise it would wait for itself.
    for (ssize_t got = 0; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    const std::size_t space = text.find(' ');
    // A child that could not change its user or died before writing leaves the text empty. That is
    // reported as an error of its own and so cannot pass for "no error".
    if (space == std::string::npos) {
        return {TStoreErrorKind::Io, "the child reported nothing"};
    }
    return {static_cast<TStoreErrorKind>(std::stoi(text.substr(0, space))), text.substr(space + 1)};
}

// The file belongs to the user of AsOtherUser when root runs the test.
void GiveToOtherUser(const std::filesystem::path& path)
{
    // Only root may give files away. For any other user nothing has to be done, as AsOtherUser
    // then runs as the owner anyway.
    if (::geteuid() == 0) {
        (void)!::chown(path.c_str(), 65534, 65534);
    }
}

TEST(StoreFile, AReadOnlyFileSaysSoAndCanStillBeRead)
{
    const TTempFolder folder;
    std::filesystem::permissions(folder.Path(), std::filesystem::perms::all);  // others may make the journal
    const std::filesystem::path file = folder.Path() / "collection.sqlite";
    // The collection has to exist before the permissions are taken away.
    TCollectionStore(file).AddAnimal(Founder("Peach", TSex::Female));
    // Read permission for all and write permission for nobody, while the folder stays open, so the
    // file itself is the only obstacle.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
    const std::string bytes = ReadBytes(file);

    const TCaught write = AsOtherUser([&] {
        TCollectionStore store(file);
        // Caught sits inside the check, so that the error is already a plain value when it crosses
        // the pipe.
        return Caught([&] { store.AddAnimal(Founder("Bolt", TSex::Male)); });
    });
    EXPECT_EQ(write.Kind, TStoreErrorKind::ReadOnly);
    EXPECT_EQ(write.Message, "the collection " + Q(file) + " cannot be changed: the file is read-only");
    const TCaught read = AsOtherUser([&] {
        TCollectionStore store(file);
        return Caught([&] {
            if (store.Load().Animals.size() != 1) {
                // A wrong result is thrown as an error, because the message is what the caller
                // gets to see. "no error" therefore means that loading worked and that the count
                // was right.
                throw TStoreError(TStoreErrorKind::Io, "wrong count");
            }
        });
    });
    EXPECT_EQ(read.Message, "no error");
    EXPECT_EQ(ReadBytes(file), bytes);
}

// A reader that may not write used to leave a -shm with the file's mode;
// once the file was made writable again, that -shm refused every writer.
TEST(StoreFile, ReadingAReadOnlyFileLeavesNothingThatBlocksALaterWriter)
{
    const TTempFolder folder;
    std::filesystem::permissions(folder.Path(), std::filesystem::perms::all);  // others may make the journal
    const std::filesystem::path file = folder.Path() / "collection.sqlite";
    TCollectionStore(file).AddAnimal(Founder("Peach", TSex::Female));
    // Handed over so that the other user is the owner and can write again as soon as the owner's
    // write permission returns.
    GiveToOtherUser(file);
    const auto readOnly =
        std::filesystem::perms::owner_read | std::filesystem::perms::group_read | std::filesystem::perms::others_read;
    std::filesystem::permissions(file, readOnly);
    const std::string bytes = ReadBytes(file);

    // Opens and closes its own store on each call, so the folder listings afterwards show what a
    // finished reader leaves behind.
    const auto load = [&] {
        TCollectionStore store(file);
        return Caught([&] {
            if (store.Load().Animals.size() != 1) {
                throw TStoreError(TStoreErrorKind::Io, "wrong count");
            }
        });
    };
    EXPECT_EQ(AsOtherUser(load).Message, "no error");
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"collection.sqlite"});
    // The second read runs as the test's own user. For root that is a different case, because the
    // file mode does not stop root from writing.
    EXPECT_EQ(load().Message, "no error");
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"collection.sqlite"});
    EXPECT_EQ(ReadBytes(file), bytes);

    // Gives write permission back to the owner only, the user the write below runs as.
    std::filesystem::permissions(file, readOnly | std::filesystem::perms::owner_write);
    const TCaught write = AsOtherUser([&] {
        TCollectionStore store(file);
        return Caught([&] { store.AddAnimal(Founder("Bolt", TSex::Male)); });
    });
    EXPECT_EQ(write.Message, "no error");
    // Peach and Bolt: the later write went through and reached the file.
    EXPECT_EQ(TCollectionStore(file).Load().Animals.size(), 2U);
}

// A writer killed with its last commit still in the -wal, whose -wal and -shm
// an earlier version's read-only reader then left read-only (mode 444).
std::filesystem::path StaleSidecars(const std::filesystem::path& folder)
{
    std::filesystem::permissions(folder, std::filesystem::perms::all);  // others may make the journal
    const std::filesystem::path file = folder / "collection.sqlite";
    TCollectionStore(file).AddAnimal(Founder("Peach", TSex::Female));
    std::fflush(nullptr);
    // The child leaves by _exit while the store is still open, so its destructor does not run and
    // SQLite gets no chance to move the log into the main file and delete it.
    const pid_t child = ::fork();
    if (child == 0) {
        TCollectionStore store(file);
        store.AddAnimal(Founder("Bolt", TSex::Male));
        ::_exit(0);  // no close: the commit stays in the -wal
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    const auto readOnly =
        std::filesystem::perms::owner_read | std::filesystem::perms::group_read | std::filesystem::perms::others_read;
    // Both files beside the collection get mode 444. Changing the permissions throws if one of
    // them is absent, so this also confirms that the child left them.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path sidecar = file;
        // += appends to the path as text and gives "collection.sqlite-wal"; /= would make it an
        // entry in a folder.
        sidecar += suffix;
        GiveToOtherUser(sidecar);
        std::filesystem::permissions(sidecar, readOnly);
    }
    // The collection belongs to the same user as its sidecars, so that user may change the modes
    // of all three.
    GiveToOtherUser(file);
    return file;
}

TEST(StoreFile, StaleReadOnlySidecarsOfOursAreRepairedAndTheirCommitKept)
{
    const TTempFolder folder;
    const std::filesystem::path file = StaleSidecars(folder.Path());
    std::filesystem::path wal = file;
    wal += "-wal";
    // Bolt is in the log and nowhere else to be relied on. With an empty log the test could not
    // tell a repair from a loss of the commit.
    ASSERT_GT(std::filesystem::file_size(wal), 0U) << "the killed writer's commit is in the -wal";

    const TCaught write = AsOtherUser([&] {
        TCollectionStore store(file);
        return Caught([&] {
            store.AddAnimal(Founder("Cedar", TSex::Male));
            // Three animals are Peach from the main file, Bolt from the stale log and Cedar just
            // added. A repair that threw the log away would leave two.
            if (store.Load().Animals.size() != 3) {
                throw TStoreError(TStoreErrorKind::Io, "wrong count");
            }
        });
    });
    EXPECT_EQ(write.Message, "no error");
    std::vector<std::string> names;
    for (const TAnimal& animal : TCollectionStore(file).Load().Animals) {
        names.push_back(animal.Name);
    }
    // Sorted because only the set of names matters here, not the order Load returns them in.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Bolt", "Cedar", "Peach"}));
}

// A read-only -shm of another user is not ours to mend: the write is refused
// naming it, and the collection stays as it was.
TEST(StoreFile, AStaleReadOnlySidecarOfAnotherUserIsNamed)
{
    // Without root the file cannot be given to somebody else, so the situation cannot be set up.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs a file of another user";
    }
    const TTempFolder folder;
    const std::filesystem::path file = StaleSidecars(folder.Path());
    // Of the two sidecars only the -shm goes back to root below. The -wal and the collection stay
    // with the other user, so one foreign file is enough for the refusal.
    std::filesystem::path shm = file;
    shm += "-shm";
    (void)!::chown(shm.c_str(), 0, 0);
    const std::string bytes = ReadBytes(file);

    const TCaught write = AsOtherUser([&] {
        TCollectionStore store(file);
        return Caught([&] { store.AddAnimal(Founder("Cedar", TSex::Male)); });
    });
    EXPECT_EQ(write.Kind, TStoreErrorKind::ReadOnly);
    // The message must name the sidecar: the collection itself is writable, and a complaint about
    // it would send the keeper to the wrong file.
    EXPECT_EQ(write.Message, "the collection " + Q(file) + " cannot be changed: " + Q(shm) +
                                 " beside it is read-only and not yours to change");
    EXPECT_EQ(ReadBytes(file), bytes);
}

// The first command on a disk with little room, in 4 KiB steps of room:
// the collection is made whole with its record, or no file is left at all.
TEST(StoreFile, AFullDiskAtCreationLeavesNoFile)
{
    // The two flags record that the range of sizes covered both outcomes. If the disk were too
    // small or too roomy throughout, one of them would stay false and the test would fail.
    bool failed = false;
    bool made = false;
    // From 0 to 128 KiB in steps of 4, so 33 rounds, each on a fresh disk. The space thus runs out
    // at different points of the creation.
    for (std::uintmax_t roomKiB = 0; roomKiB <= 128; roomKiB += 4) {
        testing::TSmallFilesystem disk(256);  // unmounted however the test ends
        if (!disk.Mounted()) {
            GTEST_SKIP() << disk.Problem();
        }
        ASSERT_TRUE(disk.Fill()) << disk.Problem();
        const std::filesystem::path filler = std::filesystem::path(disk.Path()) / "filler";
        // The disk is filled first and the filler then shortened by the wanted room: in the round
        // for 8 KiB it gives back 8192 bytes.
        std::filesystem::resize_file(filler, std::filesystem::file_size(filler) - roomKiB * 1024);
        const std::filesystem::path file = std::filesystem::path(disk.Path()) / "collection.sqlite";

        // The store is a temporary inside the lambda, so it is closed again before the folder is
        // looked at.
        const TCaught caught = Caught([&] { TCollectionStore(file).AddAnimal(Founder("Peach", TSex::Female)); });
        if (caught.Message == "no error") {
            made = true;
            // Success also means that no journal or log is left beside the collection.
            EXPECT_EQ(FolderEntries(disk.Path()), (std::vector<std::string>{"collection.sqlite", "filler"}))
                << roomKiB << " KiB";
            // Makes room before the file is opened again, so that a full disk cannot spoil the
            // check of what was stored.
            std::filesystem::remove(filler);
            const TCollection collection = TCollectionStore(file).Load();
            ASSERT_EQ(collection.Animals.size(), 1U) << roomKiB << " KiB";
            EXPECT_EQ(collection.Animals[0].Name, "Peach");
        } else {
            failed = true;
            EXPECT_EQ(caught.Kind, TStoreErrorKind::Io) << roomKiB << " KiB";
            // Only the start of the message is fixed, because the reason that follows may differ
            // with the step at which the space ran out.
            EXPECT_EQ(caught.Message.rfind("the collection " + Q(file), 0), 0U) << caught.Message;
            // A half-made collection would be met by the next command as a damaged or foreign
            // file, so the failed attempt has to take it away again.
            EXPECT_EQ(FolderEntries(disk.Path()), std::vector<std::string>{"filler"}) << roomKiB << " KiB";
        }
    }
    EXPECT_TRUE(failed);
    EXPECT_TRUE(made);
}

TEST(StoreFile, AReadOnlyFolderSaysSo)
{
    const TTempFolder folder;
    const std::filesystem::path file = folder.Path() / "collection.sqlite";
    TCollectionStore(file).AddAnimal(Founder("Peach", TSex::Female));
    GiveToOtherUser(file);
    // Writable file, but no journal can be made beside it.
    std::filesystem::permissions(folder.Path(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                     std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    // The file may be written, but SQLite needs a second file in the folder for the change. The
    // message therefore has to blame the folder and not the file.
    const TCaught write = AsOtherUser([&] {
        TCollectionStore store(file);
        return Caught([&] { store.AddAnimal(Founder("Bolt", TSex::Male)); });
    });
    EXPECT_EQ(write.Kind, TStoreErrorKind::ReadOnly);
    EXPECT_EQ(write.Message, "the collection " + Q(file) + " cannot be changed: its folder is read-only");

    // A first write of a new collection there says so too.
    const std::filesystem::path fresh = folder.Path() / "sub" / "collection.sqlite";
    const TCaught create = AsOtherUser([&] {
        TCollectionStore store(fresh);
        return Caught([&] { store.AddAnimal(Founder("Bolt", TSex::Male)); });
    });
    EXPECT_EQ(create.Kind, TStoreErrorKind::ReadOnly);
    EXPECT_EQ(create.Message,
              "cannot make the folder \"" + fresh.parent_path().string() + "\" for the collection: Permission denied");
}

TEST(StoreFile, AFileBusyBeyondTheTimeoutSaysSo)
{
    const TTempFolder folder;
    const std::filesystem::path file = folder.Path() / "collection.sqlite";
    TCollectionStore(file).AddAnimal(Founder("Peach", TSex::Female));

    TRawDb other(file);
    // Takes the write lock at once and keeps it, without writing anything, as another program in
    // the middle of a command would.
    other.Exec("BEGIN IMMEDIATE");
    // Opened while the lock is held, and again without Caught: the constructor must not fail on a
    // busy file, only the write does.
    TCollectionStore store(file, TStoreOptions{100});
    const TCaught caught = Caught([&] { store.AddAnimal(Founder("Bolt", TSex::Male)); });
    EXPECT_EQ(caught.Kind, TStoreErrorKind::Locked);
    EXPECT_EQ(caught.Message, "the collection " + Q(file) + " is in use by another program; try again later");
    // Reading goes on while another program writes.
    EXPECT_EQ(store.Load().Animals.size(), 1U);

    other.Exec("ROLLBACK");
    // The same store object must work again once the lock is gone; the earlier failure may not
    // stick to it.
    store.AddAnimal(Founder("Bolt", TSex::Male));
    EXPECT_EQ(store.Load().Animals.size(), 2U);
}

TEST(StoreFile, TwoStoresShareOneFile)
{
    const TTempFolder folder;
    const std::filesystem::path file = folder.Path() / "collection.sqlite";
    // Both stores are constructed before the file exists. The window's first command creates it,
    // and the companion has to find it there afterwards.
    TCollectionStore window(file);
    TCollectionStore companion(file);
    const TAnimalId peach = window.AddAnimal(Founder("Peach", TSex::Female));
    const TAnimalId bolt = companion.AddAnimal(Founder("Bolt", TSex::Male));
    // Uses an id that the other store handed out: ids belong to the file and not to the store
    // object that returned them.
    window.RecordClutch(ClutchOf(peach, bolt));
    EXPECT_EQ(companion.Load().Clutches.size(), 1U);
    EXPECT_EQ(window.Load().Animals.size(), 2U);
}

// A store that has only read (the window between the keeper's edits) sees
// every later command of another on the same file, not the collection as it
// was when it first looked.
TEST(StoreFile, AReaderSeesEveryLaterCommandOfAnother)
{
    const TTempFolder folder;
    const std::filesystem::path file = folder.Path() / "collection.sqlite";
    TCollectionStore companion(file);
    TAnimal peach = Founder("Peach", TSex::Female);
    // Takes over the id given by the store, since the edits below are made with this copy of the
    // record.
    peach.Id = companion.AddAnimal(peach);
    TCollectionStore window(file);
    // This first read matters: the window has now seen one state, and a connection that held on to
    // it would miss the edits that follow.
    ASSERT_EQ(window.Load().Animals.size(), 1U);
    for (int edit = 1; edit <= 3; ++edit) {
        // EditAnimal takes the new record and the one the edit started from, so this copy has to
        // be made before the notes are changed.
        const TAnimal seen = peach;
        peach.Notes = "edit " + std::to_string(edit);
        companion.EditAnimal(peach, seen);
        EXPECT_EQ(window.Load().Animals.at(0).Notes, peach.Notes);
        // The whole collection and the lookup by name are two ways of reading, and neither may
        // answer from an older state.
        EXPECT_EQ(window.FindAnimal("Peach")->Notes, peach.Notes);
    }
    // After three changed records also an added one: the window must see the new animal as well.
    companion.AddAnimal(Founder("Bolt", TSex::Male));
    EXPECT_EQ(window.Load().Animals.size(), 2U);
}

}  // namespace
}  // namespace clutchcast::test

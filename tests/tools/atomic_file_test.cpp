// The companion's checked write of a named file: the new content whole, or
// the old file untouched with the system's reason. The failures are real
// ones: a full tmpfs, a read-only folder, a missing folder.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>

#include "atomic_file.h"
#include "small_filesystem.h"
#include "store/temporary_file.h"

namespace clutchcast {
namespace {

namespace fs = std::filesystem;
using cli::TFileWriteResult;
using cli::WriteFileWhole;
using testing::TSmallFilesystem;

// A file that cannot be opened gives the marker "<unreadable>" instead of "", so that a missing
// file cannot pass for an empty one in the rows that expect no bytes.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return "<unreadable>";
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A failed ASSERT returns from this helper only; the calling test is marked as failed but runs on.
// ASSERT also needs a function returning void, so this one cannot hand back a result.
void Write(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    // The bytes may still sit in the stream's buffer after <<; flushing here makes a write error
    // show in the check instead of passing unseen in the destructor.
    ASSERT_TRUE(out.flush()) << path;
}

std::set<std::string> Entries(const std::string& folder)
{
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// The mask 07777 drops the file type and keeps the permission bits with setuid, setgid and sticky:
// a regular file with st_mode 0100640 gives 0640. A failed stat gives 0, which no row expects.
mode_t ModeOf(const std::string& path)
{
    struct stat status { };
    return stat(path.c_str(), &status) == 0 ? (status.st_mode & 07777) : 0;
}

// A fresh folder of the test's own, removed afterwards.
class TTemporaryFolder {
public:
    TTemporaryFolder()
    {
        // mkdtemp writes the chosen name over the X's, so it needs a buffer of its own to change.
        // On failure path_ stays empty, which is what the tests assert against and what makes the
        // destructor do nothing.
        std::string pattern = (fs::temp_directory_path() / "clutchcast-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~TTemporaryFolder()
    {
        if (!path_.empty()) {
            // The read-only row may have left the folder at 0555, from which a user other than
            // root can delete nothing; the owner's rights must come back before remove_all.
            fs::permissions(path_, fs::perms::owner_all);
            std::error_code ignored;
            fs::remove_all(path_, ignored);
        }
    }
    // A copy would remove the same folder a second time, perhaps while the other still uses it.
    TTemporaryFolder(const TTemporaryFolder&) = delete;
    TTemporaryFolder& operator=(const TTemporaryFolder&) = delete;
    [[nodiscard]] const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// Longer than the 22 bytes of kSmall: were the old file overwritten in place without being cut, 41
// of these bytes would remain and ReadAll would show them.
const std::string kOld(63, 'o');
const std::string kSmall = "Female,Male\nAmel,Hypo\n";
// 262144 bytes, far beyond the 4096-byte file limit that the killed writer runs under.
const std::string kLarge(256 * 1024, 'x');

struct WrittenRow {
    std::string name;
    bool oldFile;
    // Read only when oldFile is true; the rows without an old file put 0 here.
    mode_t oldMode;
    std::string bytes;
    mode_t expectedMode;
};

// GoogleTest finds this by the row's type and prints the name, instead of dumping the fields with
// up to 256 KiB of bytes.
void PrintTo(const WrittenRow& row, std::ostream* os)
{
    *os << row.name;
}

class AtomicFileWritten : public ::testing::TestWithParam<WrittenRow> { };

TEST_P(AtomicFileWritten, HoldsExactlyTheBytesAndNothingElseIsLeft)
{
    const WrittenRow& row = GetParam();
    const TTemporaryFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    const std::string path = folder.Path() + "/out.csv";
    if (row.oldFile) {
        Write(path, kOld);
        // Set after the file is made, because the mode given at creation is cut by the umask and
        // chmod's is not.
        ASSERT_EQ(chmod(path.c_str(), row.oldMode), 0);
    }
    const TFileWriteResult result = WriteFileWhole(path, row.bytes);
    EXPECT_TRUE(result.written) << result.error;
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(ReadAll(path), row.bytes);
    EXPECT_EQ(ModeOf(path), row.expectedMode);
    // The listing includes hidden names, so a temporary left beside the target fails the test too.
    EXPECT_EQ(Entries(folder.Path()), std::set<std::string>{"out.csv"});
}

// The last argument turns each row's name into the test's suffix, so names must be unique and made
// of letters and digits.
INSTANTIATE_TEST_SUITE_P(AtomicFile, AtomicFileWritten,
                         ::testing::Values(WrittenRow{"NewFile", false, 0, kSmall, 0644},
                                           WrittenRow{"NewEmptyFile", false, 0, "", 0644},
                                           WrittenRow{"ReplacesKeepingAPrivateMode", true, 0600, kSmall, 0600},
                                           WrittenRow{"ReplacesKeepingAGroupMode", true, 0640, kLarge, 0640},
                                           WrittenRow{"ReplacesWithNothing", true, 0644, "", 0644}),
                         [](const auto& info) { return info.param.name; });

// The entries of folder other than those named.
std::set<std::string> Others(const std::string& folder, const std::set<std::string>& named)
{
    std::set<std::string> others;
    for (const std::string& name : Entries(folder)) {
        if (named.count(name) == 0) {
            others.insert(name);
        }
    }
    return others;
}

// A write killed half-way (past its file-size limit, SIGXFSZ) leaves its
// hidden temporary; the next write of the same file removes it, but not the
// temporary of another file nor that of a writer still running.
TEST(AtomicFile, AKilledWriteLeavesATemporaryThatTheNextWriteOfThatFileRemoves)
{
    const TTemporaryFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    const std::string path = folder.Path() + "/out.csv";
    const std::string other = folder.Path() + "/other.csv";
    Write(path, kOld);
    // The child gets a copy of the stdio buffers; emptying them first keeps output still pending
    // here from being written twice.
    std::fflush(nullptr);
    const pid_t killed = fork();
    if (killed == 0) {
        // The default action of SIGXFSZ also dumps core; a limit of 0 keeps a core file from being
        // written.
        const rlimit noCore{0, 0};
        const rlimit small{4096, 4096};
        setrlimit(RLIMIT_CORE, &noCore);
        setrlimit(RLIMIT_FSIZE, &small);
        // An ignored signal stays ignored across fork, and the write would then merely fail with
        // an error instead of killing the child.
        std::signal(SIGXFSZ, SIG_DFL);
        (void)WriteFileWhole(path, kLarge);
        // Reached only if the limit did not kill the child; the status is then a normal exit and
        // the WIFSIGNALED check below fails. _exit keeps the child from running the parent's
        // destructors and exit handlers.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(killed, &status, 0), killed);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    const std::set<std::string> leftover = Others(folder.Path(), {"out.csv"});
    ASSERT_EQ(leftover.size(), 1U);
    // rfind with position 0 tries the start of the name only, so this asks whether the name begins
    // with that prefix.
    EXPECT_EQ(leftover.begin()->rfind(".out.csv.clutchcast-", 0), 0U) << *leftover.begin();

    // A writer of out.csv that still runs, stopped after making its temporary.
    int ready[2] = {-1, -1};
    // The child sends one byte once its temporary is made; the blocking read below keeps the
    // parent from listing the folder too early.
    ASSERT_EQ(pipe(ready), 0);
    const pid_t running = fork();
    if (running == 0) {
        fs::path made;
        const int fd = CreateTemporaryBeside(path, 0600, made);
        (void)!write(ready[1], "x", 1);
        // Stopped, the process still exists and holds its descriptor open, so it counts as a
        // running writer. The line after it would run only if something continued the child, which
        // this test does not do.
        raise(SIGSTOP);
        _exit(fd >= 0 ? 0 : 1);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    close(ready[1]);
    const std::set<std::string> withRunning = Others(folder.Path(), {"out.csv"});
    // The killed writer's temporary and the stopped one's; a child that failed to make its file
    // would leave just one.
    ASSERT_EQ(withRunning.size(), 2U);

    // Writing other.csv must touch neither temporary, since both belong to out.csv.
    ASSERT_TRUE(WriteFileWhole(other, kSmall).written);
    EXPECT_EQ(Others(folder.Path(), {"out.csv", "other.csv"}), withRunning);
    ASSERT_TRUE(WriteFileWhole(path, kSmall).written);
    // After the write of out.csv itself, the dead writer's temporary is gone and the stopped
    // writer's must remain.
    std::set<std::string> runningOnly = withRunning;
    runningOnly.erase(*leftover.begin());
    EXPECT_EQ(Others(folder.Path(), {"out.csv", "other.csv"}), runningOnly);
    EXPECT_EQ(ReadAll(path), kSmall);

    // SIGKILL ends a stopped process as well. Waiting for it makes sure the writer is gone before
    // the next write, which must now clear its temporary too.
    kill(running, SIGKILL);
    ASSERT_EQ(waitpid(running, &status, 0), running);
    ASSERT_TRUE(WriteFileWhole(path, kOld).written);
    EXPECT_EQ(Entries(folder.Path()), (std::set<std::string>{"other.csv", "out.csv"}));
}

TEST(AtomicFile, RelativeNameGoesToTheWorkingFolder)
{
    const TTemporaryFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    const fs::path before = fs::current_path();
    fs::current_path(folder.Path());
    const TFileWriteResult result = WriteFileWhole("out.csv", kSmall);
    // The working folder belongs to the whole process, so it is put back before the checks and
    // before the temporary folder is removed.
    fs::current_path(before);
    EXPECT_TRUE(result.written) << result.error;
    EXPECT_EQ(ReadAll(folder.Path() + "/out.csv"), kSmall);
    EXPECT_EQ(Entries(folder.Path()), std::set<std::string>{"out.csv"});
}

// How a failure is brought about; the old file "out.csv" (63 bytes) is there
// beforehand unless the row says otherwise.
enum class Setup { FullDisk, ReadOnlyFolder, MissingFolder, TargetIsAFolder, TargetIsAFifo };

struct FailureRow {
    std::string name;
    Setup setup;
    std::string bytes;
    std::string reason;  // empty: the reason depends on who runs the test
};

void PrintTo(const FailureRow& row, std::ostream* os)
{
    *os << row.name;
}

class AtomicFileFailure : public ::testing::TestWithParam<FailureRow> { };

TEST_P(AtomicFileFailure, LeavesTheOldFileAndGivesTheReason)
{
    const FailureRow& row = GetParam();
    const TTemporaryFolder temporary;
    ASSERT_FALSE(temporary.Path().empty());
    std::string folder = temporary.Path();
    std::unique_ptr<TSmallFilesystem> disk;  // unmounted however the test ends
    // A copy, because the read-only row leaves its reason empty and the switch fills it in
    // according to how the folder was closed.
    std::string reason = row.reason;
    if (row.setup == Setup::FullDisk || (row.setup == Setup::ReadOnlyFolder && geteuid() == 0)) {
        // Root may write into any folder whatever its mode: only a read-only
        // mount stops it.
        disk = std::make_unique<TSmallFilesystem>();
        if (!disk->Mounted()) {
            GTEST_SKIP() << disk->Problem();
        }
        folder = disk->Path();
    }
    std::string path = folder + "/out.csv";
    switch (row.setup) {
    case Setup::FullDisk:
        // The old file must be written before Fill takes the last free byte; afterwards there
        // would be no room for it.
        Write(path, kOld);
        ASSERT_TRUE(disk->Fill()) << disk->Problem();
        break;
    case Setup::ReadOnlyFolder:
        // Likewise before the folder is closed, since nothing can be created in it afterwards.
        Write(path, kOld);
        if (disk) {
            ASSERT_TRUE(disk->MakeReadOnly()) << disk->Problem();
            reason = "Read-only file system";
        } else {
            // Without write permission on the folder no entry can be added, renamed or removed in
            // it, although the old file keeps its own mode.
            ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
            reason = "Permission denied";
        }
        break;
    case Setup::MissingFolder:
        path = folder + "/no/such/out.csv";
        break;
    case Setup::TargetIsAFolder:
        path = folder + "/sub";
        ASSERT_TRUE(fs::create_directory(path));
        break;
    case Setup::TargetIsAFifo:
        path = folder + "/pipe";
        ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
        break;
    }
    // Taken after the set-up, so that "filler", "sub" or "pipe" count as present beforehand. For
    // the missing folder it lists the parent that does exist.
    const std::set<std::string> before = Entries(folder);
    // Only a regular file is read: opening a FIFO with no writer would block the test for good.
    const std::string oldContent = fs::is_regular_file(path) ? ReadAll(path) : "";

    const TFileWriteResult result = WriteFileWhole(path, row.bytes);
    EXPECT_FALSE(result.written);
    EXPECT_EQ(result.error, reason);
    EXPECT_EQ(Entries(folder), before);  // no temporary file left
    if (fs::is_regular_file(path)) {
        EXPECT_EQ(ReadAll(path), oldContent);
    }
    // Checked in every row: a folder or FIFO used as target must still be one, and the other rows
    // must not have gained either.
    EXPECT_EQ(fs::is_directory(folder + "/sub"), row.setup == Setup::TargetIsAFolder);
    EXPECT_EQ(fs::is_fifo(folder + "/pipe"), row.setup == Setup::TargetIsAFifo);
}

// The full disk is tried with 22 bytes and with 262144, as both must fail with the same reason.
INSTANTIATE_TEST_SUITE_P(
    AtomicFile, AtomicFileFailure,
    ::testing::Values(FailureRow{"FullDiskSmall", Setup::FullDisk, kSmall, "No space left on device"},
                      FailureRow{"FullDiskLarge", Setup::FullDisk, kLarge, "No space left on device"},
                      FailureRow{"ReadOnlyFolder", Setup::ReadOnlyFolder, kSmall, ""},
                      FailureRow{"MissingFolder", Setup::MissingFolder, kSmall, "No such file or directory"},
                      FailureRow{"TargetIsAFolder", Setup::TargetIsAFolder, kSmall, "Is a directory"},
                      FailureRow{"TargetIsAFifo", Setup::TargetIsAFifo, kSmall, "not a regular file"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace clutchcast

/*
 * Builds a collection database under a temporary name and moves it into place at the end, so the
 * real name never shows a half-made file. The constructor prepares the folder, the temporary and
 * the schema; the caller then writes through Db() and calls Publish last. An emptied temporary_ is
 * the shared sign that nothing is left to clean up, and Discard goes by it both after a failure
 * and in the destructor.
 */
#include "store/new_collection_file.h"

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>

#include "store/file_checks.h"
#include "store/schema.h"
#include "store/sqlite_db.h"
#include "store/store_error.h"
#include "store/temporary_file.h"

namespace clutchcast {

using sqlite::TDatabase;
using sqlite::TTransaction;

namespace {

constexpr mode_t kNewFileMode = 0644;

bool IsRefusal(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

}  // namespace

TNewCollectionFile::TNewCollectionFile(std::filesystem::path file, int busyTimeoutMilliseconds) : file_(std::move(file))
{
    const std::filesystem::path folder = file_.parent_path();
    std::error_code error;
    // A bare file name has an empty parent path: the current folder, which needs no making.
    if (!folder.empty()) {
        std::filesystem::create_directories(folder, error);
    }
    if (error) {
        throw TStoreError(IsRefusal(error.value()) ? TStoreErrorKind::ReadOnly : TStoreErrorKind::Io,
                          "cannot make the folder \"" + folder.string() + "\" for the collection: " + error.message());
    }
    RemoveStaleTemporaries(file_);
    const int fd = CreateTemporaryBeside(file_, kNewFileMode, temporary_);
    if (fd < 0) {
        // The negative result carries the error number, so -fd turns it back for Fail.
        Fail(-fd);
    }
    ::close(fd);
    try {
        db_ = std::make_unique<TDatabase>(temporary_, TDatabase::TMode::ReadWrite, file_);
        db_->SetBusyTimeout(busyTimeoutMilliseconds);
        db_->Exec("PRAGMA foreign_keys = ON");
        TTransaction create(*db_, TTransaction::TKind::Write);
        CreateSchema(*db_);
        create.Commit();
    } catch (...) {
        // A constructor that throws gets no destructor call, so the temporary has to be removed
        // here.
        Discard();
        throw;
    }
}

TNewCollectionFile::~TNewCollectionFile()
{
    Discard();
}

// Db() has no connection to give once this has returned, whatever the answer; after false the
// temporary is left to the destructor.
bool TNewCollectionFile::Publish()
{
    // Everything is committed through the rollback journal; the switch to
    // WAL only marks the header, so the -wal it leaves holds nothing.
    // Closed: the journal is gone and every page synced.
    db_->Exec("PRAGMA journal_mode = WAL");
    db_.reset();
    if (::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, file_.c_str(), RENAME_NOREPLACE) != 0) {
        int error = errno;
        if (error == EINVAL || error == ENOSYS) {
            // A filesystem without renameat2's flags: a new link never replaces either.
            error = ::link(temporary_.c_str(), file_.c_str()) == 0 ? 0 : errno;
            if (error == 0) {
                ::unlink(temporary_.c_str());
            }
        }
        if (error == EEXIST) {
            // An empty file holds no collection yet and is taken over;
            // anything else was made by another program meanwhile.
            std::error_code ignored;
            // symlink_status does not follow links, so a symbolic link counts as another program's
            // file. A size that cannot be read comes back as the largest value, not 0, and gives
            // false too.
            if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(file_, ignored)) ||
                std::filesystem::file_size(file_, ignored) != 0) {
                return false;
            }
            error = ::rename(temporary_.c_str(), file_.c_str()) == 0 ? 0 : errno;
        }
        if (error != 0) {
            Fail(error);
        }
    }
    // Needs temporary_ still set, since the sidecar names are built from it; clearing it
    // afterwards leaves the destructor's Discard nothing to unlink.
    RemoveSidecars();
    temporary_.clear();
    // The new name must reach the disk as well as the records.
    const std::filesystem::path folder = file_.has_parent_path() ? file_.parent_path() : ".";
    if (const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return true;
}

void TNewCollectionFile::Discard()
{
    // Closed first, so that SQLite is done with the files before they are unlinked.
    db_.reset();
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        RemoveSidecars();
        temporary_.clear();
    }
}

void TNewCollectionFile::RemoveSidecars() const
{
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        std::filesystem::path sidecar = temporary_;
        sidecar += suffix;
        ::unlink(sidecar.c_str());
    }
}

void TNewCollectionFile::Fail(int error) const
{
    if (IsRefusal(error)) {
        throw TStoreError(TStoreErrorKind::ReadOnly,
                          "the collection " + QuotedPath(file_) + " cannot be changed: its folder is read-only");
    }
    throw TStoreError(TStoreErrorKind::Io,
                      "the collection " + QuotedPath(file_) + " could not be made: " + std::strerror(error));
}

}  // namespace clutchcast

#include "atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "store/temporary_file.h"

namespace clutchcast::cli {

namespace {

constexpr mode_t kNewFileMode = 0644;

TFileWriteResult Failure(int error)
{
    return {false, std::system_category().message(error)};
}

// The folder that holds path: where the temporary file must go, so that the
// rename stays on one filesystem.
std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Writes all of bytes; 0 or the error number.
int WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

int SyncFolder(const std::string& folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    int error = 0;
    // Some filesystems cannot sync a folder (EINVAL); there is nothing more to do.
    if (fsync(fd) != 0 && errno != EINVAL) {
        error = errno;
    }
    close(fd);
    return error;
}

}  // namespace

TFileWriteResult WriteFileWhole(const std::string& path, std::string_view bytes)
{
    if (path.empty()) {
        return Failure(ENOENT);
    }
    mode_t mode = kNewFileMode;
    struct stat old { };
    if (stat(path.c_str(), &old) == 0) {
        if (S_ISDIR(old.st_mode)) {
            return Failure(EISDIR);
        }
        if (!S_ISREG(old.st_mode)) {
            return {false, "not a regular file"};
        }
        mode = old.st_mode & 07777;
    } else if (errno != ENOENT) {
        return Failure(errno);
    }

    const std::string folder = FolderOf(path);
    // A run killed before its rename left its temporary; this one clears it.
    RemoveStaleTemporaries(path);
    std::filesystem::path made;
    const int fd = CreateTemporaryBeside(path, S_IRUSR | S_IWUSR, made);
    if (fd < 0) {
        return Failure(-fd);
    }
    const std::string temporary = made.string();
    // fchmod, not the umask: a replaced file keeps exactly the mode it had.
    int error = fchmod(fd, mode) == 0 ? 0 : errno;
    if (error == 0) {
        error = WriteAll(fd, bytes);
    }
    if (error == 0 && fsync(fd) != 0) {
        error = errno;
    }
    // A network filesystem may report a lost write only when the file is closed.
    if (close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && rename(temporary.c_str(), path.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        unlink(temporary.c_str());
        return Failure(error);
    }
    // The new name must reach the disk as well as the data.
    if (const int folderError = SyncFolder(folder); folderError != 0) {
        return Failure(folderError);
    }
    return {true, {}};
}

}  // namespace clutchcast::cli

/*
 * Mounts a tmpfs of a chosen size on a new temporary folder, so that a test can meet a full or a
 * read-only disk, and takes it down with the object. A failed step does not throw but leaves its
 * reason in problem_. Fill and MakeReadOnly work on path_ and need a mount that succeeded; Fill
 * must come first, as it has to create a file.
 */
#include "small_filesystem.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace clutchcast::testing {

namespace {

std::string Reason(int error)
{
    return std::system_category().message(error);
}

}  // namespace

TSmallFilesystem::TSmallFilesystem(int sizeKiB)
{
    if (geteuid() != 0) {
        problem_ = "mounting a small tmpfs needs root";
        return;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "clutchcast-fs-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        problem_ = "cannot make a folder to mount on: " + Reason(errno);
        return;
    }
    // Set only once the folder exists, because the destructor removes the folder path_ names, even
    // when the mount failed.
    path_ = pattern;
    const std::string options = "size=" + std::to_string(sizeKiB) + "k,mode=0755";
    if (mount("tmpfs", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC, options.c_str()) != 0) {
        problem_ = "cannot mount a tmpfs on " + path_ + ": " + Reason(errno);
        return;
    }
    mounted_ = true;
}

TSmallFilesystem::~TSmallFilesystem()
{
    if (mounted_ && umount2(path_.c_str(), 0) != 0) {
        // A plain unmount fails while something in it is still open. Detaching frees the folder at
        // once, so that rmdir can remove it.
        umount2(path_.c_str(), MNT_DETACH);
    }
    if (!path_.empty()) {
        rmdir(path_.c_str());
    }
}

bool TSmallFilesystem::Fill()
{
    const std::string filler = path_ + "/filler";
    const int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        problem_ = "cannot create " + filler + ": " + Reason(errno);
        return false;
    }
    // Large blocks first, then single bytes for the rest of the last page.
    const std::vector<char> block(4096, 'f');
    int error = 0;
    for (const std::size_t size : {block.size(), std::size_t{1}}) {
        for (;;) {
            const ssize_t written = write(fd, block.data(), size);
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written <= 0) {
                // A write that returns 0 sets no errno, so it is counted as a full disk.
                error = written < 0 ? errno : ENOSPC;
                break;
            }
        }
    }
    close(fd);
    if (error != ENOSPC) {
        problem_ = "filling " + path_ + " stopped with: " + Reason(error);
        return false;
    }
    return true;
}

bool TSmallFilesystem::MakeReadOnly()
{
    // A remount sets the flags anew, so the first mount's flags are repeated to keep them.
    if (mount("tmpfs", path_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) !=
        0) {
        problem_ = "cannot remount " + path_ + " read-only: " + Reason(errno);
        return false;
    }
    return true;
}

}  // namespace clutchcast::testing

#include "store/stale_sidecars.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "store/file_checks.h"
#include "store/store_error.h"

namespace clutchcast {

void RepairStaleSidecars(const std::filesystem::path& file)
{
    if (::access(file.c_str(), W_OK) != 0) {
        return;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path sidecar = file;
        sidecar += suffix;
        struct stat status = {};
        if (::lstat(sidecar.c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
            ::access(sidecar.c_str(), W_OK) == 0) {
            continue;
        }
        // Only the owner (or root, whom access() already let through) may
        // change the mode; another user's sidecar is theirs to mend.
        if (status.st_uid != ::geteuid() || ::chmod(sidecar.c_str(), (status.st_mode & 07777U) | S_IWUSR) != 0) {
            throw TStoreError(TStoreErrorKind::ReadOnly, "the collection " + QuotedPath(file) +
                                                             " cannot be changed: " + QuotedPath(sidecar) +
                                                             " beside it is read-only and not yours to change");
        }
    }
}

}  // namespace clutchcast

#pragma once
// Temporary files beside the file they become, named after it and after the
// process that made them: ".collection.sqlite.clutchcast-host-1234-Ab3xYz".
// A process killed before its rename leaves one behind; the next run that
// writes the same file removes those whose process is gone.

#include <sys/types.h>

#include <filesystem>

namespace clutchcast {

// A new file beside target, created exclusively with mode (less the umask)
// and opened for writing. The descriptor, or -errno when none could be made;
// made holds the file's path.
[[nodiscard]] int CreateTemporaryBeside(const std::filesystem::path& target, mode_t mode, std::filesystem::path& made);

// Removes the temporaries of target left by processes of this host that no
// longer run. Failures are ignored: a leftover is only clutter.
void RemoveStaleTemporaries(const std::filesystem::path& target);

}  // namespace clutchcast

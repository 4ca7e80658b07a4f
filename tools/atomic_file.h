#pragma once
// Writing a named file for the companion, whole or not at all: the keeper's
// old file is replaced only once the new one is safely on the disk.

#include <string>
#include <string_view>

namespace clutchcast::cli {

struct TFileWriteResult {
    bool written = false;
    // The operating system's reason when it was not ("No space left on
    // device"); empty when written.
    std::string error;
};

// Replaces the file at path with bytes: writes a temporary file in the same
// folder (created exclusively, with the mode of the file it replaces, else
// 0644), syncs and closes it checking every step, renames it over path and
// syncs the folder. On any failure before the rename the temporary file is
// removed and the old file is untouched. A path naming something other than
// a regular file (a folder, a device) is refused and left alone. A process
// killed before the rename leaves its hidden temporary
// (".out.csv.clutchcast-host-pid-XXXXXX"); the next write of the same path
// removes those whose process is gone.
[[nodiscard]] TFileWriteResult WriteFileWhole(const std::string& path, std::string_view bytes);

}  // namespace clutchcast::cli

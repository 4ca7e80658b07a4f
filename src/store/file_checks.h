#pragma once
// The collection's file before and around SQLite: what its header says (read
// by hand, so that SQLite never opens a file that is not ours), whether a
// -wal lies beside it, whether we may write there, and the versions we
// refuse. SQLite itself is reached only through sqlite_db.

#include <filesystem>
#include <string>

namespace clutchcast {

namespace sqlite {
class TDatabase;
}

enum class TFileState { Missing, Ours, NotOurs };

struct TFileHeader {
    TFileState State = TFileState::Missing;
    // PRAGMA user_version as the file's own header holds it.
    int Version = 0;
};

// "\"/path/to/file\"", as every message names a file.
[[nodiscard]] std::string QuotedPath(const std::filesystem::path& file);

// A missing or empty file holds no collection yet. Anything else must be an
// SQLite file carrying our application id.
[[nodiscard]] TFileHeader InspectFile(const std::filesystem::path& file);

// Whether a -wal lies beside the file: a connection is open or one ended
// without cleaning up, and the newest pages may be in it rather than in the
// file. Without one the file alone holds the last commit, header included.
[[nodiscard]] bool HasWriteAheadLog(const std::filesystem::path& file);

// Whether we may write the file and make files beside it (a read-only mount
// answers no even to root).
[[nodiscard]] bool CanWriteBeside(const std::filesystem::path& file);

[[noreturn]] void NotOurs(const std::filesystem::path& file);

// PRAGMA user_version as SQLite reads it (from the -wal when newer there).
[[nodiscard]] int UserVersion(sqlite::TDatabase& db);

// Refuses a version we cannot read, before anything is written.
void CheckVersion(const std::filesystem::path& file, int version);

}  // namespace clutchcast

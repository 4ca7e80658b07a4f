#pragma once
// SQLite's -wal and -shm beside a collection that an earlier version left
// read-only: a reader that could not write made them with the file's mode,
// and once the file was writable again they refused every writer.

#include <filesystem>

namespace clutchcast {

// Before a writer opens file: gives back the owner's write permission on a
// -wal or -shm of ours that lacks it. Only permissions change: the -wal's
// committed pages stay and SQLite takes them in as usual, and a reader that
// has the sidecars open keeps working, so no lock is needed. A read-only
// sidecar of another user cannot be repaired by us: TStoreError (ReadOnly)
// naming it. Nothing is done when the file itself may not be written.
void RepairStaleSidecars(const std::filesystem::path& file);

}  // namespace clutchcast

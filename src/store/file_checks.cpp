/*
 * Tells what a path holds before SQLite is allowed near it, and turns the refusals into
 * TStoreError. InspectFile sorts the path into missing, ours or not ours from its first 100 bytes
 * and hands back the version found there. CheckVersion judges a version from that header or from
 * UserVersion, which asks an open connection instead. Both kinds of refusal name the file through
 * QuotedPath.
 */
#include "store/file_checks.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string_view>
#include <system_error>

#include "store/schema.h"
#include "store/sqlite_db.h"
#include "store/store_error.h"

namespace clutchcast {

std::string QuotedPath(const std::filesystem::path& file)
{
    std::string text(1, '"');
    text += file.string();
    text += '"';
    return text;
}

// A missing or empty file holds no collection yet. Anything else must be an
// SQLite file carrying our application id, read from its header by hand, so
// that SQLite never opens (and never rolls back a journal of) a file of
// someone else's.
TFileHeader InspectFile(const std::filesystem::path& file)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    // Tested before error, because a file that is not there can set error as well, and that case
    // is no failure.
    if (status.type() == std::filesystem::file_type::not_found) {
        return {TFileState::Missing};
    }
    if (error) {
        throw TStoreError(TStoreErrorKind::Io,
                          "cannot read the collection " + QuotedPath(file) + ": " + error.message());
    }
    // Turned away before the open below: opening a named pipe, for one, could block.
    if (status.type() != std::filesystem::file_type::regular) {
        return {TFileState::NotOurs};
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        // Saved at once, since building the message may change errno.
        const int why = errno;
        throw TStoreError(why == EACCES ? TStoreErrorKind::ReadOnly : TStoreErrorKind::Io,
                          "cannot read the collection " + QuotedPath(file) + ": " + std::strerror(why));
    }
    std::array<char, 100> header{};
    in.read(header.data(), header.size());
    const auto got = static_cast<std::size_t>(in.gcount());
    if (got == 0) {
        return {TFileState::Missing};
    }
    // The length is given because the closing NUL is the sixteenth byte of the mark; without it
    // the view would stop at 15.
    static constexpr std::string_view kMagic{"SQLite format 3\0", 16};
    if (got < header.size() || std::string_view(header.data(), kMagic.size()) != kMagic) {
        return {TFileState::NotOurs};
    }
    // Header numbers are stored high byte first: 00 00 01 02 gives 258. The cast to unsigned char
    // keeps bytes above 7F from being sign-extended over the rest.
    const auto bigEndian = [&header](std::size_t at) {
        std::uint32_t value = 0;
        for (std::size_t i = at; i < at + 4; ++i) {
            value = (value << 8U) | static_cast<unsigned char>(header.at(i));
        }
        return value;
    };
    if (bigEndian(68) != static_cast<std::uint32_t>(kApplicationId)) {
        return {TFileState::NotOurs};
    }
    // The stored version is signed: FF FF FF FF becomes -1, which CheckVersion refuses.
    return {TFileState::Ours, static_cast<int>(static_cast<std::int32_t>(bigEndian(60)))};
}

bool HasWriteAheadLog(const std::filesystem::path& file)
{
    std::error_code error;
    std::filesystem::path wal = file;
    wal += "-wal";
    // The link itself is looked at, so a dangling one counts as present, and so does a path whose
    // status cannot be read.
    return std::filesystem::symlink_status(wal, error).type() != std::filesystem::file_type::not_found;
}

bool CanWriteBeside(const std::filesystem::path& file)
{
    // A bare file name has an empty parent path, which access() would reject; it means the current
    // folder.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    return ::access(file.c_str(), W_OK) == 0 && ::access(folder.c_str(), W_OK) == 0;
}

void NotOurs(const std::filesystem::path& file)
{
    throw TStoreError(TStoreErrorKind::NotACollection,
                      QuotedPath(file) + " is not a Clutchcast collection; it was left as it was");
}

int UserVersion(sqlite::TDatabase& db)
{
    sqlite::TStatement& query = db.Query("PRAGMA user_version");
    query.Step();
    const std::int64_t version = query.Int(0);
    query.Reset();
    return static_cast<int>(std::clamp<std::int64_t>(version, INT_MIN, INT_MAX));
}

// Versions 1 to kSchemaVersion pass. Zero is SQLite's default for a version never set, and also
// what InspectFile gives for a missing file, so a caller must deal with Missing first.
void CheckVersion(const std::filesystem::path& file, int version)
{
    if (version > kSchemaVersion) {
        throw TStoreError(TStoreErrorKind::NewerVersion,
                          "the collection " + QuotedPath(file) + " was written by a newer Clutchcast (version " +
                              std::to_string(version) + "; this one reads up to " + std::to_string(kSchemaVersion) +
                              "); it was left as it was");
    }
    if (version < 1) {
        NotOurs(file);
    }
}

}  // namespace clutchcast

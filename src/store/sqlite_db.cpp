/*
 * Wraps a SQLite connection, its statements and its transactions, and turns failed result codes
 * into TStoreError. TDatabase keeps one TStatement per SQL text and lends it out through Query;
 * callers bind, step, read columns and reset. Most results pass through Check, and Fail picks the
 * message from the kind KindOfResult gives and the state of the folder. TTransaction resets the
 * connection's statements before it commits or rolls back. Statements refer back to their
 * connection, so neither they nor a transaction may outlive it.
 */
#include "store/sqlite_db.h"

#include <sqlite3.h>
#include <unistd.h>

#include <climits>

namespace clutchcast::sqlite {

namespace {

// A bare file name has no parent path and lies in the current folder.
bool FolderIsWritable(const std::filesystem::path& file)
{
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    return ::access(folder.c_str(), W_OK) == 0;
}

// Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) on
// "\"" + text, a replace at the front of a temporary.
std::string Quoted(const std::filesystem::path& file)
{
    std::string text(1, '"');
    text += file.string();
    text += '"';
    return text;
}

// A "file:" URI for the path: every byte but the unreserved ones and the
// slash is escaped, so that no '?' or '#' of a name reads as a parameter.
std::string FileUri(const std::filesystem::path& file)
{
    // A file named "a b?.db" becomes "file:a%20b%3F.db". The cast to unsigned comes first because
    // a plain char may be negative for bytes above 0x7F, which would spoil the shifts into kHex.
    static constexpr std::string_view kHex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char c : file.string()) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                           (byte >= '0' && byte <= '9') || byte == '/' || byte == '-' || byte == '_' || byte == '.' ||
                           byte == '~';
        if (plain) {
            uri += c;
        } else {
            uri += '%';
            uri += kHex[byte >> 4U];
            uri += kHex[byte & 0xFU];
        }
    }
    return uri;
}

}  // namespace

// The low byte is the primary code and the higher bits only refine it: SQLITE_BUSY_SNAPSHOT, 517,
// masks to 5, SQLITE_BUSY.
TStoreErrorKind KindOfResult(int result)
{
    switch (result & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return TStoreErrorKind::Locked;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return TStoreErrorKind::ReadOnly;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return TStoreErrorKind::NotACollection;
    case SQLITE_CONSTRAINT:
        return TStoreErrorKind::Refused;
    default:
        return TStoreErrorKind::Io;
    }
}

// --- TStatement ---

TStatement::TStatement(TDatabase& db, std::string_view sql) : db_(db)
{
    if (sql.size() > static_cast<std::size_t>(INT_MAX)) {
        db_.Fail(SQLITE_TOOBIG);
    }
    db_.Check(sqlite3_prepare_v3(db_.Handle(), sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                 &statement_, nullptr));
}

TStatement::~TStatement()
{
    sqlite3_finalize(statement_);
}

TStatement& TStatement::Bind(int index, std::int64_t value)
{
    db_.Check(sqlite3_bind_int64(statement_, index, value));
    return *this;
}

// SQLITE_TRANSIENT makes SQLite copy the text at once, so a temporary string may be passed.
TStatement& TStatement::Bind(int index, std::string_view text)
{
    if (text.size() > static_cast<std::size_t>(INT_MAX)) {
        db_.Fail(SQLITE_TOOBIG);
    }
    // Empty text is bound as text, never as NULL: a data pointer of nullptr
    // would make it NULL.
    db_.Check(sqlite3_bind_text(statement_, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                                SQLITE_TRANSIENT));
    return *this;
}

TStatement& TStatement::Bind(int index, std::optional<std::int64_t> value)
{
    return value ? Bind(index, *value) : BindNull(index);
}

TStatement& TStatement::Bind(int index, const std::optional<std::string>& text)
{
    return text ? Bind(index, std::string_view(*text)) : BindNull(index);
}

TStatement& TStatement::BindNull(int index)
{
    db_.Check(sqlite3_bind_null(statement_, index));
    return *this;
}

// Stop at the first false: SQLite would start the statement over on a further step. A failed
// statement is reset before the throw so that it does not stay active.
bool TStatement::Step()
{
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) {
        return true;
    }
    if (result == SQLITE_DONE) {
        return false;
    }
    sqlite3_reset(statement_);
    db_.Fail(result);
}

void TStatement::Run()
{
    while (Step()) {
    }
}

// sqlite3_reset alone keeps the old parameters, hence the second call. Its result is ignored
// because it only repeats the error of the last step, which Step has already thrown.
void TStatement::Reset()
{
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

bool TStatement::IsNull(int column) const
{
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

// NULL reads as 0 here; use OptionalInt where the two must differ.
std::int64_t TStatement::Int(int column) const
{
    return sqlite3_column_int64(statement_, column);
}

std::optional<std::int64_t> TStatement::OptionalInt(int column) const
{
    if (IsNull(column)) {
        return std::nullopt;
    }
    return Int(column);
}

// The bytes are counted after sqlite3_column_text, so the length is that of the UTF-8 form. The
// text is copied out because SQLite's pointer dies with the next step or reset. NULL gives an
// empty string.
std::string TStatement::Text(int column) const
{
    const unsigned char* text = sqlite3_column_text(statement_, column);
    if (text == nullptr) {
        return {};
    }
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): SQLite hands out UTF-8 as unsigned bytes
    return {reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))};
}

// --- TDatabase ---

TDatabase::TDatabase(const std::filesystem::path& file, TMode mode, const std::filesystem::path& shownAs)
    : file_(shownAs.empty() ? file : shownAs)
{
    int flags = SQLITE_OPEN_NOMUTEX;
    std::string name = file.string();
    switch (mode) {
    case TMode::ReadOnly:
        flags |= SQLITE_OPEN_READONLY;
        break;
    case TMode::Immutable:
        // Without SQLITE_OPEN_URI the name would be taken as a plain path, and immutable=1 would
        // not be read as a parameter.
        flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        name = FileUri(file) + "?immutable=1";
        break;
    case TMode::ReadWrite:
        flags |= SQLITE_OPEN_READWRITE;
        break;
    case TMode::Create:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    case TMode::Memory:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MEMORY;
        name = ":memory:";
        break;
    }
    const int result = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
    if (result != SQLITE_OK) {
        const int code = db_ != nullptr ? sqlite3_extended_errcode(db_) : result;
        Fail(code);
    }
    // Fail compares a result with the extended error code, so later calls must return extended
    // codes too.
    sqlite3_extended_result_codes(db_, 1);
}

TDatabase::~TDatabase()
{
    // Statements are finalized first; sqlite3_close_v2 would otherwise keep the connection alive
    // until the last one is gone.
    statements_.clear();
    sqlite3_close_v2(db_);
}

void TDatabase::Exec(std::string_view sql)
{
    const std::string text(sql);
    Check(sqlite3_exec(db_, text.c_str(), nullptr, nullptr, nullptr));
}

// The same text always gives the same statement, so asking for it again ends any reading still
// going on with it. The reference stays valid as the map grows, since the map holds pointers.
TStatement& TDatabase::Query(std::string_view sql)
{
    auto found = statements_.find(std::string(sql));
    if (found == statements_.end()) {
        found = statements_.emplace(std::string(sql), std::make_unique<TStatement>(*this, sql)).first;
    }
    found->second->Reset();
    return *found->second;
}

void TDatabase::ResetStatements()
{
    for (auto& [sql, statement] : statements_) {
        statement->Reset();
    }
}

void TDatabase::CopyInto(TDatabase& target)
{
    sqlite3_backup* backup = sqlite3_backup_init(target.db_, "main", db_, "main");
    if (backup == nullptr) {
        target.Fail(sqlite3_extended_errcode(target.db_));
    }
    // -1 copies all pages in one call. The finish must follow even a failed step, as it frees the
    // backup, but it does not report a step that ended busy or locked; so the step's own result is
    // checked unless it was SQLITE_DONE.
    const int stepped = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    Check(stepped == SQLITE_DONE ? finished : stepped);
}

bool TDatabase::IsReadOnly() const
{
    return sqlite3_db_readonly(db_, "main") == 1;
}

void TDatabase::SetBusyTimeout(int milliseconds)
{
    Check(sqlite3_busy_timeout(db_, milliseconds));
}

// Inserts into WITHOUT ROWID tables do not change this, but one into any other table does, so read
// an id before inserting further such rows.
std::int64_t TDatabase::LastInsertId() const
{
    return sqlite3_last_insert_rowid(db_);
}

void TDatabase::Check(int result) const
{
    if (result != SQLITE_OK && result != SQLITE_ROW && result != SQLITE_DONE) {
        Fail(result);
    }
}

void TDatabase::Fail(int result) const
{
    const TStoreErrorKind kind = KindOfResult(result);
    const std::string file = Quoted(file_);
    switch (kind) {
    case TStoreErrorKind::Locked:
        throw TStoreError(kind, "the collection " + file + " is in use by another program; try again later");
    case TStoreErrorKind::NotACollection:
        throw TStoreError(kind, file + " is not a Clutchcast collection or is damaged; it was left as it was");
    default:
        break;
    }
    // A folder that refuses new files shows as "unable to open" when SQLite
    // makes its journal there.
    if (kind == TStoreErrorKind::ReadOnly || (result & 0xff) == SQLITE_CANTOPEN) {
        if (!FolderIsWritable(file_)) {
            throw TStoreError(TStoreErrorKind::ReadOnly,
                              "the collection " + file + " cannot be changed: its folder is read-only");
        }
        if (kind == TStoreErrorKind::ReadOnly) {
            throw TStoreError(kind, "the collection " + file + " cannot be changed: the file is read-only");
        }
    }
    // sqlite3_errmsg describes the connection's latest error, so it is used only if that is this
    // result. A SQLITE_TOOBIG raised by our own length checks, for one, gets the general text.
    const char* detail =
        db_ != nullptr && sqlite3_extended_errcode(db_) == result ? sqlite3_errmsg(db_) : sqlite3_errstr(result);
    throw TStoreError(kind, "the collection " + file + " could not be used: " + detail);
}

// --- TTransaction ---

TTransaction::TTransaction(TDatabase& db, TKind kind) : db_(db)
{
    // A plain BEGIN takes no snapshot yet; the state a read transaction sees is fixed at its first
    // read.
    db_.Exec(kind == TKind::Write ? "BEGIN IMMEDIATE" : "BEGIN");
}

TTransaction::~TTransaction()
{
    // The raw call is used because Exec could throw, and a throw out of a destructor ends the
    // program.
    if (open_) {
        db_.ResetStatements();
        // Fails only when SQLite already rolled back on its own (a full disk,
        // an I/O error); either way nothing of the command is kept.
        sqlite3_exec(db_.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

void TTransaction::Commit()
{
    // No statement outlives its transaction.
    db_.ResetStatements();
    db_.Exec("COMMIT");
    // Reached only when COMMIT succeeded; after a failed one the destructor still rolls back.
    open_ = false;
}

}  // namespace clutchcast::sqlite

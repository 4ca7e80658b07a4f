#pragma once
// A thin RAII layer over SQLite's C API: a connection, its prepared
// statements and an immediate transaction. Every value reaches SQL through a
// bound parameter; Exec is for fixed text only. A failure becomes a
// TStoreError whose kind follows SQLite's result code.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "store/store_error.h"

struct sqlite3;
struct sqlite3_stmt;

namespace clutchcast::sqlite {

// The kind of store error a SQLite result code stands for.
[[nodiscard]] TStoreErrorKind KindOfResult(int result);

class TDatabase;

// A prepared statement, kept by its connection and reset before each use.
class TStatement {
public:
    TStatement(TDatabase& db, std::string_view sql);
    ~TStatement();
    TStatement(const TStatement&) = delete;
    TStatement& operator=(const TStatement&) = delete;
    TStatement(TStatement&&) = delete;
    TStatement& operator=(TStatement&&) = delete;

    // Parameters count from 1, as in SQL's ?1.
    TStatement& Bind(int index, std::int64_t value);
    TStatement& Bind(int index, std::string_view text);
    TStatement& Bind(int index, std::optional<std::int64_t> value);
    TStatement& Bind(int index, const std::optional<std::string>& text);
    TStatement& BindNull(int index);

    // One more row: true while there is one.
    bool Step();
    // Runs a statement that returns no rows.
    void Run();
    // Ready for new parameters.
    void Reset();

    // Columns count from 0.
    [[nodiscard]] bool IsNull(int column) const;
    [[nodiscard]] std::int64_t Int(int column) const;
    [[nodiscard]] std::optional<std::int64_t> OptionalInt(int column) const;
    [[nodiscard]] std::string Text(int column) const;

private:
    TDatabase& db_;
    sqlite3_stmt* statement_ = nullptr;
};

class TDatabase {
public:
    // Immutable reads a file that nobody can be writing (it is not writable
    // and has no -wal): no locks and no -wal or -shm made beside it. Memory
    // is a private database in memory, named in messages as file.
    enum class TMode { ReadOnly, Immutable, ReadWrite, Create, Memory };
    // Messages name the file as shownAs when given: a collection being made
    // at a temporary name is named as the file it becomes.
    TDatabase(const std::filesystem::path& file, TMode mode, const std::filesystem::path& shownAs = {});
    ~TDatabase();
    TDatabase(const TDatabase&) = delete;
    TDatabase& operator=(const TDatabase&) = delete;
    TDatabase(TDatabase&&) = delete;
    TDatabase& operator=(TDatabase&&) = delete;

    // Runs fixed SQL text (no outside values), possibly several statements.
    void Exec(std::string_view sql);
    // The connection's statement for this SQL text, reset and unbound.
    TStatement& Query(std::string_view sql);
    // Ends every statement's step: a statement left on a row holds its read
    // snapshot, and the connection would go on reading the file as it was.
    void ResetStatements();
    // Whether the file was opened without write access.
    [[nodiscard]] bool IsReadOnly() const;
    void SetBusyTimeout(int milliseconds);
    // Copies the whole database into target, replacing what it holds: an
    // older file we may not write is upgraded in such a copy to be read.
    void CopyInto(TDatabase& target);
    // The rowid of the last row this connection inserted.
    [[nodiscard]] std::int64_t LastInsertId() const;

    [[nodiscard]] const std::filesystem::path& File() const { return file_; }
    [[nodiscard]] sqlite3* Handle() const { return db_; }
    // Throws the store error for a result code other than OK, ROW and DONE.
    void Check(int result) const;
    [[noreturn]] void Fail(int result) const;

private:
    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, std::unique_ptr<TStatement>> statements_;
};

// A write begins IMMEDIATE: the write lock is taken at the start, so two
// writers wait for each other (up to the busy timeout) instead of failing
// half-way. A read sees one state of the file throughout. Rolled back unless
// committed.
class TTransaction {
public:
    enum class TKind { Read, Write };
    TTransaction(TDatabase& db, TKind kind);
    ~TTransaction();
    TTransaction(const TTransaction&) = delete;
    TTransaction& operator=(const TTransaction&) = delete;
    TTransaction(TTransaction&&) = delete;
    TTransaction& operator=(TTransaction&&) = delete;
    void Commit();

private:
    TDatabase& db_;
    bool open_ = true;
};

}  // namespace clutchcast::sqlite

#pragma once
// A thin owner of a SQLite connection and its prepared statements, turning SQLite's
// result codes into EngineErrors with Jet's numbers. It also keeps what compiling on
// this file may reuse, and knows when that has to be forgotten.

#include <sqlite3.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "engine/base/EngineError.h"
#include "engine/storage/AttachedFiles.h"
#include "engine/storage/QueryCache.h"
#include "engine/value/Value.h"

namespace tavrix::engine {

// The EngineError for a failed SQLite call: constraint failures become Jet's key and
// required-field errors, a lock held elsewhere becomes "locked", and so on.
EngineError sqliteError(sqlite3* db, int resultCode, const std::string& source);

class Statement {
  public:
    Statement() = default;
    Statement(sqlite3* db, std::string_view sql, const std::string& source,
              bool persistent = false);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* handle() const { return stmt_; }
    // The component named in the errors this statement raises.
    void setSource(const std::string& source) { source_ = source; }
    explicit operator bool() const { return stmt_ != nullptr; }

    void bindText(int index, std::string_view text);
    void bindInt(int index, int64_t value);
    void bindDouble(int index, double value);
    void bindNull(int index);
    // Binds a value in the storage form of its Jet type.
    void bindValue(int index, const Value& value);

    // Steps once: true while there is a row; throws on failure.
    bool step();
    void reset();

    bool isNull(int column) const;
    int64_t columnInt(int column) const;
    double columnDouble(int column) const;
    std::string columnText(int column) const;

  private:
    sqlite3_stmt* stmt_ = nullptr;
    std::string source_;
};

class Connection;

// A prepared statement borrowed from its connection's pool for one run. It goes back,
// reset and unbound, when the lease ends, so a statement is never shared by two runs at
// once. A lease must not outlive its connection.
class StatementLease {
  public:
    StatementLease() = default;
    StatementLease(Connection& connection, std::string sql, Statement statement)
        : connection_(&connection), sql_(std::move(sql)), statement_(std::move(statement)) {}
    ~StatementLease() { giveBack(); }
    StatementLease(StatementLease&& other) noexcept;
    StatementLease& operator=(StatementLease&& other) noexcept;

    Statement* operator->() { return &statement_; }
    Statement& operator*() { return statement_; }
    explicit operator bool() const { return static_cast<bool>(statement_); }
    // Returns the statement to the pool now (letting go of its read lock); the lease is empty.
    void giveBack();

  private:
    Connection* connection_ = nullptr;
    std::string sql_;
    Statement statement_;
};

class Connection {
  public:
    // Opens with the flags given; throws the EngineError of the failure.
    Connection(const std::string& path, int flags, const std::string& source);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* handle() const { return db_; }
    // Runs SQL text without results (one or more statements).
    void exec(const std::string& sql, const std::string& source);
    // A prepared statement kept with the connection for the statements run again and again.
    // It is reset when the returned handle goes, so it never keeps a read lock open.
    class CachedStatement {
      public:
        explicit CachedStatement(Statement& statement) : statement_(statement) {}
        ~CachedStatement() { statement_.reset(); }
        CachedStatement(const CachedStatement&) = delete;
        CachedStatement& operator=(const CachedStatement&) = delete;
        Statement* operator->() const { return &statement_; }
        Statement& operator*() const { return statement_; }

      private:
        Statement& statement_;
    };
    CachedStatement cached(std::string_view sql, const std::string& source);

    // A statement for the SQL text, prepared earlier when an idle one is in the pool.
    StatementLease lease(const std::string& sql, const std::string& source);

    // A number that moves whenever the catalogue or the schema may have changed since it
    // was last read: a change noted on this connection, a rollback, or anything another
    // connection (in this process or another) committed to the file. Read it inside the
    // transaction whose view it is to describe.
    uint64_t changeGeneration(const std::string& source);
    // The change generation without taking a lock, when nothing was committed to the file
    // since changeGeneration last looked (the header's change counter moves with every
    // commit). One read of the header, where a lock costs several system calls; a commit
    // under way as it reads is seen by the next look, as if we had looked a moment earlier.
    // Without even that read while the write transaction of the last full look goes on: no
    // other connection can commit then, and our own changes move the generation themselves.
    // nullopt when a full look is needed.
    std::optional<uint64_t> generationIfUnchanged() const;
    // The change generation while the write transaction of the last full look goes on, with
    // no lock and no statement: the reads of the whole transaction already see one state of
    // the file. nullopt outside such a transaction.
    std::optional<uint64_t> generationInCheckedWriteTransaction() const;
    // Called by whatever changes the catalogue through this connection.
    void noteCatalogueChange() { ++generation_; }
    // Rolls back to the savepoint and releases it; what it undid may have been catalogue
    // changes, so reuse of earlier compiles ends. False (with SQLite's error) on failure.
    bool rollbackTo(const std::string& savepoint);

    // Makes the running statement fail with SQLITE_INTERRUPT; safe on any thread and in a
    // signal handler. From inside the progress handler, the handler's answer stops just the
    // statement it was called from: SQLite's own interrupt would also refuse every statement
    // started until none is left running, a recordset held open included.
    void interrupt() noexcept;
    // Called every kProgressSteps virtual machine steps of any statement; empty removes it.
    void setProgressHandler(std::function<void()> handler);

    // Compiles on this file that may be reused while changeGeneration stays the same.
    QueryCache& queryCache() { return queryCache_; }
    // The back-end files of its attached tables.
    AttachedFiles& attachedFiles() { return attachedFiles_; }

  private:
    friend class StatementLease;
    void returnToPool(std::string sql, Statement statement);

    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, Statement> cache_;
    // Idle leased statements, most recently returned first.
    std::list<std::pair<std::string, Statement>> pool_;
    // The change counter in the file's header as it is on disk now; nullopt when the file
    // does not keep one up to date (write-ahead logging) or it could not be read.
    std::optional<uint32_t> fileChangeCounter() const;

    std::function<void()> progressHandler_;
    std::atomic<bool> inProgressHandler_{false};
    std::atomic<bool> stopFromProgressHandler_{false};
    uint64_t generation_ = 0;
    int64_t seenDataVersion_ = -1;
    int64_t seenSchemaVersion_ = -1;
    // The counter as read under the lock of the last full check.
    std::optional<uint32_t> seenChangeCounter_;
    // Whether the last full check was made in a write transaction that has not ended since.
    bool checkedInWriteTransaction_ = false;
    QueryCache queryCache_;
    AttachedFiles attachedFiles_;
};

}  // namespace tavrix::engine

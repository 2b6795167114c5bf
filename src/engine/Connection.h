#pragma once
// A thin owner of a SQLite connection and its prepared statements, turning SQLite's
// result codes into EngineErrors with Jet's numbers.

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "EngineError.h"
#include "value/Value.h"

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

  private:
    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, Statement> cache_;
};

}  // namespace tavrix::engine

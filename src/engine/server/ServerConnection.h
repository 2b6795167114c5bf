#pragma once
// One libpq connection to a server, shared by every attached table on it within one SQLite
// connection, so that one server transaction covers them all. Opened at its first use.
//
// Rows stream one at a time (libpq's single-row mode), so a full scan never holds the table
// in memory. libpq runs one statement at a time on a connection: when another statement
// needs it while rows are still streaming (a join of two tables on one server, an UPDATE
// that reads the rows it changes), the rows still to come are read into memory first.

#include <libpq-fe.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/EngineError.h"
#include "engine/base/ErrorNumbers.h"

namespace tavrix::engine::server {

struct PgResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using PgResult = std::unique_ptr<PGresult, PgResultDeleter>;

// A statement's parameters in libpq's form: text, or binary for bytea; a null pointer is Null.
struct ServerParameters {
    std::vector<std::string> values;
    std::vector<bool> binary;
    std::vector<bool> null;
    // Adds a parameter and returns its placeholder ("$3").
    std::string add(std::string value, bool isBinary = false, bool isNull = false);
};

class ServerConnection;

// The rows of one SELECT, each a one-row PGresult.
class ServerRows {
  public:
    ~ServerRows();
    // The next row, or null at the end. Throws EngineError err::kServerCallFailed when the server
    // fails.
    PgResult next();

  private:
    friend class ServerConnection;
    explicit ServerRows(ServerConnection& connection) : connection_(connection) {}
    // Reads the rest off the connection: kept when another statement needs the connection,
    // dropped when nobody will read them.
    void readAll(bool keep);
    ServerConnection& connection_;
    std::deque<PgResult> buffered_;
    bool streaming_ = true;
};

class ServerConnection {
  public:
    // conninfo as serverConninfo gives it; nothing is opened yet.
    explicit ServerConnection(std::string conninfo);
    ~ServerConnection();
    ServerConnection(const ServerConnection&) = delete;
    ServerConnection& operator=(const ServerConnection&) = delete;

    // Runs a statement and returns its whole result (for statements with few rows).
    PgResult exec(const std::string& sql, const ServerParameters& parameters = {});
    // Runs COPY ... FROM STDIN with the rows nextRow writes (in COPY's text form, each ending
    // in a newline) until it returns false. An exception from nextRow ends the COPY unfinished
    // and passes on.
    void copyIn(const std::string& copySql, const std::function<bool(std::string& row)>& nextRow);
    // Starts a SELECT whose rows stream.
    std::unique_ptr<ServerRows> query(const std::string& sql, const ServerParameters& parameters);

    // The server transaction that follows SQLite's; savepoint n is SQLite's savepoint n.
    void begin();
    void savepoint(int n);
    void release(int n);
    void rollbackTo(int n);
    void commit();
    void rollback();

    long long rowsFetched() const { return rowsFetched_; }

  private:
    friend class ServerRows;
    PGconn* open();
    void send(const std::string& sql, const ServerParameters& parameters);
    void finishStreaming();
    EngineError callFailed(const char* message) const;

    std::string conninfo_;
    PGconn* conn_ = nullptr;
    // Statements with parameters, prepared on the server at their first run: an attached
    // table looked up row by row in a join sends the same statement each time.
    std::map<std::string, std::string> prepared_;
    ServerRows* streaming_ = nullptr;
    bool inTransaction_ = false;
    int savepoints_ = 0;  // open server savepoints: s0 .. s<savepoints_-1>
    long long rowsFetched_ = 0;
};

// Jet's 3151 for a server that cannot be reached; the host comes from the conninfo.
EngineError connectionFailed(const std::string& conninfo, const char* libpqMessage);

}  // namespace tavrix::engine::server

#include "engine/server/ServerConnection.h"

#include <utility>

#include "engine/base/ErrorNumbers.h"

namespace tavrix::engine::server {

namespace {

// Enough for every statement of a session's queries; later ones are sent unprepared.
constexpr size_t kMaxPrepared = 200;

std::string trimmed(const char* message) {
    std::string text = message ? message : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

std::string hostOf(const std::string& conninfo) {
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(conninfo.c_str(), &error);
    PQfreemem(error);
    std::string host, address;
    for (PQconninfoOption* o = options; o && o->keyword; ++o) {
        if (!o->val) continue;
        if (std::string_view(o->keyword) == "host") host = o->val;
        if (std::string_view(o->keyword) == "hostaddr") address = o->val;
    }
    PQconninfoFree(options);
    if (!host.empty()) return host;
    return address.empty() ? "localhost" : address;
}

}  // namespace

std::string ServerParameters::add(std::string value, bool isBinary, bool isNull) {
    values.push_back(std::move(value));
    binary.push_back(isBinary);
    null.push_back(isNull);
    // Appended piece by piece: GCC 12 warns wrongly (-Wrestrict) on a literal plus a temporary.
    std::string placeholder = "$";
    placeholder += std::to_string(values.size());
    return placeholder;
}

EngineError connectionFailed(const std::string& conninfo, const char* libpqMessage) {
    std::string description = "ODBC--connection to '" + hostOf(conninfo) + "' failed.";
    std::string detail = trimmed(libpqMessage);
    if (!detail.empty()) description += " " + detail;
    return EngineError(err::kServerConnectFailed, description, kSourceTableDef);
}

ServerRows::~ServerRows() {
    if (!streaming_) return;
    // Rows nobody reads (a query that stopped early) are not worth the wait: outside a
    // transaction the server is told to stop, which inside one would abort the transaction.
    if (!connection_.inTransaction_) {
        if (PGcancel* cancel = PQgetCancel(connection_.conn_)) {
            char error[256];
            PQcancel(cancel, error, sizeof error);
            PQfreeCancel(cancel);
        }
    }
    readAll(false);
}

void ServerRows::readAll(bool keep) {
    streaming_ = false;
    connection_.streaming_ = nullptr;
    PGconn* conn = connection_.conn_;
    PgResult failed;
    while (PGresult* r = PQgetResult(conn)) {
        PgResult result(r);
        ExecStatusType status = PQresultStatus(r);
        if (status == PGRES_SINGLE_TUPLE) {
            ++connection_.rowsFetched_;
            if (keep) buffered_.push_back(std::move(result));
        } else if (status != PGRES_TUPLES_OK && !failed) {
            failed = std::move(result);
        }
    }
    // A failure is kept as a row-less result at the end: next() raises it in turn.
    if (failed && keep) buffered_.push_back(std::move(failed));
}

PgResult ServerRows::next() {
    PgResult row;
    if (!buffered_.empty()) {
        row = std::move(buffered_.front());
        buffered_.pop_front();
    } else if (streaming_) {
        row.reset(PQgetResult(connection_.conn_));
        if (row && PQresultStatus(row.get()) == PGRES_SINGLE_TUPLE) ++connection_.rowsFetched_;
        if (row && PQresultStatus(row.get()) == PGRES_TUPLES_OK) row.reset();
        if (!row || PQresultStatus(row.get()) != PGRES_SINGLE_TUPLE) {
            // The end, or a failure: the rest of the results are read off the connection.
            PgResult last = std::move(row);
            readAll(true);
            row = std::move(last);
        }
    }
    if (row && PQresultStatus(row.get()) != PGRES_SINGLE_TUPLE)
        throw connection_.callFailed(PQresultErrorMessage(row.get()));
    return row;
}

ServerConnection::ServerConnection(std::string conninfo) : conninfo_(std::move(conninfo)) {}

ServerConnection::~ServerConnection() {
    if (streaming_) streaming_->streaming_ = false;
    if (conn_) PQfinish(conn_);
}

PGconn* ServerConnection::open() {
    if (conn_ && PQstatus(conn_) == CONNECTION_OK) return conn_;
    if (conn_) {
        // The connection broke; a transaction on it is gone with it.
        PQfinish(conn_);
        conn_ = nullptr;
        prepared_.clear();
        if (inTransaction_) {
            inTransaction_ = false;
            throw callFailed("the connection to the server was lost during the transaction");
        }
    }
    PGconn* conn = PQconnectdb(conninfo_.c_str());
    if (PQstatus(conn) != CONNECTION_OK) {
        EngineError error = connectionFailed(conninfo_, PQerrorMessage(conn));
        PQfinish(conn);
        throw error;
    }
    // The server's notices ("table does not exist, skipping") are not the program's output.
    PQsetNoticeProcessor(
        conn, [](void*, const char*) {}, nullptr);
    conn_ = conn;
    return conn_;
}

EngineError ServerConnection::callFailed(const char* message) const {
    std::string detail = trimmed(message);
    return EngineError(err::kServerCallFailed,
                       "ODBC--call failed." + (detail.empty() ? "" : " " + detail),
                       kSourceTableDef);
}

void ServerConnection::finishStreaming() {
    if (streaming_) streaming_->readAll(true);
}

void ServerConnection::send(const std::string& sql, const ServerParameters& parameters) {
    finishStreaming();
    PGconn* conn = open();
    size_t count = parameters.values.size();
    std::vector<const char*> values(count);
    std::vector<int> lengths(count), formats(count);
    for (size_t i = 0; i < count; ++i) {
        values[i] = parameters.null[i] ? nullptr : parameters.values[i].data();
        lengths[i] = static_cast<int>(parameters.values[i].size());
        formats[i] = parameters.binary[i] ? 1 : 0;
    }
    auto statement = prepared_.find(sql);
    if (statement == prepared_.end() && count > 0 && prepared_.size() < kMaxPrepared) {
        std::string name = "tavrix_" + std::to_string(prepared_.size() + 1);
        PgResult result(
            PQprepare(conn, name.c_str(), sql.c_str(), static_cast<int>(count), nullptr));
        if (PQresultStatus(result.get()) != PGRES_COMMAND_OK)
            throw callFailed(PQresultErrorMessage(result.get()));
        statement = prepared_.emplace(sql, name).first;
    }
    int sent = statement == prepared_.end()
                   ? PQsendQueryParams(conn, sql.c_str(), static_cast<int>(count), nullptr,
                                       values.data(), lengths.data(), formats.data(), 0)
                   : PQsendQueryPrepared(conn, statement->second.c_str(), static_cast<int>(count),
                                         values.data(), lengths.data(), formats.data(), 0);
    if (!sent) throw callFailed(PQerrorMessage(conn));
}

PgResult ServerConnection::exec(const std::string& sql, const ServerParameters& parameters) {
    send(sql, parameters);
    PgResult last;
    while (PGresult* r = PQgetResult(conn_)) last.reset(r);
    ExecStatusType status = last ? PQresultStatus(last.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw callFailed(last ? PQresultErrorMessage(last.get()) : PQerrorMessage(conn_));
    return last;
}

void ServerConnection::copyIn(const std::string& copySql,
                              const std::function<bool(std::string& row)>& nextRow) {
    // Rows go to the server in pieces of about this size.
    constexpr size_t kPiece = 1 << 16;
    send(copySql, {});
    PgResult started(PQgetResult(conn_));
    if (PQresultStatus(started.get()) != PGRES_COPY_IN) {
        const std::string message = PQresultErrorMessage(started.get());
        while (PGresult* r = PQgetResult(conn_)) PQclear(r);
        throw callFailed(message.c_str());
    }
    auto put = [&](const std::string& piece) {
        if (PQputCopyData(conn_, piece.data(), static_cast<int>(piece.size())) != 1)
            throw callFailed(PQerrorMessage(conn_));
    };
    std::string piece;
    try {
        while (nextRow(piece)) {
            if (piece.size() < kPiece) continue;
            put(piece);
            piece.clear();
        }
        if (!piece.empty()) put(piece);
    } catch (...) {
        // The server is told the COPY failed, so it keeps none of its rows.
        PQputCopyEnd(conn_, "the rows could not be read");
        while (PGresult* r = PQgetResult(conn_)) PQclear(r);
        throw;
    }
    if (PQputCopyEnd(conn_, nullptr) != 1) throw callFailed(PQerrorMessage(conn_));
    PgResult last;
    while (PGresult* r = PQgetResult(conn_)) last.reset(r);
    if (!last || PQresultStatus(last.get()) != PGRES_COMMAND_OK)
        throw callFailed(last ? PQresultErrorMessage(last.get()) : PQerrorMessage(conn_));
}

std::unique_ptr<ServerRows> ServerConnection::query(const std::string& sql,
                                                    const ServerParameters& parameters) {
    send(sql, parameters);
    PQsetSingleRowMode(conn_);
    std::unique_ptr<ServerRows> rows(new ServerRows(*this));
    streaming_ = rows.get();
    return rows;
}

void ServerConnection::begin() {
    if (inTransaction_) return;
    exec("BEGIN");
    inTransaction_ = true;
    savepoints_ = 0;
}

void ServerConnection::savepoint(int n) {
    if (!inTransaction_) return;
    for (; savepoints_ <= n; ++savepoints_) exec("SAVEPOINT s" + std::to_string(savepoints_));
}

void ServerConnection::release(int n) {
    if (!inTransaction_ || n >= savepoints_) return;
    exec("RELEASE SAVEPOINT s" + std::to_string(n));
    savepoints_ = n;
}

void ServerConnection::rollbackTo(int n) {
    if (!inTransaction_) return;
    if (n < 0) {
        // SQLite rolls back to a savepoint older than this table's part in the transaction
        // (the workspace's outermost one): all the server did is undone, and the transaction
        // goes on.
        exec("ROLLBACK");
        exec("BEGIN");
        savepoints_ = 0;
        return;
    }
    if (n >= savepoints_) return;
    exec("ROLLBACK TO SAVEPOINT s" + std::to_string(n));
    savepoints_ = n + 1;
}

void ServerConnection::commit() {
    if (!inTransaction_) return;
    // Whatever COMMIT answers, the server transaction is over: committed, or rolled back.
    inTransaction_ = false;
    PgResult result = exec("COMMIT");
    // A transaction that failed earlier answers COMMIT with ROLLBACK, and no error.
    if (std::string_view(PQcmdStatus(result.get())) == "ROLLBACK")
        throw callFailed("the server rolled the transaction back");
}

void ServerConnection::rollback() {
    if (!inTransaction_) return;
    inTransaction_ = false;
    if (conn_ && PQstatus(conn_) == CONNECTION_OK) exec("ROLLBACK");
}

}  // namespace tavrix::engine::server

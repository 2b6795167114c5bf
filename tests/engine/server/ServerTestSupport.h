#pragma once
// The fixture of the server tests: the private test server (scripts/test-server.sh, started
// by CTest before these tests) and a SQLite connection with the engine's functions and the
// server module. A test that finds no server fails: it never skips.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/api/Engine.h"
#include "engine/compile/Compiler.h"
#include "engine/server/ServerConnection.h"
#include "engine/server/ServerTables.h"

namespace tavrix::engine::server::testing {

using engine::testing::expectEngineError;

// The test server's libpq connection string, from the file CTest names; empty when the
// server did not start.
inline std::string testServerConninfo() {
    const char* file = std::getenv("TAVRIX_TEST_SERVER_CONNINFO_FILE");
    std::string conninfo;
    if (file) std::getline(std::ifstream(file), conninfo);
    return conninfo;
}

class ServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        conninfo = testServerConninfo();
        ASSERT_FALSE(conninfo.empty())
            << "the test server did not start: no connection string in the file "
               "TAVRIX_TEST_SERVER_CONNINFO_FILE names (scripts/test-server.sh start DIR)";
        connect = "ODBC;" + conninfo;
        server.emplace(serverConninfo(connect));
        ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
        sql::registerJetSqlFunctions(db);
        registerServerModule(db);
    }
    void TearDown() override { sqlite3_close(db); }

    // Runs SQL on the server directly, statement by statement (no ';' inside one).
    void onServer(const std::string& sql) {
        for (size_t start = 0, end; start < sql.size(); start = end + 1) {
            end = std::min(sql.find(';', start), sql.size());
            server->exec(sql.substr(start, end - start));
        }
    }
    std::string serverValue(const std::string& sql) {
        PgResult result = server->exec(sql);
        return PQntuples(result.get()) ? PQgetvalue(result.get(), 0, 0) : "(no row)";
    }

    // A server table made afresh, attached under the same name with the fields it maps to.
    void attachNew(const std::string& name, const std::string& columnsSql) {
        onServer("DROP TABLE IF EXISTS " + name + "; CREATE TABLE " + name + " (" + columnsSql +
                 ")");
        attachServerTable(db, name, connect, name, describeServerTable(connect, name).columns);
    }

    // Runs SQL on the SQLite connection; the EngineError its failure carries, if any.
    std::optional<EngineError> run(const std::string& sql) {
        char* message = nullptr;
        int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
        std::string text = message ? message : "";
        sqlite3_free(message);
        if (rc == SQLITE_OK) return std::nullopt;
        if (auto jet = sql::jetErrorFromSqliteMessage(text)) return jet;
        return EngineError(0, text, "");
    }
    void ok(const std::string& sql) {
        auto error = run(sql);
        EXPECT_FALSE(error) << sql << ": " << error->number() << " " << error->description();
    }

    // The rows of a query, each value as SQLite's text ("NULL" for Null), with ?1, ?2 ...
    // bound to the numbers given.
    std::vector<std::string> rows(const std::string& sql,
                                  const std::vector<long long>& numbers = {}) {
        sqlite3_stmt* statement = nullptr;
        std::vector<std::string> out;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sqlite3_errmsg(db);
            return out;
        }
        for (size_t i = 0; i < numbers.size(); ++i)
            sqlite3_bind_int64(statement, static_cast<int>(i + 1), numbers[i]);
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            std::string row;
            for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                if (c) row += "|";
                auto* text = sqlite3_column_text(statement, c);
                row += text ? reinterpret_cast<const char*>(text) : "NULL";
            }
            out.push_back(row);
        }
        if (rc != SQLITE_DONE) ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
        sqlite3_finalize(statement);
        return out;
    }

    // The records of an engine recordset, each as its values' texts joined by '|'.
    static std::vector<std::string> records(Recordset& recordset) {
        std::vector<std::string> out;
        for (; !recordset.Eof(); recordset.MoveNext()) {
            std::string row;
            for (const Field& field : recordset.Fields().items()) {
                if (!row.empty()) row += '|';
                row += valueToText(field.Value());
            }
            out.push_back(row);
        }
        return out;
    }

    std::string conninfo, connect;
    std::optional<ServerConnection> server;
    sqlite3* db = nullptr;
};

}  // namespace tavrix::engine::server::testing

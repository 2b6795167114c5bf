// Attached server tables, on a 1,000,000-row PostgreSQL table with an indexed column:
//   100 rows by the indexed column through the attached table (SQLite with the engine's
//   functions and the server module), against the same query sent straight through libpq;
//   a join of a local table with the attached one, against the same join with both local;
//   a grouped count over a join of two server tables, compiled from Jet SQL and so sent to
//   the server whole, against the same statement sent straight through libpq.
// Starts its own server (scripts/test-server.sh) unless TAVRIX_BENCH_SERVER_CONNINFO names
// one. The ratios are of real times: the server's work is another process's.

#include <libpq-fe.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "EngineBenchSupport.h"
#include "engine/server/ServerConnection.h"
#include "engine/server/ServerTables.h"

namespace {

using namespace tavrix::engine;

constexpr int kRows = 1000000;
constexpr int kCodes = 10000;  // 100 rows for each code
constexpr int kPicks = 1000;   // the local table's rows in the join
constexpr int kGroups = 100;   // of codes, in the server's second table

// Jet SQL over the two server tables, and the statement libpq sends for it.
constexpr const char* kGroupedJet =
    "SELECT c.grp, Count(*) AS n, Sum(r.id) AS total FROM bench_codes AS c INNER JOIN "
    "bench_rows AS r ON c.code = r.code WHERE c.grp < 5 GROUP BY c.grp ORDER BY c.grp";
constexpr const char* kGroupedDirect =
    "SELECT c.grp, count(*), sum(r.id) FROM bench_codes c JOIN bench_rows r ON c.code = r.code "
    "WHERE c.grp < 5 GROUP BY c.grp ORDER BY c.grp";

// The two server tables as the compiler sees them; `whole` false hides their server, so the
// statement reads them table by table as before statements went whole.
class ServerCatalogue : public sql::CatalogueView {
  public:
    ServerCatalogue(const std::string& connect, bool whole) : connect_(connect), whole_(whole) {}
    std::optional<sql::TableShape> findTable(std::string_view name) const override {
        for (const char* table : {"bench_rows", "bench_codes"}) {
            if (name != table) continue;
            sql::TableShape shape = server::describeServerTable(connect_, table);
            shape.name = table;
            shape.schema = "temp";
            shape.sourceTable = table;
            if (whole_) {
                shape.server = server::serverConninfo(connect_);
                shape.serverSource = table;
            }
            return shape;
        }
        return std::nullopt;
    }
    std::optional<std::string> findQuerySql(std::string_view, std::string*) const override {
        return std::nullopt;
    }

  private:
    std::string connect_;
    bool whole_;
};

std::string startServer(const std::string& dir) {
    std::string command = "bash " TAVRIX_TEST_SERVER_SCRIPT " start " + dir;
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "the benchmark server did not start\n");
        std::exit(1);
    }
    std::string conninfo;
    std::getline(std::ifstream(dir + "/conninfo"), conninfo);
    return conninfo;
}

struct Fixture {
    std::string serverDir;
    std::string conninfo;
    PGconn* direct = nullptr;
    sqlite3* db = nullptr;
    sqlite3_stmt* byCode = nullptr;
    std::string grouped, groupedByTables;  // the compiled Jet SQL, sent whole and not

    Fixture() {
        const char* given = std::getenv("TAVRIX_BENCH_SERVER_CONNINFO");
        if (given) {
            conninfo = given;
        } else {
            serverDir = "/tmp/tavrix-server-bench-" + std::to_string(getpid());
            conninfo = startServer(serverDir);
        }
        std::string connect = "ODBC;" + conninfo;
        {
            server::ServerConnection filler(server::serverConninfo(connect));
            filler.exec("DROP TABLE IF EXISTS bench_rows");
            filler.exec(
                "CREATE TABLE bench_rows (id int4 PRIMARY KEY, code int4, label varchar(40), "
                "amount float8)");
            filler.exec("INSERT INTO bench_rows SELECT i, i % " + std::to_string(kCodes) +
                        ", 'Row ' || i, i * 0.5 FROM generate_series(1, " + std::to_string(kRows) +
                        ") i");
            filler.exec("CREATE INDEX bench_rows_code ON bench_rows (code)");
            filler.exec("ANALYZE bench_rows");
            filler.exec("DROP TABLE IF EXISTS bench_codes");
            filler.exec("CREATE TABLE bench_codes (code int4 PRIMARY KEY, grp int4)");
            filler.exec("INSERT INTO bench_codes SELECT i, i % " + std::to_string(kGroups) +
                        " FROM generate_series(0, " + std::to_string(kCodes - 1) + ") i");
            filler.exec("ANALYZE bench_codes");
        }
        direct = PQconnectdb(conninfo.c_str());
        sqlite3_open(":memory:", &db);
        sql::registerJetSqlFunctions(db);
        server::registerServerModule(db);
        for (const char* table : {"bench_rows", "bench_codes"})
            server::attachServerTable(db, table, connect, table,
                                      server::describeServerTable(connect, table).columns);
        grouped = sql::compile(kGroupedJet, ServerCatalogue(connect, true)).statements.at(0);
        groupedByTables =
            sql::compile(kGroupedJet, ServerCatalogue(connect, false)).statements.at(0);
        // The local copy (read through the attached table: a full scan streamed) and the
        // local table the joins start from.
        sqlite3_exec(db,
                     "CREATE TABLE local_rows (id INTEGER PRIMARY KEY, code INTEGER, label TEXT "
                     "COLLATE JETTEXT, amount REAL);"
                     "INSERT INTO local_rows SELECT * FROM bench_rows;"
                     "CREATE TABLE picks (id INTEGER PRIMARY KEY, row_id INTEGER);",
                     nullptr, nullptr, nullptr);
        sqlite3_exec(
            db,
            ("WITH RECURSIVE n(value) AS (SELECT 1 UNION ALL SELECT value + 1 FROM n "
             "WHERE value < " +
             std::to_string(kPicks) + ") INSERT INTO picks SELECT value, (value * 7919) % " +
             std::to_string(kRows) + " + 1 FROM n")
                .c_str(),
            nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db,
                           "SELECT s0.\"id\", s0.\"code\", s0.\"label\", s0.\"amount\" FROM "
                           "\"bench_rows\" AS s0 WHERE s0.\"code\" = ?1",
                           -1, &byCode, nullptr);
    }
    ~Fixture() {
        sqlite3_finalize(byCode);
        sqlite3_close(db);
        PQfinish(direct);
        if (!serverDir.empty())
            std::system(("bash " TAVRIX_TEST_SERVER_SCRIPT " stop " + serverDir).c_str());
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// The rows of one code through the attached table, every column read. The statement is
// prepared once and reset, as the engine's statement pool keeps it.
void selectAttached(sqlite3_stmt* statement, int code) {
    sqlite3_reset(statement);
    sqlite3_bind_int(statement, 1, code);
    while (sqlite3_step(statement) == SQLITE_ROW)
        for (int i = 0; i < 4; ++i) benchmark::DoNotOptimize(sqlite3_column_text(statement, i));
}

void selectDirect(PGconn* conn, int code) {
    std::string value = std::to_string(code);
    const char* values[] = {value.c_str()};
    PGresult* result =
        PQexecParams(conn, "SELECT id, code, label, amount FROM bench_rows WHERE code = $1::int8",
                     1, nullptr, values, nullptr, nullptr, 0);
    for (int row = 0; row < PQntuples(result); ++row)
        for (int i = 0; i < 4; ++i) benchmark::DoNotOptimize(PQgetvalue(result, row, i));
    PQclear(result);
}

void BM_byIndexAttached(benchmark::State& state) {
    sqlite3_stmt* statement = fixture().byCode;
    int code = 0;
    for (auto _ : state) selectAttached(statement, code++ % kCodes);
}

void BM_byIndexDirect(benchmark::State& state) {
    PGconn* conn = fixture().direct;
    int code = 0;
    for (auto _ : state) selectDirect(conn, code++ % kCodes);
}

void join(benchmark::State& state, const char* table) {
    std::string sql = "SELECT p.id, r.label, r.amount FROM picks AS p JOIN \"" +
                      std::string(table) + "\" AS r ON r.id = p.row_id";
    sqlite3* db = fixture().db;
    for (auto _ : state) tavrix::bench::runRawQuery(db, sql.c_str());
}

void groupedDirect(benchmark::State& state) {
    PGconn* conn = fixture().direct;
    for (auto _ : state) {
        PGresult* result = PQexec(conn, kGroupedDirect);
        for (int row = 0; row < PQntuples(result); ++row)
            for (int i = 0; i < 3; ++i) benchmark::DoNotOptimize(PQgetvalue(result, row, i));
        PQclear(result);
    }
}

long long rowsFetchedBy(const std::string& sql) {
    long long before = server::serverRowsFetched(fixture().db);
    tavrix::bench::runRawQuery(fixture().db, sql.c_str());
    return server::serverRowsFetched(fixture().db) - before;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("100 rows by index/engine", BM_byIndexAttached)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("100 rows by index/baseline", BM_byIndexDirect)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("join local with attached/engine", [](benchmark::State& s) {
        join(s, "bench_rows");
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("join local with attached/baseline", [](benchmark::State& s) {
        join(s, "local_rows");
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("grouped count of two server tables/engine", [](benchmark::State&
                                                                                     s) {
        for (auto _ : s) tavrix::bench::runRawQuery(fixture().db, fixture().grouped.c_str());
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("grouped count of two server tables/baseline", groupedDirect)
        ->Unit(benchmark::kMillisecond);
    int result = tavrix::bench::runWithRatios(argc, argv);
    long long before = server::serverRowsFetched(fixture().db);
    selectAttached(fixture().byCode, 42);
    std::printf("\nrows fetched from the server for 100 rows by index: %lld\n",
                server::serverRowsFetched(fixture().db) - before);
    before = server::serverRowsFetched(fixture().db);
    tavrix::bench::runRawQuery(fixture().db,
                               "SELECT p.id, r.label FROM picks AS p JOIN bench_rows AS r "
                               "ON r.id = p.row_id");
    std::printf("rows fetched from the server for the join of %d local rows: %lld\n", kPicks,
                server::serverRowsFetched(fixture().db) - before);
    std::printf(
        "rows fetched from the server for the grouped count of two server tables: %lld sent "
        "whole (its result: 5 rows), %lld read table by table\n",
        rowsFetchedBy(fixture().grouped), rowsFetchedBy(fixture().groupedByTables));
    return result;
}

// Enumerating 1,000 QueryDefs and reading each one's Parameters.Count, Type and dates,
// against reading the same rows of the catalogue table directly: again and again on one open
// database, and on a database just opened. The catalogue keeps each saved query's parameters,
// so neither compiles a query.

#include "EngineBenchSupport.h"
#include "engine/api/Engine.h"

namespace {

using namespace tavrix::engine;
using tavrix::bench::ScratchFolder;

// Built once and shared by the four benchmarks: one table and 1000 QueryDefs, each with a distinct
// parameter name, so the catalogue holds 1000 different saved queries.
struct Fixture {
    Fixture() {
        path = folder.file("catalogue.mdb");
        auto db = engine.Workspaces(0).CreateDatabase(path);
        db->Execute("CREATE TABLE orders (id LONG, customer TEXT(50), placed DATETIME)");
        // The 1000 CreateQueryDef calls run inside one transaction on workspace 0 and are
        // committed together below.
        engine.Workspaces(0).BeginTrans();
        for (int i = 0; i < 1000; ++i) {
            std::string n = std::to_string(i);
            db->CreateQueryDef("query " + n, "PARAMETERS [From " + n +
                                                 "] DateTime; SELECT id, customer FROM orders "
                                                 "WHERE placed >= [From " +
                                                 n + "] AND customer = [Who]");
        }
        engine.Workspaces(0).CommitTrans();
        // The raw connection is opened read-only after CommitTrans, so the file it reads already
        // holds every saved query; the destructor closes it.
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    }
    ~Fixture() { sqlite3_close(raw); }

    ScratchFolder folder;
    std::string path;
    DBEngine engine;
    sqlite3* raw = nullptr;
};

// A function-local static: the first call builds the fixture, and each benchmark calls it before
// its timed loop, so creating the file is never timed.
Fixture& fixture() {
    static Fixture instance;
    return instance;
}

// The baseline reads the catalogue rows the engine enumeration reads (name, SQL, type, both
// dates), sorted by name without case.
constexpr const char* kCatalogueRows =
    "SELECT name, sql, type, created, updated FROM TavrixSysQueries ORDER BY name COLLATE NOCASE";

void enumerate(Database& db) {
    QueryDefCollection& queries = db.QueryDefs();
    queries.Refresh();  // read from the file each time, as on opening
    int64_t sum = 0;
    for (int i = 0; i < queries.Count(); ++i) {
        QueryDef& query = queries.Item(i);
        sum += query.Parameters().Count() + static_cast<int>(query.Type());
        benchmark::DoNotOptimize(query.DateCreated());
        benchmark::DoNotOptimize(query.LastUpdated());
    }
    benchmark::DoNotOptimize(sum);
}

// The database is opened once, outside the loop; each iteration only refreshes and walks the
// QueryDefs collection.
void engineEnumeration(benchmark::State& state) {
    Fixture& f = fixture();
    auto db = f.engine.Workspaces(0).OpenDatabase(f.path);
    for (auto _ : state) enumerate(*db);
}

void baselineRows(benchmark::State& state) {
    sqlite3* raw = fixture().raw;
    for (auto _ : state) tavrix::bench::runRawQuery(raw, kCatalogueRows);
}

// A new DBEngine and open per iteration, so the time includes opening; the returned database lives
// only to the end of the statement.
void engineEnumerationJustOpened(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        DBEngine engine;
        enumerate(*engine.Workspaces(0).OpenDatabase(f.path));
    }
}

// Opens, queries and closes a fresh read-only connection each iteration, matching the engine's
// open-per-iteration case.
void baselineRowsJustOpened(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        sqlite3* raw = nullptr;
        sqlite3_open_v2(f.path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
        tavrix::bench::runRawQuery(raw, kCatalogueRows);
        sqlite3_close(raw);
    }
}

// The names end in /engine and /baseline so the ratio reporter pairs them by the text before the
// last slash, printing e.g. "1000 QueryDefs, just opened" once.
BENCHMARK(engineEnumeration)->Name("1000 QueryDefs/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(baselineRows)->Name("1000 QueryDefs/baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(engineEnumerationJustOpened)
    ->Name("1000 QueryDefs, just opened/engine")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(baselineRowsJustOpened)
    ->Name("1000 QueryDefs, just opened/baseline")
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return tavrix::bench::runWithRatios(argc, argv); }

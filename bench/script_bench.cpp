// A 20,000-statement INSERT script run as `tavrix-sql FILE --transaction` runs it (split into
// statements, each compiled and run through the engine, all in one transaction), against the
// same rows inserted by hand-written SQLite in one transaction: as a script of SQLite INSERT
// statements, each parsed and prepared as the sqlite3 shell runs a script, and as one prepared
// statement bound 20,000 times, the fastest way SQLite has.

#include <sqlite3.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>

#include "RatioReporter.h"
#include "ScriptCommand.h"
#include "StatementSplitter.h"
#include "engine/cases/ScratchFolder.h"

namespace {

using namespace tavrix::engine;

constexpr int kRows = 20000;

const char* kCreateTable =
    "CREATE TABLE Items (ID LONG, Name TEXT(50), Price CURRENCY, Made DATETIME, Qty DOUBLE)";

const std::string& script() {
    static const std::string text = [] {
        std::string out;
        char line[200];
        for (int i = 0; i < kRows; ++i) {
            std::snprintf(line, sizeof line,
                          "INSERT INTO Items (ID, Name, Price, Made, Qty) VALUES (%d, 'Item %d', "
                          "%d.25, #1/%d/2020#, %g);\n",
                          i, i, i % 1000, i % 28 + 1, i * 0.5);
            out += line;
        }
        return out;
    }();
    return text;
}

// The same rows in their storage form, as the engine keeps them: Currency in ten-thousandths, a
// date as its day number (1/1/2020 is day 43831).
const std::string& sqliteScript() {
    static const std::string text = [] {
        std::string out = "BEGIN;\n";
        char line[200];
        for (int i = 0; i < kRows; ++i) {
            std::snprintf(line, sizeof line,
                          "INSERT INTO Items (ID, Name, Price, Made, Qty) VALUES (%d, 'Item %d', "
                          "%lld, %d, %g);\n",
                          i, i, (i % 1000) * 10000LL + 2500, 43831 + i % 28, i * 0.5);
            out += line;
        }
        return out + "COMMIT;\n";
    }();
    return text;
}

constexpr const char* kSqliteCreateTable =
    "CREATE TABLE Items (ID INTEGER, Name TEXT, Price INTEGER, Made REAL, Qty REAL)";

void Script(benchmark::State& state) {
    tavrix::tools::RunOptions options;
    options.transaction = true;
    for (auto _ : state) {
        state.PauseTiming();
        tavrix::engine::cases::ScratchFolder folder;
        DBEngine engine;
        Workspace& workspace = engine.Workspaces(0);
        workspace.CreateDatabase(folder.file("script.mdb"))->Execute(kCreateTable);
        auto database = workspace.OpenDatabase(folder.file("script.mdb"));
        std::ostringstream out;
        state.ResumeTiming();
        tavrix::tools::runStatements(workspace, *database, tavrix::tools::splitStatements(script()),
                                     options, out, std::cerr);
        state.PauseTiming();
        database.reset();
        state.ResumeTiming();
    }
}

// A new SQLite file in the folder with the empty Items table, for a baseline to fill.
sqlite3* emptyItemsDatabase(const tavrix::engine::cases::ScratchFolder& folder) {
    sqlite3* db = nullptr;
    sqlite3_open(folder.file("raw.db").c_str(), &db);
    sqlite3_exec(db, kSqliteCreateTable, nullptr, nullptr, nullptr);
    return db;
}

void HandWrittenSqliteScript(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        tavrix::engine::cases::ScratchFolder folder;
        sqlite3* db = emptyItemsDatabase(folder);
        state.ResumeTiming();
        sqlite3_exec(db, sqliteScript().c_str(), nullptr, nullptr, nullptr);
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
}

void HandWrittenSqlite(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        tavrix::engine::cases::ScratchFolder folder;
        sqlite3* db = emptyItemsDatabase(folder);
        state.ResumeTiming();
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO Items VALUES (?1, ?2, ?3, ?4, ?5)", -1, &insert,
                           nullptr);
        for (int i = 0; i < kRows; ++i) {
            std::string name = "Item " + std::to_string(i);
            sqlite3_bind_int(insert, 1, i);
            sqlite3_bind_text(insert, 2, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(insert, 3, (i % 1000) * 10000LL + 2500);
            sqlite3_bind_double(insert, 4, 43831.0 + i % 28);
            sqlite3_bind_double(insert, 5, i * 0.5);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
}

BENCHMARK(Script)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(HandWrittenSqliteScript)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(HandWrittenSqlite)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double script = reporter.times["Script"];
    const double sqliteScript = reporter.times["HandWrittenSqliteScript"];
    const double prepared = reporter.times["HandWrittenSqlite"];
    if (sqliteScript > 0)
        std::printf("\nratio tavrix-sql --transaction script / hand-written SQLite script: %.2f\n",
                    script / sqliteScript);
    if (prepared > 0)
        std::printf("ratio tavrix-sql --transaction script / one prepared SQLite insert: %.2f\n",
                    script / prepared);
    return 0;
}

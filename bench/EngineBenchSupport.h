#pragma once
// Shared by the engine benchmarks: a scratch folder, a raw SQLite connection for the
// baselines, and a reporter that prints each engine/baseline pair's ratio at the end.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/api/Engine.h"
#include "engine/cases/ScratchFolder.h"
#include "engine/compile/Compiler.h"

namespace tavrix::bench {

using ScratchFolder = engine::cases::ScratchFolder;

// A database in a scratch folder, made and filled once, then open twice: through the engine,
// and read-only through a raw SQLite connection for the hand-written baselines (with the
// engine's SQL functions registered, since the tables' text columns use its collation).
class BenchDatabase {
  public:
    // fill makes the tables and rows, on the default workspace and the new database.
    explicit BenchDatabase(const std::function<void(engine::Workspace&, engine::Database&)>& fill)
        : path_(folder_.file("bench.mdb")) {
        engine::Workspace& workspace = engine_.Workspaces(0);
        auto created = workspace.CreateDatabase(path_);
        fill(workspace, *created);
        database_ = workspace.OpenDatabase(path_);
        sqlite3_open_v2(path_.c_str(), &raw_, SQLITE_OPEN_READONLY, nullptr);
        engine::sql::registerJetSqlFunctions(raw_);
    }
    ~BenchDatabase() { sqlite3_close(raw_); }
    BenchDatabase(const BenchDatabase&) = delete;
    BenchDatabase& operator=(const BenchDatabase&) = delete;

    engine::Database& database() { return *database_; }
    sqlite3* raw() { return raw_; }

  private:
    ScratchFolder folder_;
    std::string path_;
    engine::DBEngine engine_;
    std::unique_ptr<engine::Database> database_;
    sqlite3* raw_ = nullptr;
};

// Runs a hand-written SQLite query to its end, reading every column of every row.
inline void runRawQuery(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    int columns = sqlite3_column_count(statement);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int i = 0; i < columns; ++i) {
            if (sqlite3_column_type(statement, i) == SQLITE_TEXT)
                benchmark::DoNotOptimize(sqlite3_column_text(statement, i));
            else
                benchmark::DoNotOptimize(sqlite3_column_double(statement, i));
        }
    }
    sqlite3_finalize(statement);
}

// One query written in Jet SQL for the engine and by hand in SQLite SQL for the baseline.
struct QueryCase {
    const char* name;
    const char* jet;
    const char* sqlite;
};

// Registers "<case>/engine" (the Jet SQL through the engine, every field of every row read)
// and "<case>/baseline" (the hand-written SQLite SQL) for each case. The database and the
// raw connection are asked for when a benchmark runs, so fixtures can be built lazily.
template <size_t N>
void registerQueryCases(const QueryCase (&cases)[N], std::function<engine::Database&()> database,
                        std::function<sqlite3*()> raw, benchmark::TimeUnit unit) {
    for (const QueryCase& query : cases) {
        benchmark::RegisterBenchmark(
            (std::string(query.name) + "/engine").c_str(),
            [database, &query](benchmark::State& state) {
                engine::Database& db = database();
                for (auto _ : state) {
                    auto recordset = db.OpenRecordset(query.jet);
                    for (; !recordset->Eof(); recordset->MoveNext())
                        for (const engine::Field& field : recordset->Fields().items())
                            benchmark::DoNotOptimize(field.Value());
                }
            })
            ->Unit(unit);
        benchmark::RegisterBenchmark((std::string(query.name) + "/baseline").c_str(),
                                     [raw, &query](benchmark::State& state) {
                                         sqlite3* connection = raw();
                                         for (auto _ : state) runRawQuery(connection, query.sqlite);
                                     })
            ->Unit(unit);
    }
}

// Benchmarks named "<case>/engine" and "<case>/baseline" are paired; the ratio of their
// real times is printed after the usual table.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            std::string name = run.benchmark_name();
            size_t slash = name.rfind('/');
            if (slash == std::string::npos) continue;
            times_[name.substr(0, slash)][name.substr(slash + 1)] = run.GetAdjustedRealTime();
        }
    }
    void printRatios() const {
        std::printf("\nratio engine / baseline (real time):\n");
        for (const auto& [name, sides] : times_) {
            auto engine = sides.find("engine");
            auto baseline = sides.find("baseline");
            if (engine == sides.end() || baseline == sides.end() || baseline->second <= 0) continue;
            std::printf("  %-28s %6.2f\n", name.c_str(), engine->second / baseline->second);
        }
    }

  private:
    std::map<std::string, std::map<std::string, double>> times_;
};

inline int runWithRatios(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}

}  // namespace tavrix::bench

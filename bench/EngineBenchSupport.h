#pragma once
// Shared by the engine benchmarks: a scratch folder, a raw SQLite connection for the
// baselines, and a reporter that prints each engine/baseline pair's ratio at the end.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace tavrix::bench {

class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tavrix-bench-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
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

// Importing a real Jet file into a new database of ours, against reading every row of its
// user tables through libmdb alone (which converts each value to text and keeps nothing):
// the largest test file (a few rows in many mostly empty pages), the one with the most rows
// (29 tables of 5 to 275 rows), and the largest of the real databases kept outside the
// project (two tables of 2,437 rows), read from the folder TAVRIX_REALWORLD_DIR names and left
// out when it names none. Prints each case's ratio of CPU times. The import builds the file in
// a child process, so both sides are timed by the CPU time of this process and its children.
// Each case also times the same build in this process ("inprocess"), which shows how much of
// the import's time its child process costs.

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "EngineBenchSupport.h"
#include "RatioReporter.h"
#include "engine/import/JetImport.h"
#include "engine/jetfile/LibMdb.h"

namespace {

using tavrix::bench::ScratchFolder;

std::string realWorldFolder() {
    const char* folder = std::getenv("TAVRIX_REALWORLD_DIR");
    return folder ? folder : "";
}

void readEveryRowWithLibmdb(const std::string& path) {
    MdbHandle* mdb = mdb_open(path.c_str(), MDB_NOFLAGS);
    mdb_read_catalog(mdb, MDB_TABLE);
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type != MDB_TABLE || mdb_is_system_table(entry)) continue;
        MdbTableDef* table = mdb_read_table(entry);
        mdb_read_columns(table);
        mdb_rewind_table(table);
        std::vector<std::vector<char>> values(table->num_cols, std::vector<char>(MDB_BIND_SIZE));
        std::vector<int> lengths(table->num_cols);
        for (unsigned c = 0; c < table->num_cols; ++c)
            mdb_bind_column(table, static_cast<int>(c + 1), values[c].data(), &lengths[c]);
        while (mdb_fetch_row(table)) benchmark::DoNotOptimize(lengths.data());
        mdb_free_tabledef(table);
    }
    mdb_close(mdb);
}

double seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; }

// User and system time of this process and of every child it has waited for.
double processAndChildrenCpuSeconds() {
    double total = 0;
    for (int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage usage{};
        getrusage(who, &usage);
        total += seconds(usage.ru_utime) + seconds(usage.ru_stime);
    }
    return total;
}

// Times each iteration of work by the CPU time it took here and in its children.
template <typename Work>
void timeWithChildren(benchmark::State& state, Work work) {
    for (auto _ : state) {
        const double start = processAndChildrenCpuSeconds();
        work();
        state.SetIterationTime(processAndChildrenCpuSeconds() - start);
    }
}

struct ImportCase {
    std::string name;
    std::string file;
};

std::vector<ImportCase> importCases() {
    const std::string testData = TAVRIX_JET_TESTDATA_DIR;
    std::vector<ImportCase> cases = {
        {"largest file testV2000.mdb", testData + "/testV2000.mdb"},
        {"most rows testIndexCodesV1997.mdb", testData + "/testIndexCodesV1997.mdb"},
    };
    if (realWorldFolder().empty())
        std::printf("skipped the largest real file: TAVRIX_REALWORLD_DIR names no folder\n");
    else
        cases.push_back(
            {"largest real file financeiro.mdb", realWorldFolder() + "/financeiro.mdb"});
    return cases;
}

// Registers a benchmark that times itself (timeWithChildren), in milliseconds.
template <typename Benchmark>
void registerManuallyTimed(const ImportCase& c, const char* kind, Benchmark run) {
    benchmark::RegisterBenchmark((c.name + "/" + kind).c_str(), run)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

// Imports the case's file into a new database in a scratch folder, each time afresh.
template <typename Import>
void registerImport(const ImportCase& c, const char* kind, Import import) {
    registerManuallyTimed(c, kind, [&c, import](benchmark::State& state) {
        ScratchFolder folder;
        const std::string target = folder.file("imported.mdb");
        timeWithChildren(state, [&] {
            std::filesystem::remove(target);
            import(c.file, target);
        });
    });
}

void registerCases(const std::vector<ImportCase>& cases) {
    for (const ImportCase& c : cases) {
        registerImport(c, "engine", [](const std::string& source, const std::string& target) {
            tavrix::engine::jet::importJetDatabase(source, target);
        });
        registerImport(c, "inprocess", [](const std::string& source, const std::string& target) {
            tavrix::engine::jet::buildJetImport(source, target);
        });
        registerManuallyTimed(c, "baseline", [&c](benchmark::State& state) {
            timeWithChildren(state, [&] { readEveryRowWithLibmdb(c.file); });
        });
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<ImportCase> cases = importCases();
    registerCases(cases);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf(
        "\nratio import / libmdb read of every row (CPU time);\n"
        "in brackets, the same build in this process / the same read:\n");
    for (const ImportCase& c : cases) {
        const double engine = reporter.manualTimes[c.name + "/engine"];
        const double inProcess = reporter.manualTimes[c.name + "/inprocess"];
        const double baseline = reporter.manualTimes[c.name + "/baseline"];
        if (engine > 0 && inProcess > 0 && baseline > 0)
            std::printf("  %-36s %6.2f  (%.2f)\n", c.name.c_str(), engine / baseline,
                        inProcess / baseline);
    }
    return 0;
}

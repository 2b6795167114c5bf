// Importing a real Jet file into a new database of ours, against reading every row of its
// user tables through libmdb alone (which converts each value to text and keeps nothing):
// the largest test file (a few rows in many mostly empty pages) and the one with the most
// rows (29 tables of 5 to 275 rows).

#include <filesystem>
#include <vector>

#include "EngineBenchSupport.h"
#include "engine/import/JetImport.h"
#include "engine/import/LibMdb.h"

namespace {

using tavrix::bench::ScratchFolder;

std::string testFile(const char* name) { return std::string(TAVRIX_JET_TESTDATA_DIR) + "/" + name; }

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

struct ImportCase {
    const char* name;
    const char* file;
};

const ImportCase kCases[] = {
    {"largest file testV2000.mdb", "testV2000.mdb"},
    {"most rows testIndexCodesV1997.mdb", "testIndexCodesV1997.mdb"},
};

void registerCases() {
    for (const ImportCase& c : kCases) {
        benchmark::RegisterBenchmark((std::string(c.name) + "/engine").c_str(),
                                     [&c](benchmark::State& state) {
                                         ScratchFolder folder;
                                         const std::string target = folder.file("imported.mdb");
                                         for (auto _ : state) {
                                             tavrix::engine::jet::importJetDatabase(
                                                 testFile(c.file), target);
                                             state.PauseTiming();
                                             std::filesystem::remove(target);
                                             state.ResumeTiming();
                                         }
                                     })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string(c.name) + "/baseline").c_str(),
                                     [&c](benchmark::State& state) {
                                         for (auto _ : state)
                                             readEveryRowWithLibmdb(testFile(c.file));
                                     })
            ->Unit(benchmark::kMillisecond);
    }
}

}  // namespace

int main(int argc, char** argv) {
    registerCases();
    return tavrix::bench::runWithRatios(argc, argv);
}

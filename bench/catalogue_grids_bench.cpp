// Opening a database into the three catalogue grids: 1,000 QueryDefs and 200 tables of 20
// columns, loaded into the QueryDef grid, the table grid and the column grid (every cell
// written through the grid cell writer, every text measured), against reading the same
// catalogue through the engine alone: each QueryDef's parameter count, type, flags and
// dates, each table's attributes, record count and dates, and the first table's fields.
// Prints the ratio of the grid load to the engine read, and the share of it that comes from
// the loaders opening the database each for itself.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <stdexcept>

#include "RatioReporter.h"
#include "RefusingPlatform.h"
#include "catalogue/QueryDefGrid.h"
#include "catalogue/TableGrids.h"
#include "engine/api/Engine.h"
#include "shared/AppState.h"
#include "ui/Grid.h"
#include "ui/MeasureLabel.h"
#include "ui/Platform.h"

namespace {

using namespace tavrix;

constexpr int kQueryDefs = 1000;
constexpr int kTables = 200;
constexpr int kColumns = 20;

// The loads ask nothing: every QueryDef of the benchmark's database can be analysed.
using SilentPlatform = bench::RefusingPlatform;

std::string columnType(int col) {
    static const char* const kTypes[] = {"LONG", "TEXT(40)", "CURRENCY", "DATETIME", "DOUBLE",
                                         "BIT",  "MEMO",     "SHORT",    "SINGLE",   "BYTE"};
    return kTypes[col % 10];
}

// Built once: tables t000..t199 of columns c01..c20, and QueryDefs over them, every fourth
// one declaring two parameters.
const std::string& databasePath() {
    static QTemporaryDir dir;
    static const std::string path = [] {
        const std::string file = dir.filePath(QStringLiteral("catalogue.mdb")).toStdString();
        engine::DBEngine dbEngine;
        auto db = dbEngine.Workspaces(0).CreateDatabase(file);
        char name[16];
        for (int t = 0; t < kTables; ++t) {
            std::snprintf(name, sizeof name, "t%03d", t);
            std::string sql = std::string("CREATE TABLE ") + name + " (";
            for (int c = 1; c <= kColumns; ++c) {
                char column[8];
                std::snprintf(column, sizeof column, "c%02d", c);
                sql += std::string(c > 1 ? ", " : "") + column + " " + columnType(c - 1);
            }
            db->Execute(sql + ")");
        }
        for (int q = 0; q < kQueryDefs; ++q) {
            std::snprintf(name, sizeof name, "t%03d", q % kTables);
            const std::string table = name;
            std::string sql = q % 4 == 0
                                  ? "PARAMETERS [Least] LONG, [Who] TEXT; SELECT c01, c02 FROM " +
                                        table + " WHERE c01 >= [Least] AND c02 = [Who]"
                              : q % 4 == 1 ? "UPDATE " + table + " SET c05 = c05 * 2"
                              : q % 4 == 2 ? "DELETE FROM " + table + " WHERE c01 < 0"
                                           : "SELECT * FROM " + table + " ORDER BY c02";
            db->CreateQueryDef("query " + std::to_string(q), sql);
        }
        return file;
    }();
    return path;
}

QFont gridFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    font.setBold(true);
    return font;
}

// The main window's part that the loads work on.
struct CatalogueWindow {
    engine::DBEngine dbEngine;
    SilentPlatform platform;
    shared::AppState state{shared::DataFolders(), dbEngine, platform};
    QWidget window;
    QLabel* lblDB = new QLabel(QString::fromStdString(databasePath()), &window);
    ui::Grid* grdQDefs = new ui::Grid(&window);
    ui::Grid* grdTables = new ui::Grid(&window);
    ui::Grid* grdColumns = new ui::Grid(&window);
    ui::MeasureLabel* lblSize = new ui::MeasureLabel(&window);

    CatalogueWindow() {
        grdQDefs->setCols(8);
        grdTables->setCols(5);
        for (ui::Grid* grid : {grdQDefs, grdTables, grdColumns}) grid->setFont(gridFont());
    }

    void load() {
        catalogue::LoadQueryDefGrid(state, *lblDB, *grdQDefs, *lblSize);
        catalogue::LoadTableGrid(state, *lblDB, *grdTables, *lblSize);
        catalogue::LoadColumnGrid(state, *lblDB, *grdTables, *grdColumns, *lblSize);
    }
};

void GridsFilled(benchmark::State& state) {
    CatalogueWindow window;
    for (auto _ : state) {
        window.load();
        benchmark::DoNotOptimize(window.grdQDefs->Rows());
    }
    if (window.grdQDefs->Rows() != kQueryDefs + 1 || window.grdTables->Rows() != kTables + 1 ||
        window.grdColumns->Rows() != kColumns + 1) {
        state.SkipWithError("the grids do not hold the whole catalogue");
    }
}

int64_t readQueryDefs(engine::Database& db) {
    int64_t sink = 0;
    engine::QueryDefCollection& queryDefs = db.QueryDefs();
    for (int i = 0; i < queryDefs.Count(); ++i) {
        engine::QueryDef& q = queryDefs.Item(i);
        sink += static_cast<int64_t>(q.Name().size()) + q.Parameters().Count() +
                static_cast<int>(q.Type()) + q.ReturnsRecords() + q.Updatable() +
                static_cast<int64_t>(q.DateCreated().days + q.LastUpdated().days);
    }
    return sink;
}

// The listed tables; gives the first one's name.
int64_t readTables(engine::Database& db, std::string& first) {
    int64_t sink = 0;
    engine::TableDefCollection& tables = db.TableDefs();
    for (int i = 0; i < tables.Count(); ++i) {
        engine::TableDef& t = tables.Item(i);
        if (!catalogue::IsListedTable(t.Attributes())) continue;
        if (first.empty()) first = t.Name();
        sink += static_cast<int64_t>(t.Name().size()) + t.RecordCount() +
                static_cast<int64_t>(t.DateCreated().days + t.LastUpdated().days);
    }
    return sink;
}

int64_t readFields(engine::Database& db, const std::string& table) {
    int64_t sink = 0;
    for (const engine::Field& f : db.TableDefs().Item(table).Fields().items()) {
        sink += static_cast<int64_t>(f.Name().size()) + static_cast<int>(f.Type()) + f.Size() +
                f.Attributes();
    }
    return sink;
}

// The catalogue read once, in one open of the database.
void EngineAlone(benchmark::State& state) {
    engine::DBEngine dbEngine;
    for (auto _ : state) {
        auto db = dbEngine.Workspaces(0).OpenDatabase(databasePath());
        std::string first;
        int64_t sink = readQueryDefs(*db) + readTables(*db, first);
        sink += readFields(*db, first);
        db->Close();
        benchmark::DoNotOptimize(sink);
    }
}

// The same reads in the three opens the loaders make, no database being held between them:
// what the grids themselves add is the rest.
void EngineInThreeOpens(benchmark::State& state) {
    engine::DBEngine dbEngine;
    auto open = [&] { return dbEngine.Workspaces(0).OpenDatabase(databasePath()); };
    for (auto _ : state) {
        std::string first;
        int64_t sink = readQueryDefs(*open()) + readTables(*open(), first);
        sink += readFields(*open(), first);
        benchmark::DoNotOptimize(sink);
    }
}

BENCHMARK(EngineAlone)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(EngineInThreeOpens)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(GridsFilled)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    databasePath();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double baseline = reporter.times["EngineAlone"];
    if (baseline > 0) {
        std::printf("\nratio grids filled / engine alone: %.2f\n",
                    reporter.times["GridsFilled"] / baseline);
        std::printf("ratio engine in the loaders' three opens / engine alone: %.2f\n",
                    reporter.times["EngineInThreeOpens"] / baseline);
    }
    return 0;
}

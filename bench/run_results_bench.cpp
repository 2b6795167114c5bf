// RUN of a select of 16,530 rows x 10 columns, from the click to the filled results window:
// the temporary QueryDef stored and fetched again, its grid row written, the snapshot opened,
// every value converted to text and the grid written in one piece, every column widened to its
// widest text. Against reading the same rows through the engine alone into memory. Two sets of
// rows: one made by doubling, where a value repeated from the row above shares its text, and
// one where no value repeats. Prints the ratio of the run to the engine read for each.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <vector>

#include "RatioReporter.h"
#include "RefusingPlatform.h"
#include "app/Program.h"
#include "app/frmMain.h"
#include "engine/api/Engine.h"
#include "run/frmResult.h"
#include "shared/PanelLabel.h"
#include "shared/TextBox.h"
#include "ui/Grid.h"
#include "ui/Platform.h"

namespace {

using namespace tavrix;

constexpr int kRecords = 16530;
const std::string kRepeatingSql = "SELECT * FROM numbers ORDER BY id";
const std::string kDistinctSql = "SELECT * FROM distinctNumbers ORDER BY id";

// The run shows the results window and nothing else; the window is filled when it is shown,
// so showing it returns at once.
class ResultsOnlyPlatform : public bench::RefusingPlatform {
  public:
    void showModal(QWidget& form) override {
        auto* results = qobject_cast<run::frmResult*>(&form);
        if (!results) refuse();
        rowsShown = results->grdResult->Rows() - 1;
    }
    int rowsShown = 0;
};

// Built once: a table of 16,530 records, a counter and nine columns of text, numbers, dates
// and yes/no values, made by doubling.
const QString& databasePath() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("results.mdb"));
        engine::DBEngine dbEngine;
        auto db = dbEngine.Workspaces(0).CreateDatabase(file.toStdString());
        db->Execute(
            "CREATE TABLE numbers (id COUNTER, label TEXT(30), amount DOUBLE, price CURRENCY, "
            "born DATETIME, active YESNO, qty LONG, code TEXT(10), note TEXT(50), ratio SINGLE)");
        const std::string columns = "label, amount, price, born, active, qty, code, note, ratio";
        db->Execute("INSERT INTO numbers (" + columns +
                    ") VALUES ('Row label', 1234.5, 19.99, #3/15/1997 10:30:00#, True, 42, "
                    "'AB-1', 'A longer note in the row', 0.25)");
        for (int count = 1; count < kRecords; count *= 2)
            db->Execute("INSERT INTO numbers (" + columns + ") SELECT " + columns +
                        " FROM numbers");
        db->Execute("DELETE FROM numbers WHERE id > " + std::to_string(kRecords));
        // The same rows with no value repeated from the row above, as real data mostly is.
        db->Execute("SELECT * INTO distinctNumbers FROM numbers");
        db->Execute(
            "UPDATE distinctNumbers SET label = 'Row label ' & id, amount = id * 1.37, "
            "price = id * 0.0731, born = born + id / 7.3, active = (id Mod 3 = 0), "
            "qty = id * 13, code = 'AB-' & (id * 7), note = 'A longer note in row ' & id, "
            "ratio = id / 8.0");
        return file;
    }();
    return path;
}

void RunToResults(benchmark::State& state, const std::string& sql) {
    QTemporaryDir programDir;
    engine::DBEngine dbEngine;
    ResultsOnlyPlatform platform;
    app::Program program(shared::DataFolders::Beside(programDir.path()), dbEngine, platform, [] {});
    app::frmMain form(program);
    form.Form_Load();
    form.lblDB->setCaption(databasePath());
    form.txtSQL->setText(QString::fromStdString(sql));
    form.cmdExecute->setEnabled(true);
    for (auto _ : state) {
        form.cmdExecute->click();
        if (platform.rowsShown != kRecords) state.SkipWithError("the grid lacks rows");
    }
}

void EngineReadIntoMemory(benchmark::State& state, const std::string& sql) {
    engine::DBEngine dbEngine;
    for (auto _ : state) {
        auto db = dbEngine.Workspaces(0).OpenDatabase(databasePath().toStdString());
        auto rs = db->OpenRecordset(sql);
        std::vector<engine::Value> values;
        values.reserve(static_cast<std::size_t>(kRecords) * 10);
        for (; !rs->Eof(); rs->MoveNext())
            for (const engine::Field& field : rs->Fields().items()) values.push_back(field.Value());
        rs->Close();
        if (values.size() != static_cast<std::size_t>(kRecords) * 10)
            state.SkipWithError("the read lacks values");
        benchmark::DoNotOptimize(values.data());
    }
}

BENCHMARK_CAPTURE(RunToResults, repeating, kRepeatingSql)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);
BENCHMARK_CAPTURE(EngineReadIntoMemory, repeating, kRepeatingSql)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);
BENCHMARK_CAPTURE(RunToResults, distinct, kDistinctSql)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);
BENCHMARK_CAPTURE(EngineReadIntoMemory, distinct, kDistinctSql)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    databasePath();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const char* data : {"repeating", "distinct"}) {
        const double baseline = reporter.times[std::string("EngineReadIntoMemory/") + data];
        if (baseline > 0)
            std::printf(
                "\nratio RUN to filled results window / engine read into memory, %s values: "
                "%.2f\n",
                data, reporter.times[std::string("RunToResults/") + data] / baseline);
    }
    return 0;
}

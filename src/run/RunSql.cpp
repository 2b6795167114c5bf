#include "run/RunSql.h"

#include "catalogue/QueryDefGrid.h"
#include "run/ExecTime.h"
#include "run/MousePointer.h"
#include "run/StoppableWork.h"
#include "run/frmParams.h"
#include "run/frmResult.h"
#include "run/frmResult2.h"
#include "shared/GridSelection.h"
#include "shared/MainWindowParts.h"
#include "shared/PanelLabel.h"
#include "shared/RunErrorBox.h"
#include "shared/SqlErrorSelection.h"
#include "shared/StepResult.h"
#include "shared/TempQueryDefName.h"
#include "shared/TextBox.h"
#include "store/Errors.h"
#include "store/UserDatabase.h"
#include "ui/BoundaryReporter.h"
#include "ui/Platform.h"

namespace tavrix::run {

namespace {

const QString kSelectStopped = QStringLiteral("Query stopped.");
const QString kActionStopped = QStringLiteral("Query stopped. Its changes were rolled back.");

class Run {
  public:
    explicit Run(shared::MainWindowParts& form)
        : form_(form), state_(form.State()), sql_(form.txtSQL->Text()) {}

    void operator()();

  private:
    void OpenCurrentDb();
    void CloseCurrentDb();
    void ShowParams();
    void RunSelect(const QDateTime& start);
    void RunAction(const QDateTime& start);
    void RollBackUnended();
    // After OK the SQL window points at the fault, when the error names where it is.
    void ReportRunError() {
        shared::ShowRunErrorBox(state_.Platform, *error_.latest());
        shared::SelectErrorPosition(*form_.txtSQL, sql_, *error_.latest());
    }
    // The running window: shown when the engine call has taken a while, its Stop button
    // interrupts it.
    std::unique_ptr<StoppableWork> WatchRunning();
    void ReportStopped(const QString& message) { form_.pnlMsg->setCaption(message); }

    shared::MainWindowParts& form_;
    shared::AppState& state_;
    // The SQL window's text as the run began: what the temporary QueryDef stores.
    const QString sql_;
    // The latest failure of any step; cleared once, after the old temporary QueryDef is gone.
    store::ErrorState error_;
    shared::StepResult<engine::Database> db_;
    shared::StepResult<engine::QueryDef> temp_;
    QString selectedQueryDef_;
};

void Run::OpenCurrentDb() {
    db_.make([&] {
        state_.CurrentDb = store::OpenUserDatabase(state_.DBEngine, form_.lblDB->Caption());
        return state_.CurrentDb.get();
    });
}

void Run::CloseCurrentDb() {
    error_.run([&] { db_.get().Close(); });
    state_.CurrentDb.reset();
}

void Run::operator()() {
    const std::string tempName = shared::kTempQueryDefName.toStdString();
    state_.CurrentWs = &state_.DBEngine.Workspaces(0);
    error_.run([&] { OpenCurrentDb(); });
    // No temporary QueryDef to delete is the normal case of a first run.
    error_.run([&] { db_.get().QueryDefs().Delete(tempName); });
    // The selection names the sticky values; it is read before the temporary row goes, since a
    // selected temporary row hands the selection on to its neighbour as it is removed. A grid
    // without a row to read has nothing selected.
    error_.run([&] { selectedQueryDef_ = shared::SelectedName(*form_.grdQDefs); });
    error_.run([&] { catalogue::RemoveTempRow(*form_.grdQDefs); });
    error_.clear();

    std::unique_ptr<engine::QueryDef> created;
    error_.run([&] { created = db_.get().CreateQueryDef(tempName, sql_.toStdString()); });
    // The engine refused to store the text as the temporary QueryDef.
    if (error_.failed()) {
        ReportRunError();
        CloseCurrentDb();
        return;
    }
    int parameterCount = 0;
    error_.run([&] { parameterCount = created->Parameters().Count(); });
    // The new QueryDef's parameters could not be read, so it cannot be run.
    if (error_.failed()) {
        ReportRunError();
        CloseCurrentDb();
        return;
    }

    // The stored QueryDef, fetched from a fresh open, is the one that runs.
    error_.run([&] {
        db_.get().Close();
        state_.CurrentDb.reset();
        OpenCurrentDb();
    });
    error_.run([&] { temp_.make([&] { return &db_.get().QueryDefs().Item(tempName); }); });
    error_.run([&] {
        catalogue::ShowTempRow(state_.Platform, *form_.grdQDefs, *form_.lblSize, temp_.get());
    });
    // When this read fails, the count read before stands.
    error_.run([&] { parameterCount = temp_.get().Parameters().Count(); });
    if (parameterCount > 0) {
        state_.ParmsEntered = false;
        error_.run([&] { ShowParams(); });
    } else {
        state_.ParmsEntered = true;
    }

    if (state_.ParmsEntered) {
        SetMousePointer(MousePointer::Hourglass);
        const QDateTime start = RunClock();
        // Select, crosstab and union queries show their rows; only the others run as actions.
        bool returnsRecords = false;
        error_.run([&] { returnsRecords = temp_.get().ReturnsRecords(); });
        if (returnsRecords)
            RunSelect(start);
        else
            RunAction(start);
    }
    CloseCurrentDb();
    SetMousePointer(MousePointer::Arrow);
}

void Run::ShowParams() {
    frmParams dialog(state_, selectedQueryDef_, *form_.lblDB);
    dialog.Form_Load();
    state_.Platform.showModal(dialog);
    form_.Window().repaint();
}

std::unique_ptr<StoppableWork> Run::WatchRunning() {
    ui::ProgressRequest request;
    request.buttonText = QStringLiteral("Stop");
    const auto started = std::chrono::steady_clock::now();
    return std::make_unique<StoppableWork>(state_.Platform, db_.get(), request, [started] {
        const auto elapsed = std::chrono::steady_clock::now() - started;
        return QStringLiteral("Running query ... (%1)")
            .arg(ExecTimeText(std::chrono::duration_cast<std::chrono::seconds>(elapsed).count()));
    });
}

// The running window stays up while the results window reads the rows, since reading them
// runs the query on; a stop there ends the run as a stop at the open does.
void Run::RunSelect(const QDateTime& start) {
    std::unique_ptr<StoppableWork> running = WatchRunning();
    if (!error_.run([&] { state_.CurrentRs = temp_.get().OpenRecordset(engine::kSnapshot); })) {
        running->finish();
        if (running->stopped())
            ReportStopped(kSelectStopped);
        else
            ReportRunError();
        return;
    }
    state_.ExecTime = ExecTimeText(start, RunClock());
    SetMousePointer(MousePointer::Arrow);
    error_.run([&] {
        frmResult window(state_, *form_.txtSQL, *form_.lblDB);
        window.Form_Load();
        running->finish();
        if (running->stopped())
            ReportStopped(kSelectStopped);
        else
            state_.Platform.showModal(window);
    });
    error_.run([&] { state_.CurrentRs->Close(); });
    state_.CurrentRs.reset();
}

void Run::RunAction(const QDateTime& start) {
    engine::Workspace& ws = *state_.CurrentWs;
    std::unique_ptr<StoppableWork> running = WatchRunning();
    // Without a transaction the changes could not be taken back: nothing is executed then.
    if (error_.run([&] { ws.BeginTrans(); }))
        error_.run([&] { temp_.get().Execute(engine::kFailOnError); });
    running->finish();
    // A stop that came as the statement finished takes its changes back all the same.
    if (running->stopped()) {
        RollBackUnended();
        ReportStopped(kActionStopped);
        return;
    }
    // Any failure since the old temporary QueryDef went, the execution's own included: what the
    // action did is taken back.
    if (error_.failed()) {
        ReportRunError();
        RollBackUnended();
        return;
    }
    const engine::QueryDef& temp = temp_.get();
    state_.AffectedCount = temp.RecordsAffected();
    state_.LoadedSql = QString::fromStdString(temp.SQL());
    state_.ExecTime = ExecTimeText(start, RunClock());
    SetMousePointer(MousePointer::Arrow);
    const bool dataDefinition = temp.Type() == engine::QueryType::DataDefinition;
    error_.run([&] {
        frmResult2 window(state_, dataDefinition);
        window.Form_Load();
        state_.Platform.showModal(window);
    });
    // The window ends the transaction; should it have failed to show, nothing stays pending.
    RollBackUnended();
}

// The run leaves no transaction open.
void Run::RollBackUnended() {
    engine::Workspace& ws = *state_.CurrentWs;
    if (!ws.inTransaction()) return;
    store::ErrorState rollingBack;
    if (!rollingBack.run([&] { ws.Rollback(); })) {
        state_.Platform.messageBox(ui::failureMessage(
            QStringLiteral("The run's changes could not be rolled back."), *rollingBack.latest()));
    }
}

}  // namespace

void RunSql(shared::MainWindowParts& form) {
    Run run(form);
    run();
}

}  // namespace tavrix::run

#pragma once
// RunSql: RUN. The SQL window's text is stored as the temporary QueryDef "TAVRIX_temp" of the
// open database (the path lblDB shows), its row is written again into the QueryDef grid, the
// parameters dialog asks for parameter values, and the stored QueryDef runs: a query that
// returns records is opened as a snapshot and shown in the select results window; any other
// is executed inside a transaction, which the action results window commits or rolls back.
// A failure of the engine is shown in the run error box. The run is timed to the second.
// A run that takes a while shows the running window, whose Stop button interrupts the engine:
// a stopped select shows no results, a stopped action is rolled back, and the message panel
// says which.
// The QueryDef grid's double-click calls it after loading the QueryDef's SQL.

namespace tavrix::shared {
class MainWindowParts;
}

namespace tavrix::run {

// Runs form's SQL window (txtSQL) against the database its label lblDB names; the temporary
// row goes into its QueryDef grid, measured on its lblSize.
void RunSql(shared::MainWindowParts& form);

}  // namespace tavrix::run

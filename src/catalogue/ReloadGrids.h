#pragma once
// Refresh: reloads the QueryDef, table and column grids, in that order, from the database
// whose path lblDB shows. The SQL window, LoadedSql and SelectedQdRow are not touched. It
// catches nothing: a table or column load that fails (the database has gone) ends it and goes
// to the caller.

namespace tavrix::shared {
class MainWindowParts;
}

namespace tavrix::catalogue {

void ReloadGrids(shared::MainWindowParts& form);

}  // namespace tavrix::catalogue

#pragma once
// Writing what a real Jet file holds into a new, empty database of ours,
// through the engine's object API and Jet SQL, as any program on the engine would: the
// tables with their rows, keys and indexes, the relationships, and the saved queries. Only
// the rows take a shorter way, the engine's compiled INSERT stepped per row (JetRowWriter).

#include "engine/api/Engine.h"
#include "engine/import/ImportReport.h"
#include "engine/jetfile/JetSource.h"
#include "engine/jetformat/JetModel.h"

namespace tavrix::engine::jet {

// Everything goes in one transaction of the workspace. A table, row, index, relationship or
// query that the engine refuses is left out and noted in the report, and the rest is still
// written. Pass-through queries are not written here (the object API saves only SQL it can
// parse): restoreCatalogue keeps them. The rows are read from `source` as they are written,
// and what reading them found is placed among the report's notes, which begin with the
// notes of the schema.
void writeJetDatabase(JetSource& source, Workspace& workspace, Database& target,
                      ImportReport& report);
void writeJetDatabase(const JetDatabase& source, Workspace& workspace, Database& target,
                      ImportReport& report);

// What no statement can set, written straight into the catalogue of `target` once
// writeJetDatabase has brought the objects over, on the same connection and outside any
// transaction of the workspace: the source's creation and update dates of tables and
// queries, the field attributes, and the pass-through queries with their text.
void restoreCatalogue(const JetDatabase& source, Workspace& workspace, Database& target,
                      ImportReport& report);

}  // namespace tavrix::engine::jet

#pragma once
// Running Jet SQL from tavrix-sql: a stored QueryDef or the statements of a script, each
// query that returns records printed as a table, CSV or JSON, or every statement compiled
// and shown instead of run (--emit).

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/api/Engine.h"

namespace tavrix::tools {

enum class OutputForm { Table, Csv, Json, EmittedSql };

struct RunOptions {
    OutputForm form = OutputForm::Table;
    // The whole run in one transaction: all of it is kept, or none of it.
    bool transaction = false;
    std::map<std::string, std::string> params;  // --param NAME=VALUE, as text
    // Called after each statement of a script has run; what it throws stops the run there.
    std::function<void()> afterEachStatement;
};

// Gives the query its parameters and runs it, printing its records or the count of records
// it affected.
void runQuery(engine::QueryDef& query, const RunOptions& options, std::ostream& out);

// Runs the statements in order and stops at the first that fails, raising its error. Each
// statement is atomic; with options.transaction the run is too: a failure rolls back every
// statement before it as well, which is said on `err`.
void runStatements(engine::Workspace& workspace, engine::Database& database,
                   const std::vector<std::string>& statements, const RunOptions& options,
                   std::ostream& out, std::ostream& err);

}  // namespace tavrix::tools

/*
 * Runs SQL through the engine's QueryDefs and routes the results to the table, CSV or JSON
 * printers. runStatements wraps runEach in an optional workspace transaction. runEach makes a
 * temporary QueryDef for each statement and hands it to runQuery, which sets the parameters and
 * then opens a recordset or executes.
 */
#include "ScriptCommand.h"

#include "EmitCommand.h"
#include "ErrorCaret.h"
#include "JsonPrinter.h"
#include "ResultPrinter.h"

namespace tavrix::tools {

namespace {

using namespace engine;

void setParameters(QueryDef& query, const std::map<std::string, std::string>& params) {
    if (params.empty()) return;
    // Names with no matching parameter in the query are skipped, so one set of --param values
    // serves every statement of a script.
    for (const auto& [name, value] : params)
        if (Parameter* parameter = query.Parameters().find(name))
            parameter->SetValue(Value::text(value));
}

void runEach(Database& database, const std::vector<std::string>& statements,
             const RunOptions& options, std::ostream& out, size_t& failing) {
    // failing is the caller's variable and is advanced by the loop, so when a statement throws it
    // still holds that statement's index for the rollback message.
    for (failing = 0; failing < statements.size(); ++failing) {
        // One JSON value per line: no blank line between them.
        if (failing > 0 && options.form != OutputForm::Json) out << '\n';
        pointingIntoSql(statements[failing], [&] {
            auto query = database.CreateQueryDef("", statements[failing]);
            runQuery(*query, options, out);
        });
        out.flush();
        if (options.afterEachStatement) options.afterEachStatement();
    }
}

}  // namespace

void runQuery(QueryDef& query, const RunOptions& options, std::ostream& out) {
    // With --emit nothing is run and no parameters are set.
    if (options.form == OutputForm::EmittedSql) return printEmittedSql(query, out);
    setParameters(query, options.params);
    if (query.ReturnsRecords()) {
        auto recordset = query.OpenRecordset();
        if (options.form == OutputForm::Json)
            printRecordsetJson(*recordset, out);
        else
            printRecordset(*recordset, options.form == OutputForm::Csv, out);
    } else {
        query.Execute();
        if (options.form == OutputForm::Json)
            printRecordsAffectedJson(query.RecordsAffected(), out);
        else
            out << query.RecordsAffected() << " records affected\n";
    }
}

void runStatements(Workspace& workspace, Database& database,
                   const std::vector<std::string>& statements, const RunOptions& options,
                   std::ostream& out, std::ostream& err) {
    size_t failing = 0;
    if (!options.transaction) return runEach(database, statements, options, out, failing);
    workspace.BeginTrans();
    try {
        runEach(database, statements, options, out, failing);
    } catch (...) {
        out.flush();
        workspace.Rollback();
        // failing + 1 turns the zero-based index into the count a person reads: the third
        // statement is reported as statement 3.
        err << "tavrix-sql: statement " << failing + 1 << " of " << statements.size()
            << " failed: the transaction is rolled back, nothing of the run was kept\n";
        throw;
    }
    workspace.CommitTrans();
}

}  // namespace tavrix::tools

// Runs one SQL case through the object API end to end, on a database of its own.
#include <algorithm>
#include <filesystem>

#include "engine/api/Engine.h"
#include "engine/cases/ScratchFolder.h"
#include "engine/cases/SqlCaseFile.h"

namespace tavrix::engine::cases {

namespace {

// Field types as ints, in field order, ready to compare with the case's types: list.
std::vector<int> columnTypes(Recordset& recordset) {
    std::vector<int> types;
    for (const Field& field : recordset.Fields().items())
        types.push_back(static_cast<int>(field.Type()));
    return types;
}

// Reads the recordset to Eof, so the types check is done before this call. The first row holds the
// field names. Each value is written as case files write it: Null as <Null> and empty text as
// <empty>, so that "" and Null never compare equal.
Table readTable(Recordset& recordset) {
    Table table;
    std::vector<std::string> header;
    for (const Field& field : recordset.Fields().items()) header.push_back(field.Name());
    table.push_back(header);
    for (; !recordset.Eof(); recordset.MoveNext()) {
        std::vector<std::string> row;
        for (const Field& field : recordset.Fields().items()) {
            const Value& value = field.Value();
            std::string text = valueToText(value);
            row.push_back(value.isNull() ? "<Null>" : text.empty() ? "<empty>" : text);
        }
        table.push_back(row);
    }
    return table;
}

std::string joined(const std::vector<std::string>& cells) {
    std::string line;
    // Cells are joined with " | ", the way case files write a row.
    for (size_t i = 0; i < cells.size(); ++i) line += (i ? " | " : "") + cells[i];
    return line;
}

std::string shown(const Table& table) {
    std::string text;
    // One indented line per row, so a failure message lays out the table under its label.
    for (const auto& row : table) text += "\n    " + joined(row);
    return text;
}

std::string shown(const std::vector<int>& numbers) {
    std::vector<std::string> texts;
    for (int n : numbers) texts.push_back(std::to_string(n));
    return joined(texts);
}

// Sorts a table's rows, the header row kept first.
void sortBody(Table& table) {
    // Only the body is sorted, by its cell strings. A shuffled result then equals its expectation
    // exactly when both hold the same rows with the same counts.
    if (table.size() > 1) std::sort(table.begin() + 1, table.end());
}

// Runs the case's statements; throws the EngineError the SQL under test raises. A failing setup
// statement is a failure of the case itself, never taken for the error the case expects.
void runStatements(const SqlCase& c, std::vector<std::string>& failures) {
    // Locals are destroyed in reverse order, so db and engine go before the folder's destructor
    // removes the database file.
    ScratchFolder folder;
    DBEngine engine;
    auto db = engine.Workspaces(0).CreateDatabase(folder.file("case.mdb"));
    for (const std::string& statement : c.setup) {
        try {
            db->Execute(statement);
        } catch (const EngineError& e) {
            failures.push_back("setup statement failed with error " + std::to_string(e.number()) +
                               " (" + e.description() + "): " + statement);
            // Returning normally means runCase sees no EngineError, so a setup failure can never
            // pass as the expected error.
            return;
        }
    }

    // Errors raised by parsing the SQL under test leave here and reach runCase as the case's
    // outcome.
    auto query = db->CreateQueryDef("", c.sql);
    if (c.type && static_cast<int>(query->Type()) != *c.type)
        failures.push_back("QueryDef type " + std::to_string(static_cast<int>(query->Type())) +
                           ", expected " + std::to_string(*c.type));
    for (const auto& [name, value] : c.params)
        query->Parameters().Item(name).SetValue(Value::text(value));
    // An expectation that cannot apply to the query's kind would never be checked.
    if (query->ReturnsRecords() && (c.affected || !c.then.empty()))
        failures.push_back("affected: or then: given for a query that returns records");
    if (!query->ReturnsRecords() && !c.types.empty())
        failures.push_back("types: given for a query that returns no records");
    Table actual;
    if (query->ReturnsRecords()) {
        // Record-returning queries are opened, and action queries are executed.
        auto recordset = query->OpenRecordset();
        if (!c.types.empty() && columnTypes(*recordset) != c.types)
            failures.push_back("column types " + shown(columnTypes(*recordset)) + ", expected " +
                               shown(c.types));
        actual = readTable(*recordset);
    } else {
        query->Execute();
        if (c.affected && query->RecordsAffected() != *c.affected)
            failures.push_back(std::to_string(query->RecordsAffected()) +
                               " records affected, expected " + std::to_string(*c.affected));
        // The then: query's rows stand in for the action's result when rows: is compared.
        if (!c.then.empty()) actual = readTable(*db->OpenRecordset(c.then));
    }
    // Reaching this point means nothing threw, so an expected error is itself a failure.
    if (c.error) {
        failures.push_back("expected error " + std::to_string(*c.error) + " but the query ran");
        return;
    }
    // Without rows:, no row comparison is made and the table read is unused.
    if (!c.rows) return;
    Table expected = *c.rows;
    if (c.anyOrder) {
        sortBody(actual);
        sortBody(expected);
    }
    // Compared as text cell by cell, header included, so column names must match too.
    if (actual != expected)
        failures.push_back("rows:" + shown(actual) + "\n  expected:" + shown(expected));
}

}  // namespace

// Failures recorded before a throw are kept. A thrown error passes only if its number equals
// error:, and any exception other than EngineError reaches the caller.
std::vector<std::string> runCase(const SqlCase& sqlCase) {
    std::vector<std::string> failures;
    try {
        runStatements(sqlCase, failures);
    } catch (const EngineError& e) {
        if (!sqlCase.error)
            failures.push_back("error " + std::to_string(e.number()) + ": " + e.description());
        else if (e.number() != *sqlCase.error)
            failures.push_back("error " + std::to_string(e.number()) + " (" + e.description() +
                               "), expected error " + std::to_string(*sqlCase.error));
    }
    return failures;
}

}  // namespace tavrix::engine::cases

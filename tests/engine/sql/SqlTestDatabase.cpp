/*
 * Backs the compiler tests with a catalogue held in memory, looked up without regard to case, and
 * an in-memory SQLite connection carrying the Jet SQL functions. run compiles Jet SQL against the
 * catalogue and executes each resulting SQLite statement with the same bound values. It renders
 * rows as '|'-joined text, and only then records the tables the statement created or dropped. A
 * failing statement surfaces either as the EngineError recovered from SQLite's message or as a
 * runtime_error carrying SQLite's text and the statement. raw bypasses both the compiler and the
 * catalogue.
 */
#include "SqlTestDatabase.h"

#include <cstdio>
#include <stdexcept>

#include "engine/value/TextCompare.h"

namespace tavrix::engine::sql::testing {

// Only EngineError is caught; any other exception from compile, such as a runtime_error, reaches
// the caller.
int errorNumber(const std::string& sql, const CatalogueView& catalogue) {
    try {
        compile(sql, catalogue);
        return 0;
    } catch (const EngineError& e) {
        return e.number();
    }
}

// Folds each byte separately with foldCase, so "Big Spenders" and "big spenders" share a key. Both
// maps store and look up through this key.
std::string MemoryCatalogue::key(std::string_view name) {
    std::string k;
    for (char c : name) k += foldCase(c);
    return k;
}

std::optional<TableShape> MemoryCatalogue::findTable(std::string_view name) const {
    auto it = tables_.find(key(name));
    if (it == tables_.end()) return std::nullopt;
    return it->second;
}

// storedName, when non-null, receives the name as it was saved, not as it was asked for: looking
// up "later" yields "Later".
std::optional<std::string> MemoryCatalogue::findQuerySql(std::string_view name,
                                                         std::string* storedName) const {
    auto it = queries_.find(key(name));
    if (it == queries_.end()) return std::nullopt;
    if (storedName) *storedName = it->second.first;
    return it->second.second;
}

// The key is taken before the move, since shape.name cannot be relied on once shape is moved into
// the map. A table whose name folds to the same key is replaced.
void MemoryCatalogue::addTable(TableShape shape) {
    std::string k = key(shape.name);
    tables_[k] = std::move(shape);
}

// Saving under a name that folds to an existing key overwrites both the stored name and its SQL.
void MemoryCatalogue::saveQuery(const std::string& name, const std::string& sql) {
    queries_[key(name)] = {name, sql};
}

// run calls this only after every statement succeeded, so a failed CREATE or DROP leaves the
// catalogue unchanged.
void MemoryCatalogue::apply(const CompiledQuery& query) {
    if (query.createdTable) addTable(*query.createdTable);
    if (query.droppedTable) tables_.erase(key(*query.droppedTable));
}

// ":memory:" gives each SqlTestDatabase its own empty database, which ends when the destructor
// closes the connection.
SqlTestDatabase::SqlTestDatabase() {
    sqlite3_open(":memory:", &db);
    registerJetSqlFunctions(db);
}

SqlTestDatabase::~SqlTestDatabase() { sqlite3_close(db); }

namespace {

std::string cellText(sqlite3_stmt* stmt, int column) {
    switch (sqlite3_column_type(stmt, column)) {
        case SQLITE_NULL:
            return "Null";
        case SQLITE_INTEGER:
            return std::to_string(sqlite3_column_int64(stmt, column));
        case SQLITE_FLOAT: {
            char buffer[40];
            std::snprintf(buffer, sizeof buffer, "%.15g", sqlite3_column_double(stmt, column));
            return buffer;
        }
        default:
            return reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    }
}

// Runs one statement; a failure becomes the EngineError a Jet function raised, or a
// runtime_error with SQLite's message.
std::vector<std::string> runStatement(sqlite3* db, const std::string& sql,
                                      const std::vector<Bound>& params) {
    // If prepare fails, no statement exists, so the throw needs no finalize.
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) !=
        SQLITE_OK)
        throw std::runtime_error(std::string(sqlite3_errmsg(db)) + " in: " + sql);
    // SQLite numbers parameters from 1. A std::monostate matches none of the three branches and
    // stays unbound, which SQLite reads as NULL.
    for (size_t i = 0; i < params.size(); ++i) {
        int index = static_cast<int>(i) + 1;
        const Bound& p = params[i];
        if (auto* n = std::get_if<long long>(&p)) sqlite3_bind_int64(stmt, index, *n);
        if (auto* d = std::get_if<double>(&p)) sqlite3_bind_double(stmt, index, *d);
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the string need not outlive the
        // call.
        if (auto* s = std::get_if<std::string>(&p))
            sqlite3_bind_text(stmt, index, s->c_str(), static_cast<int>(s->size()),
                              SQLITE_TRANSIENT);
    }
    std::vector<std::string> rows;
    int rc;
    // Rows are gathered until step stops returning one; rc then tells a normal end (SQLITE_DONE)
    // from an error.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        std::string row;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            if (c) row += '|';
            row += cellText(stmt, c);
        }
        rows.push_back(row);
    }
    // Finalized before the error check so the statement is released on both paths; the message is
    // then read from the connection.
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        std::string message = sqlite3_errmsg(db);
        // jetErrorFromSqliteMessage recovers, from the message text, the EngineError a Jet
        // function raised. Other failures keep SQLite's message plus the statement.
        if (std::optional<EngineError> jet = jetErrorFromSqliteMessage(message)) throw *jet;
        throw std::runtime_error(message + " in: " + sql);
    }
    return rows;
}

}  // namespace

std::vector<std::string> SqlTestDatabase::run(const std::string& jetSql,
                                              const std::vector<Bound>& params) {
    // compile throws before any SQL runs, so a statement that does not compile touches neither
    // SQLite nor the catalogue.
    CompiledQuery query = compile(jetSql, catalogue);
    std::vector<std::string> rows;
    // Every statement gets the same params, and each assignment replaces rows. So only the last
    // statement's rows come back, or none when compile produced no statements.
    for (const std::string& statement : query.statements)
        rows = runStatement(db, statement, params);
    catalogue.apply(query);
    return rows;
}

// Skips compile and apply, so any table made here is unknown to the catalogue.
std::vector<std::string> SqlTestDatabase::raw(const std::string& sqliteSql) {
    return runStatement(db, sqliteSql, {});
}

// The sample rows include case twins ('Alice' and 'ALICE', 'London' and 'london'), Null fields,
// and an order for customer 9 while only five customers are inserted.
void SqlTestDatabase::addSampleTables() {
    run("CREATE TABLE Customers (CustomerID COUNTER CONSTRAINT pk PRIMARY KEY, Name TEXT(50), "
        "City TEXT(30), Balance CURRENCY, Active BIT, Joined DATETIME)");
    run("CREATE TABLE Orders (OrderID LONG PRIMARY KEY, CustomerID LONG, Amount MONEY, "
        "Qty SHORT, Note MEMO)");
    // Each string is the VALUES list for the five named columns; Jet date literals sit between #
    // marks.
    const char* customers[] = {
        "'Alice', 'London', 100.5, True, #1/15/2020#",
        "'bob', 'Paris', 20.25, False, #3/1/2021#",
        "'Carol', Null, 0.1, True, #12/31/2019#",
        "'ALICE', 'london', Null, False, Null",
        "'Dave', 'Berlin', 0.2, True, #6/30/2020 13:30#",
    };
    for (const char* values : customers)
        run(std::string("INSERT INTO Customers (Name, City, Balance, Active, Joined) VALUES (") +
            values + ")");
    const char* orders[] = {
        "10, 1, 0.1, 1, 'first'", "11, 1, 0.2, 2, Null",        "12, 2, 0.3, 3, 'x'",
        "13, 3, 1.15, 1, Null",   "14, 9, 5, 5, 'no customer'",
    };
    for (const char* values : orders)
        run(std::string("INSERT INTO Orders VALUES (") + values + ")");
}

}  // namespace tavrix::engine::sql::testing

/*
 * Turns SQLite's row-by-row changes into parameterised INSERT, UPDATE and DELETE statements on the
 * server. Every value goes into one ServerParameters list, so placeholders are numbered in the
 * order the text is built. An existing row is found by the condition rowCondition builds from its
 * rowid. An UPDATE or DELETE that touches no row is reported as a deleted record.
 */
#include "engine/server/ServerChanges.h"

#include "engine/base/ErrorNumbers.h"
#include "engine/contract/Quote.h"
#include "engine/server/ServerScan.h"
#include "engine/server/ServerValues.h"

namespace tavrix::engine::server {

namespace {

// The table's name for a statement that changes it, once it is known to have a rowid.
const std::string& changeableTable(AttachedTable& table) {
    // serverTable() is called first because it is what fills keyColumns(). On a table not yet
    // looked up, checking the key before it would see an empty list.
    const std::string& name = table.serverTable().qualifiedName;
    if (table.keyColumns().empty())
        throw EngineError(err::kReadOnly,
                          "The attached table '" + table.name +
                              "' cannot be changed: its server table has no primary key, nor a "
                              "unique index on required fields, to find a row by. Give it "
                              "one on the server and the table can be changed.",
                          kSourceTableDef);
    return name;
}

// The key columns in key order, for RETURNING. insertRow hands their texts to rowidOf in this same
// order.
std::string keyNames(const AttachedTable& table) {
    std::string names;
    for (int key : table.keyColumns())
        names += (names.empty() ? "" : ", ") + sql::quoteIdentifier(table.columns[key].name);
    return names;
}

void rowNotFound() {
    throw EngineError(err::kRecordDeleted, "The record is deleted: it is no longer on the server.",
                      kSourceTableDef);
}

std::string keyCondition(const AttachedTable& table, sqlite3_value* rowid,
                         ServerParameters& parameters) {
    // rowCondition adds its key values to the same parameters, after any already there. No
    // condition means the rowid stands for no known row.
    auto condition = rowCondition(table, sqlite3_value_int64(rowid), parameters);
    if (!condition) rowNotFound();
    return *condition;
}

std::string valueFor(const sql::ColumnDef& column, sqlite3_value* value,
                     ServerParameters& parameters) {
    auto expression = serverValue(value, column.type, parameters);
    if (!expression)
        throw EngineError(err::kConversionFailed,
                          "The value does not fit the field '" + column.name + "'.",
                          kSourceTableDef);
    return *expression;
}

// One row changed, or Jet's 3167: another user deleted it since it was read.
void expectOneRow(const PgResult& result) {
    if (std::string_view(PQcmdTuples(result.get())) == "0") rowNotFound();
}

}  // namespace

void insertRow(AttachedTable& table, sqlite3_value** values, sqlite3_int64* rowid) {
    const std::string& name = changeableTable(table);
    ServerParameters parameters;
    std::string names, expressions;
    for (size_t i = 0; i < table.columns.size(); ++i) {
        // Values arrive in column order, so values[i] belongs to columns[i].
        const sql::ColumnDef& c = table.columns[i];
        // A counter left Null takes its next value on the server.
        if ((c.attributes & kFieldAutoIncrement) && sqlite3_value_type(values[i]) == SQLITE_NULL)
            continue;
        names += (names.empty() ? "" : ", ") + sql::quoteIdentifier(c.name);
        expressions += (expressions.empty() ? "" : ", ") + valueFor(c, values[i], parameters);
    }
    // With every column skipped, for example only a Null counter, the statement is DEFAULT VALUES.
    // With an int4 serial key id and a field name, inserting (Null, 'x') sends in effect INSERT
    // INTO t (name) VALUES ($1) RETURNING id. A returned id of 42 then becomes rowid 42.
    std::string sql =
        "INSERT INTO " + name +
        (names.empty() ? " DEFAULT VALUES" : " (" + names + ") VALUES (" + expressions + ")") +
        " RETURNING " + keyNames(table);
    PgResult result = table.connection->exec(sql, parameters);
    ServerRowKeys::Key key;
    // Only row 0 is read: an INSERT of one row returns one row.
    for (int k = 0; k < PQnfields(result.get()); ++k)
        key.emplace_back(PQgetvalue(result.get(), 0, k));
    *rowid = table.rowidOf(key);
}

void updateRow(AttachedTable& table, sqlite3_value* oldRowid, sqlite3_value** values) {
    const std::string& name = changeableTable(table);
    ServerParameters parameters;
    std::string assignments;
    for (size_t i = 0; i < table.columns.size(); ++i) {
        if (sqlite3_value_nochange(values[i])) continue;  // not among the fields set
        assignments += (assignments.empty() ? "" : ", ") +
                       sql::quoteIdentifier(table.columns[i].name) + " = " +
                       valueFor(table.columns[i], values[i], parameters);
    }
    // With no field set, nothing is sent, and the row is not checked to still be there.
    if (assignments.empty()) return;
    // keyCondition runs after the assignments are built, so its placeholders follow theirs.
    std::string sql = "UPDATE " + name + " SET " + assignments + " WHERE " +
                      keyCondition(table, oldRowid, parameters);
    expectOneRow(table.connection->exec(sql, parameters));
}

void deleteRow(AttachedTable& table, sqlite3_value* rowid) {
    const std::string& name = changeableTable(table);
    ServerParameters parameters;
    std::string sql = "DELETE FROM " + name + " WHERE " + keyCondition(table, rowid, parameters);
    expectOneRow(table.connection->exec(sql, parameters));
}

}  // namespace tavrix::engine::server

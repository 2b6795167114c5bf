#include "ServerChanges.h"

#include "ServerValues.h"

namespace tavrix::engine::server {

namespace {

// The table's name for a statement that changes it, once it is known to have a rowid.
const std::string& changeableTable(AttachedTable& table) {
    const std::string& name = table.serverTable().qualifiedName;
    if (table.keyColumn() < 0)
        throw EngineError(3027,
                          "The attached table '" + table.name +
                              "' cannot be changed: its server table has no primary key of one "
                              "integer column.",
                          kSourceTableDef);
    return name;
}

std::string keyName(const AttachedTable& table) {
    return sql::quoteIdentifier(table.columns[table.keyColumn()].name);
}

std::string keyCondition(const AttachedTable& table, sqlite3_value* rowid,
                         ServerParameters& parameters) {
    return keyName(table) + " = " + parameters.add(std::to_string(sqlite3_value_int64(rowid))) +
           "::int8";
}

std::string valueFor(const sql::ColumnDef& column, sqlite3_value* value,
                     ServerParameters& parameters) {
    auto expression = serverValue(value, column.type, parameters);
    if (!expression)
        throw EngineError(3421, "The value does not fit the field '" + column.name + "'.",
                          kSourceTableDef);
    return *expression;
}

// One row changed, or Jet's 3167: another user deleted it since it was read.
void expectOneRow(const PgResult& result) {
    if (std::string_view(PQcmdTuples(result.get())) == "0")
        throw EngineError(3167, "The record is deleted: it is no longer on the server.",
                          kSourceTableDef);
}

}  // namespace

void insertRow(AttachedTable& table, sqlite3_value** values, sqlite3_int64* rowid) {
    const std::string& name = changeableTable(table);
    ServerParameters parameters;
    std::string names, expressions;
    for (size_t i = 0; i < table.columns.size(); ++i) {
        const sql::ColumnDef& c = table.columns[i];
        // A counter left Null takes its next value on the server.
        if ((c.attributes & kFieldAutoIncrement) && sqlite3_value_type(values[i]) == SQLITE_NULL)
            continue;
        names += (names.empty() ? "" : ", ") + sql::quoteIdentifier(c.name);
        expressions += (expressions.empty() ? "" : ", ") + valueFor(c, values[i], parameters);
    }
    std::string sql =
        "INSERT INTO " + name +
        (names.empty() ? " DEFAULT VALUES" : " (" + names + ") VALUES (" + expressions + ")") +
        " RETURNING " + keyName(table);
    PgResult result = table.connection->exec(sql, parameters);
    *rowid = std::strtoll(PQgetvalue(result.get(), 0, 0), nullptr, 10);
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
    if (assignments.empty()) return;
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

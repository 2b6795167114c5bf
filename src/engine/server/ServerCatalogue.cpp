/*
 * Describes a server table for the engine by querying the server's catalogue with parameters.
 * findServerTable resolves a source name to the table's oid and quoted name. serverColumns and
 * serverUniqueKeys then read pg_attribute and pg_index by that oid: the first maps each column's
 * server type to a Jet type, the second groups index columns into keys. The describe functions do
 * the same from a Connect string, each on a connection of its own that is dropped when they
 * return.
 */
#include "engine/server/ServerCatalogue.h"

#include "engine/base/ErrorNumbers.h"
#include "engine/base/FieldShape.h"
#include "engine/server/ServerTables.h"

namespace tavrix::engine::server {

namespace {

// varchar and numeric keep their declared size in the type modifier, offset by 4.
constexpr int kTypmodOffset = 4;
// The longest varchar still read as a Jet Text; a longer one becomes a Memo.
constexpr int kLongestText = 255;

// The text of one cell, owned by the result. libpq gives an empty string for a Null.
const char* value(const PgResult& result, int row, int column) {
    return PQgetvalue(result.get(), row, column);
}

// The Jet type of a server type, with the declared length of a Text; nullopt for none.
std::optional<std::pair<JetType, int>> jetTypeOf(std::string_view type, int typmod) {
    if (type == "int2") return std::pair(JetType::Integer, 0);
    if (type == "int4") return std::pair(JetType::Long, 0);
    // int8 has no Jet type: Jet has no 64-bit integer, and a Double would round the larger
    // values, and write them back rounded when the row changes.
    if (type == "float4") return std::pair(JetType::Single, 0);
    if (type == "float8") return std::pair(JetType::Double, 0);
    if (type == "money") return std::pair(JetType::Currency, 0);
    // A numeric(19,4) has the modifier ((19 << 16) | 4) + 4 = 1245192 and maps to Currency. A
    // numeric of any other precision or scale has no Jet type.
    if (type == "numeric" && typmod == ((19 << 16) | 4) + kTypmodOffset)
        return std::pair(JetType::Currency, 0);
    if (type == "bool") return std::pair(JetType::Boolean, 0);
    if (type == "date" || type == "timestamp") return std::pair(JetType::Date, 0);
    // A varchar(50) has the modifier 54 and gives a Text of 50. A varchar(300), or a varchar with
    // no length (modifier -1), falls through to Memo below.
    if (type == "varchar" && typmod >= kTypmodOffset && typmod - kTypmodOffset <= kLongestText)
        return std::pair(JetType::Text, typmod - kTypmodOffset);
    if (type == "varchar" || type == "text") return std::pair(JetType::Memo, 0);
    if (type == "bytea") return std::pair(JetType::LongBinary, 0);
    return std::nullopt;
}

// A query of the server's catalogue about one table, whose oid it takes as $1.
PgResult catalogueQuery(ServerConnection& connection, const ServerTable& table, const char* sql) {
    ServerParameters parameters;
    // The oid goes as text; each query casts $1 back to oid.
    parameters.add(table.oid);
    return connection.exec(sql, parameters);
}

}  // namespace

ServerTable findServerTable(ServerConnection& connection, std::string_view source) {
    ServerParameters parameters;
    parameters.add(std::string(source));
    // to_regclass gives Null, not an error, for a name that resolves to nothing, so an unknown
    // name yields no row. The relkind list keeps tables, partitioned tables, views, materialized
    // views and foreign tables.
    PgResult result = connection.exec(
        "SELECT c.oid, quote_ident(n.nspname) || '.' || quote_ident(c.relname) "
        "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
        "WHERE c.oid = to_regclass($1) AND c.relkind IN ('r', 'p', 'v', 'm', 'f')",
        parameters);
    if (PQntuples(result.get()) == 0)
        throw EngineError(
            err::kObjectNotFound,
            "The engine could not find the object '" + std::string(source) + "' on the server.",
            kSourceTableDef);
    // The oid as decimal text, and the qualified name ready to write into a statement.
    return {value(result, 0, 0), value(result, 0, 1)};
}

std::vector<sql::ColumnDef> serverColumns(ServerConnection& connection, const ServerTable& table) {
    // Column 5 is true for an identity column, or for one whose default calls nextval, as a
    // serial's does.
    PgResult result = catalogueQuery(
        connection, table,
        "SELECT a.attname, t.typname, a.atttypmod, a.attnotnull, format_type(a.atttypid, "
        "a.atttypmod), a.attidentity <> '' OR coalesce(pg_get_expr(d.adbin, d.adrelid) LIKE "
        "'nextval(%', false) "
        "FROM pg_attribute a JOIN pg_type t ON t.oid = a.atttypid "
        "LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum "
        "WHERE a.attrelid = $1::oid AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum");
    std::vector<sql::ColumnDef> columns;
    for (int row = 0; row < PQntuples(result.get()); ++row) {
        std::string name = value(result, row, 0);
        auto type = jetTypeOf(value(result, row, 1), std::atoi(value(result, row, 2)));
        if (!type)
            throw EngineError(err::kInvalidFieldType,
                              "The column '" + name + "' of " + table.qualifiedName +
                                  " is of the server type " + value(result, row, 4) +
                                  ", which no Jet type holds.",
                              kSourceTableDef);
        // A counter is a serial or identity int4: Jet's AutoNumber is a Long.
        bool counter = type->first == JetType::Long && value(result, row, 5)[0] == 't';
        sql::ColumnDef column;
        column.name = name;
        column.type = type->first;
        column.size = fieldSize(type->first, type->second);
        column.attributes = fieldAttributes(type->first, counter, true);
        // Booleans come back as the text t or f, so the first character decides.
        column.required = value(result, row, 3)[0] == 't';
        columns.push_back(std::move(column));
    }
    return columns;
}

std::vector<std::vector<std::string>> serverUniqueKeys(ServerConnection& connection,
                                                       const ServerTable& table) {
    // Ordering by NOT indisprimary puts the primary key's rows first. Ordering then by indexrelid
    // and position keeps each index's columns together and in key order.
    PgResult result =
        catalogueQuery(connection, table,
                       "SELECT i.indexrelid, a.attname FROM pg_index i "
                       "CROSS JOIN LATERAL unnest(i.indkey) WITH ORDINALITY k(attnum, position) "
                       "JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = k.attnum "
                       "WHERE i.indrelid = $1::oid AND i.indisunique AND i.indpred IS NULL "
                       "AND i.indexprs IS NULL "
                       "ORDER BY NOT i.indisprimary, i.indexrelid, k.position");
    std::vector<std::vector<std::string>> keys;
    std::string index;
    for (int row = 0; row < PQntuples(result.get()); ++row) {
        // A new key starts wherever the index oid changes. A primary key (a, b) and a unique index
        // on c give [[a, b], [c]].
        if (keys.empty() || index != value(result, row, 0)) {
            index = value(result, row, 0);
            keys.emplace_back();
        }
        keys.back().push_back(value(result, row, 1));
    }
    return keys;
}

sql::TableShape describeServerTable(std::string_view connect, std::string_view sourceTable) {
    // serverConninfo throws on a bad Connect string before any connection is tried.
    ServerConnection connection(serverConninfo(connect));
    ServerTable table = findServerTable(connection, sourceTable);
    sql::TableShape shape;
    shape.name = std::string(sourceTable);
    shape.columns = serverColumns(connection, table);
    return shape;
}

std::vector<std::vector<std::string>> describeServerUniqueKeys(std::string_view connect,
                                                               std::string_view sourceTable) {
    ServerConnection connection(serverConninfo(connect));
    return serverUniqueKeys(connection, findServerTable(connection, sourceTable));
}

}  // namespace tavrix::engine::server

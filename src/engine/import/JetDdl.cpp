/*
 * Builds the Jet SQL text that the import runs: CREATE TABLE with column declarations and the
 * primary key, CREATE INDEX, ALTER TABLE for relationships, and a parameterised INSERT for a
 * table's rows. Each table, column, index and constraint name is wrapped in square brackets.
 * Defaults reach createTableSql already turned into expressions by defaultValueExpression. The
 * INSERT's parameter names come from insertParameterName, so callers binding values must use the
 * same numbering.
 */
#include "engine/import/JetDdl.h"

namespace tavrix::engine::jet {
namespace {

// The type as a column declaration names it; sizes are added by the caller.
std::string typeName(JetType type) {
    switch (type) {
        case JetType::Boolean:
            return "BIT";
        case JetType::Byte:
            return "BYTE";
        case JetType::Integer:
            return "SHORT";
        case JetType::Long:
            return "LONG";
        case JetType::Currency:
            return "CURRENCY";
        case JetType::Single:
            return "SINGLE";
        case JetType::Double:
            return "DOUBLE";
        case JetType::Date:
            return "DATETIME";
        case JetType::Binary:
            return "BINARY";
        case JetType::Text:
            return "TEXT";
        case JetType::LongBinary:
            return "LONGBINARY";
        case JetType::Memo:
            return "MEMO";
        case JetType::Guid:
            return "GUID";
        case JetType::Empty:
            break;
    }
    // Reached for Empty and for any value outside the listed cases.
    return "TEXT";
}

std::string columnDeclaration(const JetColumn& column, const std::string& defaultValue) {
    std::string sql = bracketed(column.name) + " ";
    // An autoincrement column is declared as COUNTER alone, so its size, NOT NULL and default are
    // all dropped.
    if (column.autoIncrement) return sql + "COUNTER";
    sql += typeName(column.type);
    // Only Text and Binary take a size, and a size of 0 leaves it off: Text of size 50 gives
    // "[Name] TEXT(50)".
    if ((column.type == JetType::Text || column.type == JetType::Binary) && column.size > 0)
        sql.append("(").append(std::to_string(column.size)).append(")");
    if (column.required) sql += " NOT NULL";
    if (!defaultValue.empty()) sql += " DEFAULT " + defaultValue;
    return sql;
}

std::string columnList(const std::vector<std::string>& names) {
    std::string list;
    // {"A", "B"} gives "[A], [B]".
    for (const auto& name : names) list += (list.empty() ? "" : ", ") + bracketed(name);
    return list;
}

}  // namespace

std::string bracketed(const std::string& name) { return "[" + name + "]"; }

// The first index marked primary wins, and nullptr means the table has no key.
const JetIndex* primaryKey(const JetTable& table) {
    for (const auto& index : table.indexes)
        if (index.primary) return &index;
    return nullptr;
}

std::string defaultValueExpression(const std::string& stored) {
    // "  =Now()" finds '=', skips past it and the spaces after it, and returns "Now()"; an
    // all-space value or "= " returns empty, meaning no default.
    size_t start = stored.find_first_not_of(' ');
    if (start == std::string::npos) return "";
    if (stored[start] == '=') start = stored.find_first_not_of(' ', start + 1);
    return start == std::string::npos ? "" : stored.substr(start);
}

std::string createTableSql(const JetTable& table, const std::vector<std::string>& defaults) {
    std::string sql = "CREATE TABLE " + bracketed(table.name) + " (";
    for (size_t i = 0; i < table.columns.size(); ++i)
        sql += (i ? ", " : "") +
               columnDeclaration(table.columns[i], i < defaults.size() ? defaults[i] : "");
    if (const JetIndex* key = primaryKey(table)) {
        std::vector<std::string> names;
        for (const auto& column : key->columns) names.push_back(column.column);
        // Key columns keep their order; a descending flag is not written here.
        sql += ", CONSTRAINT " + bracketed(key->name) + " PRIMARY KEY (" + columnList(names) + ")";
    }
    return sql + ")";
}

std::string createIndexSql(const std::string& table, const JetIndex& index) {
    std::string sql = std::string("CREATE ") + (index.unique ? "UNIQUE " : "") + "INDEX " +
                      bracketed(index.name) + " ON " + bracketed(table) + " (";
    for (size_t i = 0; i < index.columns.size(); ++i)
        sql += (i ? ", " : "") + bracketed(index.columns[i].column) +
               (index.columns[i].descending ? " DESC" : "");
    sql += ")";
    if (index.required) sql += " WITH DISALLOW NULL";
    // WITH appears only once: required and ignoreNulls give "WITH DISALLOW NULL IGNORE NULL", and
    // ignoreNulls alone gives "WITH IGNORE NULL".
    if (index.ignoreNulls) sql += index.required ? " IGNORE NULL" : " WITH IGNORE NULL";
    return sql;
}

std::string addRelationshipSql(const JetRelationship& relationship) {
    std::vector<std::string> columns, referenced;
    for (const auto& pair : relationship.columns) {
        columns.push_back(pair.column);
        referenced.push_back(pair.referencedColumn);
    }
    return "ALTER TABLE " + bracketed(relationship.table) + " ADD CONSTRAINT " +
           bracketed(relationship.name) + " FOREIGN KEY (" + columnList(columns) + ") REFERENCES " +
           bracketed(relationship.referencedTable) + " (" + columnList(referenced) + ")" +
           (relationship.cascadeUpdates() ? " ON UPDATE CASCADE" : "") +
           (relationship.cascadeDeletes() ? " ON DELETE CASCADE" : "");
}

std::string insertParameterName(size_t index) {
    // Numbered from 1, so index 0 gives "Import value 1"; the name holds spaces, so insertRowSql
    // brackets it.
    return "Import value " + std::to_string(index + 1);
}

std::string insertRowSql(const JetTable& table) {
    std::string declarations, columns, values;
    for (size_t i = 0; i < table.columns.size(); ++i) {
        const std::string separator = i ? ", " : "";
        const std::string parameter = bracketed(insertParameterName(i));
        // Each parameter is declared with its column's type name, without a size.
        declarations += separator + parameter + " " + typeName(table.columns[i].type);
        columns += separator + bracketed(table.columns[i].name);
        values += separator + parameter;
    }
    // Table T with columns A (Long) and B (Text) gives "PARAMETERS [Import value 1] LONG, [Import
    // value 2] TEXT; INSERT INTO [T] ([A], [B]) VALUES ([Import value 1], [Import value 2])".
    return "PARAMETERS " + declarations + "; INSERT INTO " + bracketed(table.name) + " (" +
           columns + ") VALUES (" + values + ")";
}

}  // namespace tavrix::engine::jet

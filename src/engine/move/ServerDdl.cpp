/*
 * Builds PostgreSQL statements for a moved table as plain strings and runs none of them. Every
 * table, field, index and constraint name passes through serverIdentifier, which refuses names the
 * server would cut short and doubles embedded double quotes, and every field type passes through
 * serverTypeOf. createTableSql carries the fields and the primary key, createIndexSql the other
 * indexes, addReferenceSql the foreign keys and advanceSequenceSql the serial sequences. Nothing
 * here checks that a referenced table exists on the server.
 */
#include "engine/move/ServerDdl.h"

#include <algorithm>

#include "engine/base/EngineError.h"
#include "engine/base/ErrorNumbers.h"
#include "engine/value/Value.h"

namespace tavrix::engine::move {

namespace {

// PostgreSQL keeps names of up to 63 bytes and cuts longer ones short without a word.
constexpr std::size_t kLongestServerName = 63;

// Quotes each field and joins them with ", "; an empty list gives an empty string. A quoted name
// is never empty, so list.empty() is true only before the first field.
std::string fieldList(const std::vector<std::string>& fields) {
    std::string list;
    for (const std::string& field : fields)
        list += (list.empty() ? "" : ", ") + serverIdentifier(field);
    return list;
}

// A PostgreSQL string literal with every single quote doubled, so it's becomes 'it''s'; used only
// for the text arguments of pg_get_serial_sequence.
std::string textLiteral(std::string_view text) {
    std::string literal = "'";
    for (char c : text) literal += c == '\'' ? std::string("''") : std::string(1, c);
    return literal + "'";
}

// Index names are one namespace per schema on the server, where ours are per table, so each
// is made from both; a pair too long for the server gets the table's name and a number.
std::string serverIndexName(const MovedTable& table, const MovedIndex& index, std::size_t ordinal) {
    // Example: table Orders with index ByDate gives Orders_ByDate. Only a pair over 63 bytes falls
    // back: for ordinal 2 the suffix is _3 and the table name is cut to its first 60 bytes. The
    // ordinal counts every index of the table, the primary key included, so two long names of one
    // table get different numbers.
    const std::string name = table.shape.name + "_" + index.name;
    if (name.size() <= kLongestServerName) return name;
    const std::string number = "_" + std::to_string(ordinal + 1);
    std::string prefix = table.shape.name.substr(0, kLongestServerName - number.size());
    // Never cut a UTF-8 character in two.
    while (!prefix.empty() && (static_cast<unsigned char>(prefix.back()) & 0xC0) == 0x80)
        prefix.pop_back();
    // The loop drops trailing continuation bytes and this line drops the lead byte before them, so
    // the last character, whole or cut, is removed and the prefix ends on a character boundary.
    if (!prefix.empty() && (static_cast<unsigned char>(prefix.back()) & 0x80)) prefix.pop_back();
    return prefix + number;
}

// AutoNumber means a Long with the auto-increment attribute; that bit on any other type is ignored
// here.
bool isAutoNumber(const sql::ColumnDef& column) {
    return column.type == JetType::Long && (column.attributes & kFieldAutoIncrement);
}

}  // namespace

std::string serverIdentifier(std::string_view name) {
    // The limit is on bytes, not characters: a 30-character name in a script of three-byte
    // characters is 90 bytes and is refused.
    if (name.size() > kLongestServerName || name.find('\0') != std::string_view::npos)
        throw EngineError(err::kInvalidName,
                          "'" + std::string(name) +
                              "' cannot be a name on the server: it is longer than 63 bytes. "
                              "Rename it before moving it.",
                          kSourceDatabase);
    std::string quoted = "\"";
    // Case is kept because quoted identifiers are not folded; an embedded double quote is doubled,
    // so a"b becomes "a""b".
    for (char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::string serverTypeOf(std::string_view table, const sql::ColumnDef& column) {
    switch (column.type) {
        case JetType::Boolean:
            return "boolean";
        case JetType::Byte:  // attached again, it reads back as Integer
        case JetType::Integer:
            return "smallint";
        case JetType::Long:
            // serial gives the column its own sequence, which advanceSequenceSql later moves past
            // the copied values.
            return isAutoNumber(column) ? "serial" : "integer";
        case JetType::Currency:
            return "numeric(19,4)";
        case JetType::Single:
            return "real";
        case JetType::Double:
            return "double precision";
        case JetType::Date:
            return "timestamp";
        case JetType::Text:
            // A Text field with no size (0 or less) becomes varchar(255); a size of 50 becomes
            // varchar(50).
            return "varchar(" + std::to_string(column.size > 0 ? column.size : 255) + ")";
        case JetType::Memo:
            return "text";
        case JetType::Binary:  // attached again, it reads back as LongBinary
        case JetType::LongBinary:
            return "bytea";
        default:
            // Any type not listed above lands here, so the table gets no statement at all.
            throw EngineError(err::kInvalidFieldType,
                              "The field '" + std::string(table) + "." + column.name +
                                  "' has a type the server has no equal for (" +
                                  std::string(jetTypeName(column.type)) +
                                  "); change its type or leave the table where it is.",
                              kSourceDatabase);
    }
}

std::string createTableSql(const MovedTable& table) {
    std::string sql = "CREATE TABLE " + serverIdentifier(table.shape.name) + " (";
    for (std::size_t i = 0; i < table.shape.columns.size(); ++i) {
        const sql::ColumnDef& column = table.shape.columns[i];
        sql += (i ? ", " : "") + serverIdentifier(column.name) + " " +
               serverTypeOf(table.shape.name, column);
        if (column.required) sql += " NOT NULL";
    }
    // The first index flagged primary supplies the PRIMARY KEY clause; createIndexSql leaves
    // primary indexes out so the key is not made twice.
    const auto primary = std::find_if(table.indexes.begin(), table.indexes.end(),
                                      [](const MovedIndex& index) { return index.primary; });
    if (primary != table.indexes.end()) sql += ", PRIMARY KEY (" + fieldList(primary->fields) + ")";
    return sql + ")";
}

std::vector<std::string> createIndexSql(const MovedTable& table) {
    std::vector<std::string> statements;
    for (std::size_t i = 0; i < table.indexes.size(); ++i) {
        const MovedIndex& index = table.indexes[i];
        if (index.primary) continue;
        // i counts over all indexes, primary ones included, which keeps the fallback numbers of
        // serverIndexName stable.
        statements.push_back(std::string("CREATE ") + (index.unique ? "UNIQUE " : "") + "INDEX " +
                             serverIdentifier(serverIndexName(table, index, i)) + " ON " +
                             serverIdentifier(table.shape.name) + " (" + fieldList(index.fields) +
                             ")");
    }
    return statements;
}

std::vector<std::string> addReferenceSql(const MovedTable& table) {
    std::vector<std::string> statements;
    // The referenced table is named by its stored name, so it must exist on the server under that
    // same name when the statement runs.
    for (const MovedReference& reference : table.references) {
        std::string sql = "ALTER TABLE " + serverIdentifier(table.shape.name) + " ADD CONSTRAINT " +
                          serverIdentifier(reference.name) + " FOREIGN KEY (" +
                          fieldList(reference.fields) + ") REFERENCES " +
                          serverIdentifier(reference.referencedTable) + " (" +
                          fieldList(reference.referencedFields) + ")";
        if (reference.cascadeUpdates) sql += " ON UPDATE CASCADE";
        if (reference.cascadeDeletes) sql += " ON DELETE CASCADE";
        statements.push_back(std::move(sql));
    }
    return statements;
}

std::vector<std::string> advanceSequenceSql(const MovedTable& table) {
    std::vector<std::string> statements;
    for (const sql::ColumnDef& column : table.shape.columns) {
        if (!isAutoNumber(column)) continue;
        const std::string name = serverIdentifier(column.name);
        // The table's name goes in as a quoted identifier, the field's as it is.
        statements.push_back("SELECT setval(pg_get_serial_sequence(" +
                             textLiteral(serverIdentifier(table.shape.name)) + ", " +
                             textLiteral(column.name) + "), COALESCE(MAX(" + name +
                             "), 0) + 1, false) FROM " + serverIdentifier(table.shape.name));
    }
    return statements;
}

}  // namespace tavrix::engine::move

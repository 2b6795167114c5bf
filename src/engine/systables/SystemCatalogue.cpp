/*
 * Reads and writes the three catalogue tables through the connection's cached statements, and
 * falls back to SQLite's own schema for tables made outside the engine. Saved queries live in the
 * queries table: each write notes a catalogue change on the connection, and after the write,
 * entries that read the query's name are forgotten. A user table is described by one table row
 * plus one field row per column, keyed by ordinal. tables() merges those descriptions with
 * sqlite_schema. Name lookups bind the caller's spelling and rely on the NOCASE collation of the
 * name columns; the statements name the columns upgradeCatalogue adds, so an older file needs that
 * call first.
 */
#include "engine/systables/SystemCatalogue.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "engine/base/FieldShape.h"
#include "engine/contract/Quote.h"
#include "engine/contract/RowidKey.h"
#include "engine/emit/DdlStatements.h"
#include "engine/server/ServerTables.h"
#include "engine/storage/Connection.h"
#include "engine/systables/QueryEntryText.h"
#include "engine/value/TextCompare.h"

namespace tavrix::engine {

namespace {

// Handed to every statement this file prepares or runs.
const std::string kSource = kSourceDatabase;

// False when text is shorter than prefix, so substr never cuts short. Otherwise the leading
// prefix.size() bytes are compared with equalsIgnoreCase.
bool startsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

// The Jet shape of a column made outside the engine, from its declared SQLite type: the
// Jet type names where they are used, SQLite's own affinity rules for the rest.
sql::ColumnDef columnFromDeclaredType(std::string name, std::string declared, bool notNull) {
    // Upper-cased so that the name map and the substring tests below match any letter case:
    // "varchar(50)" becomes "VARCHAR(50)".
    for (char& c : declared) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    int32_t length = 0;
    // The length is the first number after the parenthesis, and the rest is cut off. "VARCHAR
    // (50)" gives 50 and, once trailing spaces go, "VARCHAR". "DECIMAL(10,2)" gives 10. Without a
    // parenthesis, or with no number after it, atoi leaves 0.
    if (auto open = declared.find('('); open != std::string::npos) {
        length = std::atoi(declared.c_str() + open + 1);
        declared.resize(open);
    }
    while (!declared.empty() && declared.back() == ' ') declared.pop_back();

    // Exact Jet names are tried before the substring rules. So "SMALLINT" is Integer rather than
    // Long through "INT", and "LONGTEXT" is Memo rather than Text.
    static const std::map<std::string, JetType, std::less<>> kJetNames = {
        {"BIT", JetType::Boolean},       {"BOOLEAN", JetType::Boolean},
        {"YESNO", JetType::Boolean},     {"BYTE", JetType::Byte},
        {"SHORT", JetType::Integer},     {"SMALLINT", JetType::Integer},
        {"CURRENCY", JetType::Currency}, {"MONEY", JetType::Currency},
        {"SINGLE", JetType::Single},     {"DATETIME", JetType::Date},
        {"DATE", JetType::Date},         {"TIME", JetType::Date},
        {"TIMESTAMP", JetType::Date},    {"MEMO", JetType::Memo},
        {"LONGTEXT", JetType::Memo},     {"GUID", JetType::Guid},
    };
    // Whatever no rule below claims stays Double, as SQLite's REAL and NUMERIC affinities do:
    // "FLOAT", "DECIMAL" or "NUMERIC" all land here.
    JetType type = JetType::Double;
    if (auto found = kJetNames.find(declared); found != kJetNames.end()) {
        type = found->second;
    } else if (declared.find("INT") != std::string::npos) {
        type = JetType::Long;
    } else if (declared.find("CHAR") != std::string::npos ||
               declared.find("CLOB") != std::string::npos ||
               declared.find("TEXT") != std::string::npos) {
        type = JetType::Text;
    } else if (declared.empty() || declared.find("BLOB") != std::string::npos) {
        type = JetType::LongBinary;
    }
    sql::ColumnDef column;
    column.name = std::move(name);
    column.type = type;
    // The size and attributes come from the same helpers as any field, fed the parsed length. No
    // default value is recovered, so defaultValue stays empty.
    column.size = fieldSize(type, length);
    column.attributes = fieldAttributes(type, false, false);
    column.required = notNull;
    return column;
}

// What the catalogue keeps of each saved query's analysis (see running/QueryEntry.h): the
// Parameters collection, the names its compile asked about, and the schema version it
// was made against.
const std::vector<std::string> kQueryEntryColumns = {"parameters TEXT", "names_read TEXT",
                                                     "stamp INTEGER"};

// What the catalogue keeps of an attached table besides its fields.
const std::vector<std::string> kLinkColumns = {"connect TEXT", "source_table TEXT"};

// A QueryRecord as queryFromRow reads it: the parameters only from an entry made against
// the schema as it is.
constexpr const char* kQueryRecordColumns =
    "name, sql, type, created, updated, CASE WHEN stamp = (SELECT schema_version FROM "
    "pragma_schema_version) THEN parameters END";

// ", a TEXT, b INTEGER": columns to add to a CREATE TABLE's list.
std::string columnList(const std::vector<std::string>& columns) {
    // Each column is prefixed by ", " so the result goes straight after a table's fixed columns;
    // an empty list adds nothing.
    std::string list;
    for (const std::string& column : columns) list += ", " + column;
    return list;
}

// The column order is kQueryRecordColumns's: 0 name through 4 updated, then 5 the parameters, or
// Null when the entry's stamp is not the current schema version. A text that decodeParameters
// rejects also leaves nullopt, so the record reads as having no entry that holds.
QueryRecord queryFromRow(const Statement& row) {
    QueryRecord record;
    record.name = row.columnText(0);
    record.sql = row.columnText(1);
    record.type = static_cast<QueryType>(row.columnInt(2));
    record.created = Date{row.columnDouble(3)};
    record.updated = Date{row.columnDouble(4)};
    if (!row.isNull(5)) record.parameters = decodeParameters(row.columnText(5));
    return record;
}

// Six consecutive columns from `first`: name, type, size, attributes, required, default_value.
// tables() passes 5, after its five table columns; findTable passes 0.
sql::ColumnDef columnFromRow(const Statement& row, int first) {
    sql::ColumnDef column;
    column.name = row.columnText(first);
    column.type = static_cast<JetType>(row.columnInt(first + 1));
    column.size = static_cast<int32_t>(row.columnInt(first + 2));
    column.attributes = static_cast<int32_t>(row.columnInt(first + 3));
    column.required = row.columnInt(first + 4) != 0;
    column.defaultValue = row.columnText(first + 5);
    return column;
}

}  // namespace

// The name columns of the tables and queries tables, and the fields table's table_name, are
// NOCASE, so a lookup bound in any case finds its row. Fields are keyed by (table_name, ordinal)
// without a rowid, so reading them in ordinal order walks the key. The link and entry columns come
// from the lists addMissingColumns uses, so new and upgraded files end up with the same columns.
std::string catalogueSchemaSql() {
    return std::string("CREATE TABLE \"") + kSysTables +
           "\" (name TEXT NOT NULL COLLATE NOCASE PRIMARY KEY, created REAL NOT NULL, "
           "updated REAL NOT NULL" +
           columnList(kLinkColumns) +
           ");\n"
           "CREATE TABLE \"" +
           kSysFields +
           "\" (table_name TEXT NOT NULL COLLATE NOCASE, ordinal INTEGER NOT NULL, "
           "name TEXT NOT NULL, type INTEGER NOT NULL, size INTEGER NOT NULL, "
           "attributes INTEGER NOT NULL, required INTEGER NOT NULL, default_value TEXT, "
           "PRIMARY KEY (table_name, ordinal)) WITHOUT ROWID;\n"
           "CREATE TABLE \"" +
           kSysQueries +
           "\" (name TEXT NOT NULL COLLATE NOCASE PRIMARY KEY, sql TEXT NOT NULL, "
           "type INTEGER NOT NULL, created REAL NOT NULL, updated REAL NOT NULL" +
           columnList(kQueryEntryColumns) + ");\n";
}

namespace {

// Gives a catalogue table the columns it lacks (told by the first of them): a writable file
// gains them, a read-only one is read through a view that has them, all Null.
void addMissingColumns(Connection& connection, bool readOnly, const char* table,
                       const std::string& firstColumn, const std::vector<std::string>& columns) {
    // Only the group's first column is looked for: each group is added all at once, so a file that
    // has the first is taken to have the rest.
    Statement has(connection.handle(),
                  std::string("SELECT 1 FROM pragma_table_info('") + table + "') WHERE name = '" +
                      firstColumn + "'",
                  kSource);
    if (has.step()) return;
    std::string quoted = std::string("\"") + table + "\"";
    if (readOnly) {  // the temp schema is searched first, so this view stands in for the table
        // For kQueryEntryColumns this builds ", NULL AS parameters, NULL AS names_read, NULL AS
        // stamp"; each name is the text before the column's first space.
        std::string nulls;
        for (const std::string& column : columns)
            nulls += ", NULL AS " + column.substr(0, column.find(' '));
        // "main." makes the view, which has the same name but sits in temp, read the real table
        // rather than itself.
        connection.exec(
            "CREATE TEMP VIEW " + quoted + " AS SELECT *" + nulls + " FROM main." + quoted,
            kSource);
        return;
    }
    // One ALTER per column, since SQLite adds a single column per statement.
    for (const std::string& column : columns)
        connection.exec("ALTER TABLE " + quoted + " ADD COLUMN " + column, kSource);
}

}  // namespace

// Each table is checked on its own, so a file lacking any mix of the three groups is brought up to
// date. In a read-only file the Null stamp never equals the schema version, so no query there has
// parameters.
void upgradeCatalogue(Connection& connection, bool readOnly) {
    addMissingColumns(connection, readOnly, kSysFields, "default_value", {"default_value TEXT"});
    addMissingColumns(connection, readOnly, kSysQueries, "parameters", kQueryEntryColumns);
    addMissingColumns(connection, readOnly, kSysTables, "connect", kLinkColumns);
}

int32_t linkAttributes(const std::string& connect) {
    return server::isServerConnect(connect) ? kTableAttachedOdbc : kTableAttached;
}

// Any case matches, e.g. "SQLITE_SEQUENCE" or "tavrixsystables".
bool isSystemTableName(std::string_view name) {
    return startsWithIgnoreCase(name, "sqlite_") || equalsIgnoreCase(name, kSysTables) ||
           equalsIgnoreCase(name, kSysFields) || equalsIgnoreCase(name, kSysQueries);
}

std::vector<QueryRecord> SystemCatalogue::queries() const {
    // The name's NOCASE collation is compareIgnoreCase's order (ASCII letters folded, then
    // bytes), and its key index gives the rows in that order without a sort.
    auto select = connection_.cached(std::string("SELECT ") + kQueryRecordColumns + " FROM \"" +
                                         kSysQueries + "\" ORDER BY name",
                                     kSource);
    std::vector<QueryRecord> records;
    while (select->step()) records.push_back(queryFromRow(*select));
    return records;
}

// Found in any letter case through the NOCASE key; nullopt when no query has the name.
std::optional<QueryRecord> SystemCatalogue::query(std::string_view name) const {
    auto select = connection_.cached(std::string("SELECT ") + kQueryRecordColumns + " FROM \"" +
                                         kSysQueries + "\" WHERE name = ?1",
                                     kSource);
    select->bindText(1, name);
    if (!select->step()) return std::nullopt;
    return queryFromRow(*select);
}

// The new row leaves parameters, names_read and stamp Null, so the query has no entry until one is
// stored. Entries that asked about this name, even ones that found nothing under it, are
// forgotten, since the name may now resolve differently.
void SystemCatalogue::insertQuery(const QueryRecord& record) {
    connection_.noteCatalogueChange();
    auto insert = connection_.cached(std::string("INSERT INTO \"") + kSysQueries +
                                         "\" (name, sql, type, created, updated) "
                                         "VALUES (?1, ?2, ?3, ?4, ?5)",
                                     kSource);
    insert->bindText(1, record.name);
    insert->bindText(2, record.sql);
    insert->bindInt(3, static_cast<int>(record.type));
    insert->bindDouble(4, record.created.days);
    insert->bindDouble(5, record.updated.days);
    insert->step();
    forgetEntriesReading(record.name);
}

// Clearing parameters drops the query's own entry. Returns false, forgetting nothing, when no row
// matched.
bool SystemCatalogue::updateQuery(std::string_view name, const std::string& sql, QueryType type,
                                  Date updated) {
    connection_.noteCatalogueChange();
    auto update =
        connection_.cached(std::string("UPDATE \"") + kSysQueries +
                               "\" SET sql = ?2, type = ?3, updated = ?4, parameters = NULL "
                               "WHERE name = ?1",
                           kSource);
    update->bindText(1, name);
    update->bindText(2, sql);
    update->bindInt(3, static_cast<int>(type));
    update->bindDouble(4, updated.days);
    update->step();
    // sqlite3_changes counts the rows of the last statement finished on this handle, which is the
    // UPDATE just stepped.
    if (sqlite3_changes(connection_.handle()) == 0) return false;
    forgetEntriesReading(name);
    return true;
}

// Works like updateQuery: false and nothing forgotten when no query had the name; otherwise
// entries that read it are dropped.
bool SystemCatalogue::deleteQuery(std::string_view name) {
    connection_.noteCatalogueChange();
    auto remove = connection_.cached(
        std::string("DELETE FROM \"") + kSysQueries + "\" WHERE name = ?1", kSource);
    remove->bindText(1, name);
    remove->step();
    if (sqlite3_changes(connection_.handle()) == 0) return false;
    forgetEntriesReading(name);
    return true;
}

// Looks in three places: saved queries, described tables (including attached ones), and SQLite's
// own tables and views. LIMIT 1 covers the whole compound, so the search stops at the first hit.
// sqlite_schema's name column is not NOCASE, hence the explicit COLLATE there.
bool SystemCatalogue::nameTaken(std::string_view name) const {
    auto select = connection_.cached(
        std::string("SELECT 1 FROM \"") + kSysQueries +
            "\" WHERE name = ?1 UNION ALL SELECT 1 FROM \"" + kSysTables +
            "\" WHERE name = ?1 UNION ALL SELECT 1 FROM sqlite_schema "
            "WHERE type IN ('table', 'view') AND name = ?1 COLLATE NOCASE LIMIT 1",
        kSource);
    select->bindText(1, name);
    return select->step();
}

std::vector<TableRecord> SystemCatalogue::tables() const {
    // Our own descriptions of the user tables, fields in column order.
    std::map<std::string, TableRecord, std::less<>> described;
    {
        auto select = connection_.cached(
            std::string(
                "SELECT t.name, t.created, t.updated, t.connect, t.source_table, f.name, f.type, "
                "f.size, f.attributes, f.required, f.default_value FROM \"") +
                kSysTables + "\" t LEFT JOIN \"" + kSysFields +
                "\" f ON f.table_name = t.name ORDER BY t.name, f.ordinal",
            kSource);
        while (select->step()) {
            // The key is folded as NOCASE compares, so the map groups rows the way the catalogue
            // matches names. Rows come by name, then ordinal, so fields are pushed in column
            // order.
            std::string key = select->columnText(0);
            for (char& c : key) c = foldCase(c);
            TableRecord& record = described[key];
            // An empty name means this table's first row: the header fields are filled once, and
            // later rows only add fields.
            if (record.shape.name.empty()) {
                record.shape.name = select->columnText(0);
                record.created = Date{select->columnDouble(1)};
                record.updated = Date{select->columnDouble(2)};
                record.connect = select->columnText(3);
                record.sourceTable = select->columnText(4);
                // Only attached tables get attributes here; local ones keep 0.
                if (!record.connect.empty()) record.attributes = linkAttributes(record.connect);
            }
            // A Null field name is the LEFT JOIN's row for a table with no fields.
            if (!select->isNull(5)) record.shape.columns.push_back(columnFromRow(*select, 5));
        }
    }

    // Every SQLite table, the catalogue's own included.
    std::vector<std::string> names;
    {
        auto select =
            connection_.cached("SELECT name FROM sqlite_schema WHERE type = 'table'", kSource);
        while (select->step()) names.push_back(select->columnText(0));
    }

    std::vector<TableRecord> tables;
    for (const std::string& name : names) {
        // SQLite's internal tables are left out entirely. The catalogue tables are kept and marked
        // as system objects below.
        if (startsWithIgnoreCase(name, "sqlite_")) continue;
        std::string key = name;
        for (char& c : key) c = foldCase(c);
        // A table the catalogue describes is taken from the map, moved so it is not copied.
        if (auto found = described.find(key); found != described.end()) {
            tables.push_back(std::move(found->second));
            continue;
        }
        // Not described, so either made outside the engine or one of the catalogue tables: its
        // shape comes from SQLite's schema, and its dates stay default.
        TableRecord record;
        if (auto shape = describeFromSchema(name)) record.shape = std::move(*shape);
        if (isSystemTableName(name)) record.attributes = kTableSystemObject;
        tables.push_back(std::move(record));
    }
    // Described entries with a Connect are the attached tables, whose rows are not in this file's
    // tables, so they are added from the map.
    for (auto& [key, record] : described)
        if (!record.connect.empty()) tables.push_back(std::move(record));
    // The merge mixes sqlite_schema order with map order, so one case-insensitive sort by name
    // puts the whole list in order.
    std::sort(tables.begin(), tables.end(), [](const TableRecord& a, const TableRecord& b) {
        return compareIgnoreCase(a.shape.name, b.shape.name) < 0;
    });
    return tables;
}

// Prepared fresh rather than cached, as the SQL differs per table. The quoted name lets any table
// name through as one identifier.
int64_t SystemCatalogue::recordCount(std::string_view table) const {
    Statement count(connection_.handle(), "SELECT count(*) FROM " + sql::quoteIdentifier(table),
                    kSource);
    count.step();
    return count.columnInt(0);
}

void SystemCatalogue::recordCreatedTable(const sql::TableShape& shape, Date now) {
    // A table made in another file of ours (SELECT ... INTO t IN 'path') is that file's:
    // its catalogue records it, in the schema the file is attached as.
    std::string in;
    // In the file's own schema, any earlier record of the name is removed first, fields too, so a
    // re-created table starts clean; that also notes the catalogue change. For another schema
    // nothing is removed, and `in` becomes e.g. "link1"., putting both inserts into that file's
    // catalogue.
    if (shape.schema.empty())
        recordDroppedTable(shape.name);
    else
        in = sql::quoteIdentifier(shape.schema) + ".";
    // ?2 fills both created and updated with `now`.
    auto insertTable = connection_.cached(
        "INSERT INTO " + in + "\"" + kSysTables + "\" (name, created, updated) VALUES (?1, ?2, ?2)",
        kSource);
    insertTable->bindText(1, shape.name);
    insertTable->bindDouble(2, now.days);
    insertTable->step();

    auto insertField =
        connection_.cached("INSERT INTO " + in + "\"" + kSysFields +
                               "\" (table_name, ordinal, name, type, size, attributes, required, "
                               "default_value) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
                           kSource);
    // The ordinal is the position in shape.columns, from 0, which tables() and findTable read back
    // in order.
    for (size_t i = 0; i < shape.columns.size(); ++i) {
        const sql::ColumnDef& column = shape.columns[i];
        // The cached statement was stepped on the previous pass, so it is reset before the new
        // bindings.
        insertField->reset();
        insertField->bindText(1, shape.name);
        insertField->bindInt(2, static_cast<int64_t>(i));
        insertField->bindText(3, column.name);
        insertField->bindInt(4, static_cast<int>(column.type));
        insertField->bindInt(5, column.size);
        insertField->bindInt(6, column.attributes);
        insertField->bindInt(7, column.required ? 1 : 0);
        // An empty default is stored as Null, so "no default" and "" read back the same.
        if (column.defaultValue.empty())
            insertField->bindNull(8);
        else
            insertField->bindText(8, column.defaultValue);
        insertField->step();
    }
}

// Fields go before the table row, both matched by name in any case. A name with no record deletes
// nothing.
void SystemCatalogue::recordDroppedTable(std::string_view name) {
    connection_.noteCatalogueChange();
    auto removeFields = connection_.cached(
        std::string("DELETE FROM \"") + kSysFields + "\" WHERE table_name = ?1", kSource);
    removeFields->bindText(1, name);
    removeFields->step();
    auto removeTable = connection_.cached(
        std::string("DELETE FROM \"") + kSysTables + "\" WHERE name = ?1", kSource);
    removeTable->bindText(1, name);
    removeTable->step();
}

// Changes only the table's updated date; its shape and fields stay as they are.
void SystemCatalogue::touchTable(std::string_view name, Date now) {
    auto update = connection_.cached(
        std::string("UPDATE \"") + kSysTables + "\" SET updated = ?2 WHERE name = ?1", kSource);
    update->bindText(1, name);
    update->bindDouble(2, now.days);
    update->step();
}

void SystemCatalogue::setTableDates(std::string_view name, Date created, Date updated) {
    auto update = connection_.cached(
        std::string("UPDATE \"") + kSysTables + "\" SET created = ?2, updated = ?3 WHERE name = ?1",
        kSource);
    update->bindText(1, name);
    update->bindDouble(2, created.days);
    update->bindDouble(3, updated.days);
    update->step();
}

void SystemCatalogue::setQueryDates(std::string_view name, Date created, Date updated) {
    connection_.noteCatalogueChange();
    auto update = connection_.cached(std::string("UPDATE \"") + kSysQueries +
                                         "\" SET created = ?2, updated = ?3 WHERE name = ?1",
                                     kSource);
    update->bindText(1, name);
    update->bindDouble(2, created.days);
    update->bindDouble(3, updated.days);
    update->step();
}

// A table's third field, for instance, is ordinal 2, as recordCreatedTable wrote it.
void SystemCatalogue::setFieldAttributes(std::string_view table, size_t ordinal,
                                         int32_t attributes) {
    connection_.noteCatalogueChange();
    auto update = connection_.cached(std::string("UPDATE \"") + kSysFields +
                                         "\" SET attributes = ?3 WHERE table_name = ?1 AND "
                                         "ordinal = ?2",
                                     kSource);
    update->bindText(1, table);
    update->bindInt(2, static_cast<int64_t>(ordinal));
    update->bindInt(3, attributes);
    update->step();
}

// Local tables have a Null Connect, since recordCreatedTable never sets one, so only attached
// tables are listed. A read-only file upgraded through a view lists none.
std::vector<LinkRecord> SystemCatalogue::links() const {
    auto select = connection_.cached(std::string("SELECT name, connect, source_table FROM \"") +
                                         kSysTables + "\" WHERE connect IS NOT NULL ORDER BY name",
                                     kSource);
    std::vector<LinkRecord> links;
    while (select->step())
        links.push_back({select->columnText(0), select->columnText(1), select->columnText(2)});
    return links;
}

// nullopt for a local table of that name as well as for a missing one.
std::optional<LinkRecord> SystemCatalogue::findLink(std::string_view name) const {
    auto select = connection_.cached(std::string("SELECT name, connect, source_table FROM \"") +
                                         kSysTables + "\" WHERE name = ?1 AND connect IS NOT NULL",
                                     kSource);
    select->bindText(1, name);
    if (!select->step()) return std::nullopt;
    return LinkRecord{select->columnText(0), select->columnText(1), select->columnText(2)};
}

// recordCreatedTable with an empty schema first drops any earlier record of the name, then writes
// it with `created`. The update then adds the link and sets `updated` apart from `created`.
void SystemCatalogue::recordLink(const LinkRecord& link, const std::vector<sql::ColumnDef>& fields,
                                 Date created, Date updated) {
    sql::TableShape shape;
    shape.name = link.name;
    shape.columns = fields;
    recordCreatedTable(shape, created);
    auto update = connection_.cached(std::string("UPDATE \"") + kSysTables +
                                         "\" SET connect = ?2, source_table = ?3, updated = ?4 "
                                         "WHERE name = ?1",
                                     kSource);
    update->bindText(1, link.name);
    update->bindText(2, link.connect);
    update->bindText(3, link.sourceTable);
    update->bindDouble(4, updated.days);
    update->step();
}

// System names are refused. A name the catalogue lacks is described from SQLite's schema, as a
// table made outside the engine. `link` is filled for any described table, local ones included.
std::optional<sql::TableShape> SystemCatalogue::findTable(std::string_view name,
                                                          LinkRecord* link) const {
    if (isSystemTableName(name)) return std::nullopt;
    // The table and its fields by two plain statements rather than one join: after each
    // schema change SQLite prepares them again, and a join costs it several times as much.
    auto table = connection_.cached(std::string("SELECT name, connect, source_table FROM \"") +
                                        kSysTables + "\" WHERE name = ?1",
                                    kSource);
    table->bindText(1, name);
    if (!table->step()) return describeFromSchema(name);
    sql::TableShape shape;
    shape.name = table->columnText(0);
    if (link) *link = LinkRecord{shape.name, table->columnText(1), table->columnText(2)};
    auto fields = connection_.cached(
        std::string("SELECT name, type, size, attributes, required, default_value FROM \"") +
            kSysFields + "\" WHERE table_name = ?1 ORDER BY ordinal",
        kSource);
    // Binds the name as stored, taken from the row, not the caller's spelling.
    fields->bindText(1, shape.name);
    while (fields->step()) shape.columns.push_back(columnFromRow(*fields, 0));
    return shape;
}

// storedName receives the spelling as saved: asking for "myquery" may return "MyQuery".
std::optional<std::string> SystemCatalogue::findQuerySql(std::string_view name,
                                                         std::string* storedName) const {
    auto select = connection_.cached(
        std::string("SELECT name, sql FROM \"") + kSysQueries + "\" WHERE name = ?1", kSource);
    select->bindText(1, name);
    if (!select->step()) return std::nullopt;
    if (storedName) *storedName = select->columnText(0);
    return select->columnText(1);
}

std::optional<SystemCatalogue::SchemaTable> SystemCatalogue::findSchemaTable(
    std::string_view name, const std::string& schema) const {
    // The quoted schema prefixes sqlite_schema, so "link1" reads that attached file's tables.
    // Views are excluded, and the name matches in any case.
    auto select = connection_.cached("SELECT name, sql FROM " + sql::quoteIdentifier(schema) +
                                         ".sqlite_schema WHERE type = 'table' AND name = ?1 "
                                         "COLLATE NOCASE",
                                     kSource);
    select->bindText(1, name);
    if (!select->step()) return std::nullopt;
    return SchemaTable{select->columnText(0), select->columnText(1)};
}

// Column declarations are read in declared order (cid) under the stored name, then mapped to Jet
// types by their declared SQLite type.
std::optional<sql::TableShape> SystemCatalogue::describeFromSchema(std::string_view name) const {
    std::optional<SchemaTable> table = findSchemaTable(name);
    if (!table) return std::nullopt;
    const std::string& storedName = table->name;
    auto info = connection_.cached(
        "SELECT name, type, \"notnull\" FROM pragma_table_info(?1) ORDER BY cid", kSource);
    info->bindText(1, storedName);
    sql::TableShape shape;
    shape.name = storedName;
    while (info->step())
        shape.columns.push_back(columnFromDeclaredType(info->columnText(0), info->columnText(1),
                                                       info->columnInt(2) != 0));
    return shape;
}

// Gathers the CREATE TABLE text, then the table's explicit indexes and triggers in the order
// sqlite_schema holds them. tbl_name is compared exactly, which is why the stored name is bound
// rather than the caller's.
std::optional<sql::StoredTable> SystemCatalogue::findStoredTable(std::string_view name) const {
    if (isSystemTableName(name)) return std::nullopt;
    std::optional<SchemaTable> table = findSchemaTable(name);
    if (!table) return std::nullopt;
    const std::string& storedName = table->name;
    sql::StoredTable stored;
    stored.createSql = table->createSql;
    // SQLite's own indexes (for UNIQUE written in the table) have no SQL and need none.
    auto objects = connection_.cached(
        "SELECT sql FROM sqlite_schema WHERE type IN ('index', 'trigger') AND tbl_name = ?1 "
        "AND sql IS NOT NULL ORDER BY rowid",
        kSource);
    objects->bindText(1, storedName);
    while (objects->step()) stored.objectsSql.push_back(objects->columnText(0));
    // The rows indexedPrimaryKeySql returns for the stored name go, in order, into
    // indexedPrimaryKey.
    auto key = connection_.cached(std::string(sql::indexedPrimaryKeySql()), kSource);
    key->bindText(1, storedName);
    while (key->step()) stored.indexedPrimaryKey.push_back(key->columnText(0));
    return stored;
}

// The rowid key, found in the CREATE text, comes first. Then every unique index, including the one
// SQLite makes for a non-rowid primary key, with its columns in index order.
std::vector<std::vector<std::string>> SystemCatalogue::uniqueKeys(const std::string& storedName,
                                                                  const std::string& schema) const {
    std::vector<std::vector<std::string>> keys;
    // A COUNTER key is the table's rowid, declared in the table itself rather than as an index.
    if (std::optional<SchemaTable> found = findSchemaTable(storedName, schema))
        if (std::optional<sql::RowidKey> key = sql::findRowidKey(found->createSql))
            keys.push_back({key->column});
    auto fields = connection_.cached(
        "SELECT l.seq, i.name FROM pragma_index_list(?1, ?2) AS l, "
        "pragma_index_info(l.name, ?2) AS i WHERE l.\"unique\" ORDER BY l.seq, i.seqno",
        kSource);
    fields->bindText(1, storedName);
    fields->bindText(2, schema);
    // `index` holds the current index's seq and starts empty, so the first row always opens a key.
    // For example, rows (0,a), (0,b), (1,c) give {a,b} and {c}.
    std::optional<int64_t> index;
    while (fields->step()) {
        if (fields->columnInt(0) != index) keys.emplace_back();
        index = fields->columnInt(0);
        keys.back().push_back(fields->columnText(1));
    }
    return keys;
}

}  // namespace tavrix::engine

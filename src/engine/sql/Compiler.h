#pragma once
// The Jet SQL compiler: parses a Jet SQL text, binds it against a database's
// catalogue and emits the SQLite statements that run it.
//
// Storage contract shared with the rest of the engine (how each Jet type sits in
// a SQLite column, in a bound parameter and in a result column):
//   Boolean            INTEGER -1 / 0
//   Byte/Integer/Long  INTEGER
//   Currency           INTEGER, ten-thousandths (exact)
//   Single, Double     REAL (a Single is rounded to float precision before it is stored)
//   Date               REAL, days since 1899-12-30
//   Text, Memo, Guid   TEXT, with the JETTEXT collation (Jet's sort order; equal but for case)
//   Binary, LongBinary BLOB
// A user table is a real SQLite table whose name and column names are the Jet names,
// always quoted by the emitter. Statements bind parameter i (0-based position in
// CompiledQuery::parameters) as ?<i+1>, in the storage form of its type.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "../EngineError.h"
#include "../JetType.h"
#include "../value/Value.h"

struct sqlite3;

namespace tavrix::engine::sql {

struct ColumnDef {
    std::string name;
    JetType type = JetType::Text;
    int32_t size = 0;        // Field.Size: byte width of numbers, declared length of Text/Binary
    int32_t attributes = 0;  // Field.Attributes bits (kFieldFixed, kFieldAutoIncrement, ...)
    bool required = false;   // NOT NULL
    // Field.DefaultValue: the expression as written ("0", "Date()", "\"abc\""), empty for none.
    std::string defaultValue;
};

struct TableShape {
    std::string name;  // as stored (the case it was created with)
    std::vector<ColumnDef> columns;
    // Where an attached table's rows are: the SQLite schema that reaches them ("link1" for a
    // back-end file, "temp" for a server table) and the table's name there. Both empty for a
    // table of this file.
    std::string schema;
    std::string sourceTable;
    // A server table: the libpq connection string of its server (tables with the same one
    // share a server connection, so a statement over them all can be sent there whole) and
    // its name there as its SourceTableName gives it. Both empty for any other table.
    std::string server;
    std::string serverSource;
};

// How the emitted SQL names a table's rows: "Orders", or "link1"."Orders" when attached.
std::string tableReference(const TableShape& shape);

// How a user table is kept in the file, for the DDL that changes its keys.
struct StoredTable {
    std::string createSql;                // its CREATE TABLE statement as SQLite keeps it
    std::vector<std::string> objectsSql;  // the CREATE statements of its indexes and triggers
    // The fields of its primary key in key order when that key is an index (a COUNTER key
    // is the table's rowid, declared in createSql instead).
    std::vector<std::string> indexedPrimaryKey;
};

// The SQL (the table's stored name as ?1) giving the fields of a table's primary key index
// in key order.
std::string_view indexedPrimaryKeySql();

// What the compiler may ask of the database it compiles for.
class CatalogueView {
  public:
    virtual ~CatalogueView() = default;
    // How a user table is kept, by name, case-insensitively. A view that keeps no file (a
    // fixed catalogue) has nothing to tell: its tables have no keys to refer to or drop.
    virtual std::optional<StoredTable> findStoredTable(std::string_view) const {
        return std::nullopt;
    }
    // The fields of each unique index of a user table (its primary key among them), by the
    // table's stored name. A view that keeps no file has nothing to tell: the compiler then
    // does not check which joins can be updated.
    virtual std::optional<std::vector<std::vector<std::string>>> findUniqueKeys(
        std::string_view) const {
        return std::nullopt;
    }
    // A table of another database, named by a FROM clause's IN with this Connect: its fields
    // and where the emitted SQL finds its rows. An EngineError when the database cannot be
    // reached or has no such table; a view that keeps no file reaches none (3170).
    virtual TableShape findExternalTable(std::string_view connect, std::string_view name) const;
    // Where SELECT ... INTO makes a new table of this name in the database of this Connect:
    // its name, and the schema and sourceTable that reach it. An EngineError when the
    // database cannot be reached or already has a table or query of the name (3010); a view
    // that keeps no file reaches none (3170).
    virtual TableShape findExternalNewTable(std::string_view connect, std::string_view name) const;
    // A user table by name, case-insensitively; nullopt when there is none.
    virtual std::optional<TableShape> findTable(std::string_view name) const = 0;
    // The SQL text of a saved query by name, case-insensitively; nullopt when there is none.
    // Its stored name is returned through storedName when that is given.
    virtual std::optional<std::string> findQuerySql(std::string_view name,
                                                    std::string* storedName = nullptr) const = 0;
};

struct ParameterInfo {
    std::string name;
    JetType type = JetType::Text;
};

struct OutputColumn {
    std::string name;
    JetType type = JetType::Text;  // decides how the result column converts to a Value
};

// A crosstab without an IN list takes its columns from its data, so it runs in two steps:
// pivotValuesSql (binding the query's parameters) gives the distinct pivot values in column
// order, then compileCrosstab compiles the query again for those values.
struct CrosstabPlan {
    std::string pivotValuesSql;
    JetType pivotType = JetType::Text;  // of the pivot values pivotValuesSql returns
    std::string jetSql;                 // the query, to compile again with its pivot values
};

struct CompiledQuery {
    QueryType type = QueryType::Select;
    // The Parameters collection: declared (PARAMETERS order), then undeclared in order of
    // first appearance, then inherited from saved queries used as tables.
    std::vector<ParameterInfo> parameters;
    // SQLite statements to run in order. A record-returning query has exactly one, except
    // a crosstab that still needs its pivot values (see crosstab), which has none.
    std::vector<std::string> statements;
    std::optional<CrosstabPlan> crosstab;
    // Result columns of a record-returning query.
    std::vector<OutputColumn> columns;
    // Catalogue changes the runtime records after the statements ran.
    std::optional<TableShape> createdTable;   // CREATE TABLE, SELECT ... INTO
    std::optional<std::string> droppedTable;  // DROP TABLE
    std::optional<TableShape> alteredTable;   // ALTER TABLE: the table's fields afterwards
    std::optional<std::string> changedTable;  // a table whose data or shape the statement changes
};

// Parses only: the query's type, and its declared parameters. Throws EngineError
// (a syntax error with its number and position) when the text does not parse.
struct ParsedSummary {
    QueryType type = QueryType::Select;
    std::vector<ParameterInfo> declaredParameters;
};
ParsedSummary parseSummary(std::string_view jetSql);

// Parses, binds and emits. Throws EngineError with Jet's number, our description and
// the character position of the fault. Error sources are left empty; the caller sets them.
CompiledQuery compile(std::string_view jetSql, const CatalogueView& catalogue);

// Compiles as compile does, except that the values of an INSERT ... VALUES that are one literal
// are bound instead of written into the SQL: the k-th as ?<parameters.size() + 1 + k>, in its
// storage form (see LiteralShape.h); where each starts in the text goes to liftedPositions.
CompiledQuery compileLiftingValues(std::string_view jetSql, const CatalogueView& catalogue,
                                   std::vector<int>& liftedPositions);

// Compiles a crosstab for the pivot values its CrosstabPlan found: one column for each, named
// by its text (Null as "<>"). Pivot value k binds as ?<parameters.size() + 1 + k>, after the
// query's own parameters.
CompiledQuery compileCrosstab(std::string_view jetSql, const CatalogueView& catalogue,
                              const std::vector<Value>& pivotValues);

// Registers the JETTEXT collation and every SQL function the emitted statements call.
// Called once on each SQLite connection the engine opens, and by the libtavrix_sqlite
// extension on any connection that loads it.
void registerJetSqlFunctions(sqlite3* db);

// Quotes a name as a SQLite identifier ("a""b").
std::string quoteIdentifier(std::string_view name);

// The SQL functions raise Jet's errors (3421 conversion, 3163 text too long, ...) through
// SQLite's error message. This reads such a message back into the EngineError it carries
// (its source empty); nullopt for SQLite's own messages.
std::optional<EngineError> jetErrorFromSqliteMessage(std::string_view message);

}  // namespace tavrix::engine::sql

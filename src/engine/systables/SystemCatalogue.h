#pragma once
// The catalogue kept inside each database file: three system tables holding the saved
// queries (SQL, type, dates) and the Jet shape of the user tables (types, sizes,
// attributes, dates). User tables themselves are ordinary SQLite tables.

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/JetType.h"
#include "engine/contract/CompiledQuery.h"
#include "engine/contract/TableShape.h"
#include "engine/value/Value.h"

namespace tavrix::engine {

class Connection;

inline constexpr const char* kSysTables = "TavrixSysTables";
inline constexpr const char* kSysFields = "TavrixSysFields";
inline constexpr const char* kSysQueries = "TavrixSysQueries";

// The SQL that makes the catalogue tables of a new database.
std::string catalogueSchemaSql();

struct QueryRecord {
    std::string name;
    std::string sql;
    QueryType type = QueryType::Select;
    Date created;
    Date updated;
    // The Parameters collection as the catalogue keeps it, when its entry still holds.
    std::optional<std::vector<sql::ParameterInfo>> parameters;
};

struct TableRecord {
    sql::TableShape shape;
    int32_t attributes = 0;
    Date created;
    Date updated;
    // An attached table's Connect and source table; both empty for a table of this file.
    std::string connect;
    std::string sourceTable;
};

// An attached table as the catalogue keeps it: the link, and its fields kept like a local
// table's, so a compile never needs the source.
struct LinkRecord {
    std::string name;
    std::string connect;
    std::string sourceTable;
};

class SystemCatalogue {
  public:
    explicit SystemCatalogue(Connection& connection) : connection_(connection) {}
    Connection& connection() const { return connection_; }

    // Every change made through this class is noted on the connection, so no compiled
    // query bound against the catalogue as it was is reused.

    // Saved queries in name order (case-insensitive).
    std::vector<QueryRecord> queries() const;
    std::optional<QueryRecord> query(std::string_view name) const;
    void insertQuery(const QueryRecord& record);
    // False when there is no query of that name.
    bool updateQuery(std::string_view name, const std::string& sql, QueryType type, Date updated);
    bool deleteQuery(std::string_view name);
    // Saved queries' entries (running/QueryEntry.h; SystemCatalogueEntries.cpp). Keeps the
    // entry of the query of that name and SQL, made against the schema as it is now.
    void storeEntry(std::string_view name, const std::string& sql,
                    const std::vector<sql::ParameterInfo>& parameters,
                    const std::set<std::string>& namesRead);
    // Entries whose compile asked about the table or query of that name no longer hold.
    void forgetEntriesReading(std::string_view name);
    // After the schema moved from `stamp` by changes whose dependents were forgotten, the
    // other entries made against it still hold.
    void restampEntries(int64_t stamp);
    // False when neither of the two above could change anything: no entry is kept and none
    // was made against `stamp`. One plain statement where they are two updates, each
    // prepared again by SQLite after every schema change.
    bool hasEntriesToKeepRight(int64_t stamp) const;
    int64_t schemaVersion() const;

    // True when a query or a table, of any letter case, has the name.
    bool nameTaken(std::string_view name) const;

    // Every table of the file in name order: user tables, then our catalogue tables as
    // system objects. A table made outside the engine is described from SQLite's schema.
    std::vector<TableRecord> tables() const;
    int64_t recordCount(std::string_view table) const;

    // Attached tables in name order, and one by name (case-insensitively).
    std::vector<LinkRecord> links() const;
    std::optional<LinkRecord> findLink(std::string_view name) const;
    // Records an attached table with the fields its source has now, in place of any earlier
    // record of it. recordDroppedTable removes one; its source is never touched.
    void recordLink(const LinkRecord& link, const std::vector<sql::ColumnDef>& fields, Date created,
                    Date updated);

    // Keeping the catalogue right after a statement changed the tables.
    void recordCreatedTable(const sql::TableShape& shape, Date now);
    void recordDroppedTable(std::string_view name);
    void touchTable(std::string_view name, Date now);

    // An object brought over from another file keeps the dates and field attributes it had
    // there, which no statement can set.
    void setTableDates(std::string_view name, Date created, Date updated);
    void setQueryDates(std::string_view name, Date created, Date updated);
    // The field by its place in the table (0 for the first): by its key, where finding it by
    // name reads every field of the table.
    void setFieldAttributes(std::string_view table, size_t ordinal, int32_t attributes);

    // What the compiler's view of the catalogue (files/LinkedCatalogue.h) reads: user tables
    // only, so no statement can reach the catalogue. An attached table's shape is the fields
    // kept for it, not yet located where its rows are; its link goes to `link` when given.
    std::optional<sql::TableShape> findTable(std::string_view name,
                                             LinkRecord* link = nullptr) const;
    std::optional<std::string> findQuerySql(std::string_view name,
                                            std::string* storedName = nullptr) const;
    std::optional<sql::StoredTable> findStoredTable(std::string_view name) const;
    // The fields of each unique index (the primary key among them) of the table of that
    // stored name in the schema (a file attached as "link1", say).
    std::vector<std::vector<std::string>> uniqueKeys(const std::string& storedName,
                                                     const std::string& schema) const;

  private:
    // A table's name as stored and the CREATE TABLE text SQLite keeps for it.
    struct SchemaTable {
        std::string name;
        std::string createSql;
    };
    // In the file's own schema, or in the schema an attached table's rows are in.
    std::optional<SchemaTable> findSchemaTable(std::string_view name,
                                               const std::string& schema = "main") const;
    std::optional<sql::TableShape> describeFromSchema(std::string_view name) const;
    Connection& connection_;
};

// A file made before fields kept default values (or before tables could be attached) has no
// place for them in its catalogue: a writable one gains it, a read-only one is read as if it
// had it (no field with a default, no attached table).
void upgradeCatalogue(Connection& connection, bool readOnly);

// The TableDef.Attributes bit of a table attached by this Connect.
int32_t linkAttributes(const std::string& connect);

// True for our catalogue tables and SQLite's own.
bool isSystemTableName(std::string_view name);

}  // namespace tavrix::engine

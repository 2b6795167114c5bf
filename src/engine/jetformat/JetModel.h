#pragma once
// What a real Jet 3 / Jet 4 file holds, read completely into memory: the user
// tables with their columns, rows and indexes, the relationships between them,
// and the saved queries with their SQL text. Writing it into a database of ours
// works from this model alone.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/JetType.h"
#include "engine/value/Value.h"

namespace tavrix::engine::jet {

enum class JetFormat { Jet3, Jet4 };

struct JetColumn {
    std::string name;
    JetType type = JetType::Text;  // the engine type the column is brought over as
    int fileTypeCode = 0;          // the type byte in the file (0x10 is a Jet 4 Numeric)
    int size = 0;                  // Field.Size: byte width of numbers, characters of Text
    int32_t attributes = 0;        // Field.Attributes: fixed/variable, auto-increment, updatable
    bool autoIncrement = false;    // a Long counter
    bool autoGuid = false;         // a Replication ID filled in by the engine
    bool required = false;
    bool allowZeroLength = false;
    std::string defaultValue;  // the expression as written, empty when there is none
    int precision = 0;         // Numeric columns only
    int scale = 0;
};

struct JetIndexColumn {
    std::string column;
    bool descending = false;
};

struct JetIndex {
    std::string name;
    std::vector<JetIndexColumn> columns;
    bool primary = false;
    bool unique = false;
    bool ignoreNulls = false;
    bool required = false;  // DISALLOW NULL
    bool foreign = false;   // the index that backs a relationship on its foreign side
    // A key column is of a type the engine cannot hold: the index cannot come over whole, and
    // an index on fewer columns would refuse rows the source allows.
    bool onUnsupportedColumn = false;
};

struct JetTable {
    std::string name;
    std::vector<JetColumn> columns;
    std::vector<std::vector<Value>> rows;  // one Value per column, in column order
    std::vector<JetIndex> indexes;
    Date created;
    Date updated;
};

// Relation.Attributes bits as the file stores them.
inline constexpr int32_t kRelationUnique = 0x1;
inline constexpr int32_t kRelationDontEnforce = 0x2;
inline constexpr int32_t kRelationUpdateCascade = 0x100;
inline constexpr int32_t kRelationDeleteCascade = 0x1000;

struct JetRelationship {
    struct ColumnPair {
        std::string column;            // in the referencing (foreign) table
        std::string referencedColumn;  // in the referenced (primary) table
    };
    std::string name;
    std::string table;            // the referencing table
    std::string referencedTable;  // the table whose key is referenced
    std::vector<ColumnPair> columns;
    int32_t attributes = 0;

    bool enforced() const { return (attributes & kRelationDontEnforce) == 0; }
    bool cascadeUpdates() const { return (attributes & kRelationUpdateCascade) != 0; }
    bool cascadeDeletes() const { return (attributes & kRelationDeleteCascade) != 0; }
};

struct JetQuery {
    std::string name;
    QueryType type = QueryType::Select;
    std::string sql;      // rebuilt from the stored definition
    std::string connect;  // pass-through queries only
    Date created;
    Date updated;
};

// A table linked from another Jet file: MSysObjects' Database (the back-end's path as the
// Jet engine wrote it) and ForeignName (the table's name there).
struct JetLink {
    std::string name;
    std::string database;
    std::string sourceTable;
};

// Something in the file that is not brought over (or not exactly), by name and reason.
struct JetImportNote {
    std::string object;
    std::string reason;
};

struct JetDatabase {
    JetFormat format = JetFormat::Jet4;
    int codePage = 1252;
    std::vector<JetTable> tables;
    std::vector<JetQuery> queries;
    std::vector<JetLink> links;
    std::vector<JetRelationship> relationships;
    std::vector<JetImportNote> notes;
};

}  // namespace tavrix::engine::jet

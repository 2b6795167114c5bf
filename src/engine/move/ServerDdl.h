#pragma once
// The PostgreSQL statements that make a table of ours on a server: its fields with the server
// types that read back as the same Jet types when the table is attached again, its keys and
// indexes, and its references to the other tables moved with it.

#include <string>
#include <vector>

#include "engine/contract/TableShape.h"

namespace tavrix::engine::move {

struct MovedIndex {
    std::string name;
    std::vector<std::string> fields;  // in key order
    bool unique = false;
    bool primary = false;
    friend bool operator==(const MovedIndex&, const MovedIndex&) = default;
};

// A relationship: `fields` of the moved table refer to `referencedFields` of `referencedTable`.
struct MovedReference {
    std::string name;
    std::vector<std::string> fields;
    std::string referencedTable;
    std::vector<std::string> referencedFields;
    bool cascadeUpdates = false;
    bool cascadeDeletes = false;
    friend bool operator==(const MovedReference&, const MovedReference&) = default;
};

struct MovedTable {
    sql::TableShape shape;
    std::vector<MovedIndex> indexes;
    std::vector<MovedReference> references;
};

// A name quoted as a PostgreSQL identifier, its case kept; 3125 for a name the server would
// cut short (longer than 63 bytes) or cannot hold (a NUL character).
std::string serverIdentifier(std::string_view name);

// The server type a field is made with. A type with no server form that reads back as itself
// (a Guid) is refused with 3259, naming the table and field.
std::string serverTypeOf(std::string_view table, const sql::ColumnDef& column);

// CREATE TABLE with every field, NOT NULL where the field is required, and the primary key.
std::string createTableSql(const MovedTable& table);
// CREATE [UNIQUE] INDEX for each index but the primary key.
std::vector<std::string> createIndexSql(const MovedTable& table);
// ALTER TABLE ... ADD CONSTRAINT ... FOREIGN KEY for each reference; run once every moved
// table exists.
std::vector<std::string> addReferenceSql(const MovedTable& table);
// After the rows are copied, moves the sequence of an AutoNumber field past its highest value;
// empty when the table has none.
std::vector<std::string> advanceSequenceSql(const MovedTable& table);

}  // namespace tavrix::engine::move

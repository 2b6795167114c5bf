#pragma once
// The SQLite objects a Jet table's keys, indexes and relationships are stored as, and the
// statements that make and drop them. Each is a separate object named "<table>!<name>"
// (with a suffix for its triggers), so any of them can be added or dropped later without
// rebuilding the table:
//   an index or a PRIMARY KEY / UNIQUE constraint   a SQLite index
//   PRIMARY KEY, WITH DISALLOW NULL                 triggers refusing Null keys (3058)
//   a relationship (FOREIGN KEY / REFERENCES)       triggers on both tables (3201, and 3200 or
//                                                   the cascade on the parent's side)
// What only the stored file knows (whether a name is taken, a primary key exists, a field
// is indexed) is checked by guard statements that raise the Jet error when they run.

#include <string>
#include <vector>

#include "engine/contract/RowidKey.h"
#include "engine/parse/Ast.h"

namespace tavrix::engine::sql {

// The SQL (the table's stored name as ?1) giving the fields of a table's primary key index
// in key order.
std::string_view indexedPrimaryKeySql();

// What the statements of an index or relationship check before they make it.
struct ConstraintChecks {
    // The table's records and its primary key: a table the same CREATE TABLE makes has
    // neither yet.
    bool existingTable = true;
    // That no index or relationship of the table has the name: nothing else can, when the
    // constraints of a new table have names apart (none alike, none with a '!', which every
    // object name made from them has).
    bool nameUnused = true;
};

// An index as Jet defines it, from CREATE INDEX or a PRIMARY KEY / UNIQUE constraint.
struct IndexSpec {
    std::string table;  // stored name
    std::string name;
    std::vector<std::pair<std::string, bool>> columns;  // name, descending
    bool unique = false;
    bool primary = false;
    bool disallowNull = false;
    bool ignoreNull = false;
    ConstraintChecks checks;
    // Key fields the table numbers when a record leaves them Null.
    std::vector<std::string> counters;
};

// tableColumns: the table's fields, with the index's ones among them.
IndexSpec indexOf(const std::string& table, const TableConstraint& constraint,
                  const std::vector<ColumnDef>& tableColumns);
IndexSpec indexOf(const std::string& table, const CreateIndexStatement& create,
                  const std::vector<ColumnDef>& tableColumns);

void addIndexStatements(const IndexSpec& index, std::vector<std::string>& out);
void addRelationshipStatements(const std::string& table, const TableConstraint& constraint,
                               const ConstraintChecks& checks, std::vector<std::string>& out);
// Any PRIMARY KEY, UNIQUE or FOREIGN KEY constraint.
void addConstraintStatements(const std::string& table, const TableConstraint& constraint,
                             const std::vector<ColumnDef>& tableColumns,
                             const ConstraintChecks& checks, std::vector<std::string>& out);
// Refuses (3281) to drop the unique key `key` of `table` whose fields (`keyFields`, a query
// giving their names in a column `name`) a relationship to the table refers to.
void addKeyInRelationshipGuard(const std::string& table, const std::string& key,
                               const std::string& keyFields, std::vector<std::string>& out);
// DROP INDEX i ON t and ALTER TABLE t DROP CONSTRAINT i: 3371 when there is none, 3281 when
// it is the key a relationship refers to.
void addDropIndexStatements(const std::string& table, const NameRef& name,
                            std::vector<std::string>& out);
// Refuses (3303) to drop a table that is part of a relationship with another table.
void addDropTableGuard(const std::string& table, std::vector<std::string>& out);
// A new field: ALTER TABLE ADD COLUMN, Null refused for a required one, existing records
// numbered for a COUNTER.
void addColumnStatements(const std::string& table, const ColumnDef& column,
                         std::vector<std::string>& out);
// Refuses (3280) to drop a field an index or relationship needs, then drops it.
void addDropColumnStatements(const std::string& table, const std::string& column,
                             std::vector<std::string>& out);
// A COUNTER that is not the table's rowid: unique, numbered max + 1 by a trigger.
void addCounterStatements(const std::string& table, const std::string& column,
                          std::vector<std::string>& out);
// The numbering alone, for a COUNTER that may repeat a number given explicitly.
void addCounterNumbering(const std::string& table, const std::string& column,
                         std::vector<std::string>& out);

// A COUNTER key is the table's rowid (contract/RowidKey.h), so dropping it rebuilds the table
// with the field as an ordinary one that a trigger keeps numbering; the table's records,
// indexes, triggers and relationships stay.
// Rebuilds `table` without the key; 3281 when a relationship refers to it.
void addDropRowidKeyStatements(const std::string& table, const StoredTable& stored,
                               const RowidKey& key, std::vector<std::string>& out);

}  // namespace tavrix::engine::sql

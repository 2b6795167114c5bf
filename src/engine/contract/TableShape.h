#pragma once
// The shape of a table as the compiler and the rest of the engine share it.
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

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/JetType.h"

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

// How the emitted SQL names a table's rows

// How a user table is kept in the file, for the DDL that changes its keys.
struct StoredTable {
    std::string createSql;                // its CREATE TABLE statement as SQLite keeps it
    std::vector<std::string> objectsSql;  // the CREATE statements of its indexes and triggers
    // The fields of its primary key in key order when that key is an index (a COUNTER key
    // is the table's rowid, declared in createSql instead).
    std::vector<std::string> indexedPrimaryKey;
};

}  // namespace tavrix::engine::sql

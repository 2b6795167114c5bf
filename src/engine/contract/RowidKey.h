#pragma once
// A COUNTER that is its table's primary key is kept as the SQLite table's rowid
// ("id" INTEGER CONSTRAINT "name" PRIMARY KEY AUTOINCREMENT), not as an index of its own:
// finding that key in the CREATE TABLE text SQLite keeps, and a table's primary key either way.

#include <optional>
#include <string>
#include <vector>

#include "engine/contract/TableShape.h"

namespace tavrix::engine::sql {

struct RowidKey {
    std::string name;
    std::string column;  // the field that is the rowid
    bool counter = false;
    size_t begin = 0;  // the field's definition in the CREATE TABLE text
    size_t end = 0;
};

// The rowid key a CREATE TABLE text declares on one of its fields; nullopt when it has none.
// A COUNTER numbering the rowid of a table without a key is declared without a constraint
// name, and is no key.
std::optional<RowidKey> findRowidKey(const std::string& createSql);

// The fields of a table's primary key in key order; empty when it has none.
std::vector<std::string> primaryKeyOf(const StoredTable& stored);

}  // namespace tavrix::engine::sql

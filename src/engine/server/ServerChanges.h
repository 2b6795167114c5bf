#pragma once
// Changes to an attached server table, row by row as SQLite's xUpdate asks for them, each
// row found by its rowid, which stands for its key (AttachedTable::keyColumns). A table
// without a key cannot be changed (3027); a row no longer on the server is 3167.

#include <sqlite3.h>

#include "engine/server/AttachedTable.h"

namespace tavrix::engine::server {

// Inserts a row (values in column order) and gives back its rowid.
void insertRow(AttachedTable& table, sqlite3_value** values, sqlite3_int64* rowid);
void updateRow(AttachedTable& table, sqlite3_value* oldRowid, sqlite3_value** values);
void deleteRow(AttachedTable& table, sqlite3_value* rowid);

}  // namespace tavrix::engine::server

#pragma once
// One attached server table as the SQLite module holds it: its fields as the engine keeps
// them, and what the server says of the table, read at its first use.

#include <sqlite3.h>

#include <optional>
#include <string>
#include <vector>

#include "../sql/Compiler.h"
#include "ServerCatalogue.h"
#include "ServerConnection.h"

namespace tavrix::engine::server {

struct AttachedTable : sqlite3_vtab {
    ServerConnection* connection = nullptr;  // shared with the other tables on its server
    std::string name;
    std::string source;
    std::vector<sql::ColumnDef> columns;

    // The server table, looked up at the first call.
    const ServerTable& serverTable();
    // The column holding the rowid (the primary key of one integer column); -1 for none.
    // Known once serverTable() has been called.
    int keyColumn() const { return keyColumn_; }

  private:
    std::optional<ServerTable> table_;
    int keyColumn_ = -1;
};

}  // namespace tavrix::engine::server

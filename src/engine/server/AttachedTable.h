#pragma once
// One attached server table as the SQLite module holds it: its fields as the engine keeps
// them, and what the server says of the table, read at its first use.

#include <sqlite3.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/contract/TableShape.h"
#include "engine/server/ServerCatalogue.h"
#include "engine/server/ServerConnection.h"
#include "engine/server/ServerRowKeys.h"

namespace tavrix::engine::server {

struct AttachedTable : sqlite3_vtab {
    ServerConnection* connection = nullptr;  // shared with the other tables on its server
    ServerRowKeys* rowKeys = nullptr;        // kept by the module for as long as the connection
    std::string name;
    std::string source;
    std::vector<sql::ColumnDef> columns;

    // The server table, looked up at the first call.
    const ServerTable& serverTable();
    // The fields that find a row again, in key order: the primary key, else a unique index on
    // required fields; empty when the table has neither. Known once serverTable() was called.
    const std::vector<int>& keyColumns() const { return keyColumns_; }
    // True when the key is one integer field, whose value is the row's rowid.
    bool integerKey() const {
        if (keyColumns_.size() != 1) return false;
        JetType type = columns[keyColumns_[0]].type;
        return type == JetType::Integer || type == JetType::Long;
    }
    // The rowid of a row by its key values (the server's text); the row's own number when the
    // key is one integer field.
    sqlite3_int64 rowidOf(const ServerRowKeys::Key& key) const;

  private:
    std::optional<ServerTable> table_;
    std::vector<int> keyColumns_;
};

}  // namespace tavrix::engine::server

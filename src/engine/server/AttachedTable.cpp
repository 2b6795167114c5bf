#include "engine/server/AttachedTable.h"

#include <algorithm>
#include <cstdlib>

namespace tavrix::engine::server {

namespace {

// The positions of a key's fields among the columns; empty when one of them is not there or
// may be Null (a unique index lets Nulls repeat).
std::vector<int> keyPositions(const std::vector<std::string>& key,
                              const std::vector<sql::ColumnDef>& columns) {
    std::vector<int> positions;
    for (const std::string& field : key) {
        auto at = std::find_if(columns.begin(), columns.end(),
                               [&](const sql::ColumnDef& c) { return c.name == field; });
        if (at == columns.end() || !at->required) return {};
        positions.push_back(static_cast<int>(at - columns.begin()));
    }
    return positions;
}

}  // namespace

const ServerTable& AttachedTable::serverTable() {
    if (!table_) {
        ServerTable found = findServerTable(*connection, source);
        for (const auto& key : serverUniqueKeys(*connection, found)) {
            keyColumns_ = keyPositions(key, columns);
            if (!keyColumns_.empty()) break;
        }
        table_ = std::move(found);
    }
    return *table_;
}

sqlite3_int64 AttachedTable::rowidOf(const ServerRowKeys::Key& key) const {
    if (integerKey()) return std::strtoll(key[0].c_str(), nullptr, 10);
    return rowKeys->rowidOf(key);
}

}  // namespace tavrix::engine::server

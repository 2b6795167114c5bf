#include "AttachedTable.h"

#include <algorithm>

namespace tavrix::engine::server {

const ServerTable& AttachedTable::serverTable() {
    if (!table_) {
        ServerTable found = findServerTable(*connection, source);
        if (auto key = serverIntegerKey(*connection, found)) {
            auto at = std::find_if(columns.begin(), columns.end(),
                                   [&](const sql::ColumnDef& c) { return c.name == *key; });
            if (at != columns.end()) keyColumn_ = static_cast<int>(at - columns.begin());
        }
        table_ = std::move(found);
    }
    return *table_;
}

}  // namespace tavrix::engine::server

#pragma once
// What the server modules of one SQLite connection share, kept for as long as it: one server
// connection per conninfo, so one server transaction covers every table on a server; the
// rowids of each table's keys (by conninfo and source), which outlive SQLite's disconnecting
// a table on a schema change; and the names statements sent whole found for their tables.

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/server/ServerConnection.h"
#include "engine/server/ServerRowKeys.h"

namespace tavrix::engine::server {

struct ServerLinks {
    std::map<std::string, std::unique_ptr<ServerConnection>> connections;
    std::map<std::pair<std::string, std::string>, ServerRowKeys> rowKeys;
    std::map<std::pair<std::string, std::string>, std::string> qualifiedNames;

    ServerConnection& connection(const std::string& conninfo) {
        auto& slot = connections[conninfo];
        if (!slot) slot = std::make_unique<ServerConnection>(conninfo);
        return *slot;
    }
};

}  // namespace tavrix::engine::server

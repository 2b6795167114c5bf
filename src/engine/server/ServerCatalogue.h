#pragma once
// What the server's own catalogue says of a table: its name as a statement writes it, its
// columns mapped to Jet types, and its unique keys.

#include <string>
#include <string_view>
#include <vector>

#include "engine/contract/TableShape.h"
#include "engine/server/ServerConnection.h"

namespace tavrix::engine::server {

struct ServerTable {
    std::string oid;
    std::string qualifiedName;  // "schema"."table", quoted as needed
};

// The table a source name ("table" or "schema.table", read as the server reads names)
// stands for. Throws EngineError err::kObjectNotFound when there is none.
ServerTable findServerTable(ServerConnection& connection, std::string_view source);

// Its columns in order, mapped to Jet types. Throws EngineError err::kInvalidFieldType naming a
// column whose type has no Jet type.
std::vector<sql::ColumnDef> serverColumns(ServerConnection& connection, const ServerTable& table);

// Its unique keys, the primary key first, each as its columns in key order (indexes on
// expressions and partial indexes left out).
std::vector<std::vector<std::string>> serverUniqueKeys(ServerConnection& connection,
                                                       const ServerTable& table);

}  // namespace tavrix::engine::server

#pragma once
// A table of a database file of ours read back as a MovedTable: its fields from the
// catalogue, and its keys, indexes and relationships from the SQLite objects the DDL made
// for them (emit/DdlStatements.h names each "<table>!<name>").

#include <string_view>

#include "engine/move/ServerDdl.h"
#include "engine/systables/SystemCatalogue.h"

namespace tavrix::engine {
class Connection;
class Catalogue;
}  // namespace tavrix::engine

namespace tavrix::engine::move {

// `references` holds the relationships in which the table is the one that refers (the
// child's side). 3011 when there is no such user table.
MovedTable readLocalTable(Connection& connection, const SystemCatalogue& catalogue,
                          std::string_view name);

// The tables whose relationships refer to `table` (the children), by stored name.
std::vector<std::string> tablesReferringTo(Connection& connection, std::string_view table);

}  // namespace tavrix::engine::move

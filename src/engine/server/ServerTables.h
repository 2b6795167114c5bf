#pragma once
// Tables attached from a PostgreSQL server: what the object model calls to check a Connect
// string, to read a server table's fields, and to make the table usable in SQLite statements.
//
// A Connect string for a server table is "ODBC;" followed by libpq's connection string
// ("ODBC;host=127.0.0.1 port=5432 dbname=shop user=clerk", or a postgresql:// URI). It never
// carries a password: libpq reads that itself from PGPASSFILE / ~/.pgpass or PGPASSWORD.

#include <string>
#include <string_view>
#include <vector>

#include "engine/contract/CatalogueView.h"

struct sqlite3;

namespace tavrix::engine::server {

// True when a Connect string names a server ("ODBC;" in any case).
bool isServerConnect(std::string_view connect);

// The libpq connection string of a server Connect, with connect_timeout added when absent.
// Throws EngineError err::kServerConnectFailed for a malformed one and for one that carries a
// password.
std::string serverConninfo(std::string_view connect);

// The fields of a server table ("table" or "schema.table", read as the server reads names)
// mapped to Jet types. Throws EngineError: 3011 when there is no such table, 3151 when the
// server cannot be reached, 3146 for a column whose type has no Jet type.
sql::TableShape describeServerTable(std::string_view connect, std::string_view sourceTable);

// The fields of each unique key of a server table (its primary key and unique indexes), the
// shape CatalogueView::findUniqueKeys gives.
std::vector<std::vector<std::string>> describeServerUniqueKeys(std::string_view connect,
                                                               std::string_view sourceTable);

// Makes the server table usable as temp."<name>" on this SQLite connection, with the fields
// given (kept by the engine's own catalogue, so no server is needed until the first query).
// Replaces an earlier attachment of the same name. The connection needs registerServerModule.
void attachServerTable(sqlite3* db, std::string_view name, std::string_view connect,
                       std::string_view sourceTable, const std::vector<sql::ColumnDef>& columns);

// Registers the module behind attached server tables; called once on each connection the
// engine opens. The connection's server connections close with it.
void registerServerModule(sqlite3* db);

// Rows fetched from servers so far by this SQLite connection's attached tables.
long long serverRowsFetched(sqlite3* db);

}  // namespace tavrix::engine::server

#pragma once
// The part of a statement's WHERE and ORDER BY an attached table hands to its server.
//
// The server returns a superset of the rows SQLite wants and SQLite checks every constraint
// again, because the server compares as PostgreSQL does: text equality goes as
// lower(column) = lower(value) for ASCII values only, Like with a fixed beginning as ILIKE on
// that beginning, a Date comparison widened by a millisecond. Text ranges stay with SQLite,
// whose JETTEXT order the server does not share. ORDER BY is left to the server only on
// numeric columns, where both orders agree (Null first, as SQLite sorts it).

#include <sqlite3.h>

#include <string>
#include <vector>

#include "engine/server/AttachedTable.h"

namespace tavrix::engine::server {

// The code xFindFunction gives jet_like: a constraint of the form jet_like(column, pattern).
inline constexpr int kLikeConstraint = SQLITE_INDEX_CONSTRAINT_FUNCTION;

// Chooses the constraints and order the server takes, fills SQLite's answer (argument
// positions, cost, whether the order is consumed) and returns the plan for scanSql. A rowid
// the statement looks a row up by goes to the server as the row's key.
std::string planScan(sqlite3_index_info* info, const std::vector<sql::ColumnDef>& columns);

// The SELECT of a plan over a table, with the values SQLite passed. After the table's
// columns come its key fields as the server writes them (ServerRowKeys), whether the
// statement reads them or not.
std::string scanSql(const std::string& plan, AttachedTable& table, sqlite3_value** argv,
                    ServerParameters& parameters);

// The condition finding the row of a rowid by its key; nullopt for a rowid of no row read.
std::optional<std::string> rowCondition(const AttachedTable& table, sqlite3_int64 rowid,
                                        ServerParameters& parameters);

}  // namespace tavrix::engine::server

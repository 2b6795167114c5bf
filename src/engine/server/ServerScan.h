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

#include "../sql/Compiler.h"
#include "ServerConnection.h"

namespace tavrix::engine::server {

// The code xFindFunction gives jet_like: a constraint of the form jet_like(column, pattern).
inline constexpr int kLikeConstraint = SQLITE_INDEX_CONSTRAINT_FUNCTION;

// Chooses the constraints and order the server takes, fills SQLite's answer (argument
// positions, cost, whether the order is consumed) and returns the plan for scanSql.
std::string planScan(sqlite3_index_info* info, const std::vector<sql::ColumnDef>& columns);

// The SELECT of a plan over a table (its qualified name), with the values SQLite passed;
// the key column (the rowid; -1 for none) is read whether the statement reads it or not.
std::string scanSql(const std::string& plan, const std::string& table,
                    const std::vector<sql::ColumnDef>& columns, int keyColumn, sqlite3_value** argv,
                    ServerParameters& parameters);

}  // namespace tavrix::engine::server

#pragma once
// Moving tables of a database file of ours to a PostgreSQL server: each is made there with
// its fields, keys, indexes and relationships, its rows are copied, and in the file it is
// replaced by an attached table of the same name, so every saved query keeps working.

#include <cstdint>
#include <string>
#include <vector>

namespace tavrix::engine::move {

struct MoveOutcome {
    std::vector<std::string> tables;  // stored names, in the order they were made
    int64_t rows = 0;
};

// Moves the tables named (every table of the file when none is) to the server `connect`
// names ("ODBC;..."). All or nothing: the server's part is one transaction, committed only
// when every table is there, and the file changes in one transaction after it; when the file
// cannot take the change, the tables just made on the server are dropped again. Refused
// before anything changes: a Connect with a password, a table that is attached already, a
// table whose relationship ties it to one that stays behind, a type or name the server cannot
// hold as it is.
MoveOutcome moveTablesToServer(const std::string& path, const std::string& connect,
                               const std::vector<std::string>& tables);

}  // namespace tavrix::engine::move

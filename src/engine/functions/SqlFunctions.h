#pragma once
// Putting the SQL functions on a SQLite connection, and reading their errors back.

#include <optional>
#include <string_view>

#include "engine/base/EngineError.h"

struct sqlite3;

namespace tavrix::engine::sql {

// Registers the JETTEXT collation and every SQL function the emitted statements call.
// Called once on each SQLite connection the engine opens, and by the libtavrix_sqlite
// extension on any connection that loads it.
void registerJetSqlFunctions(sqlite3* db);

// The SQL functions raise Jet's errors (3421 conversion, 3163 text too long, ...) through
// SQLite's error message. This reads such a message back into the EngineError it carries
// (its source empty); nullopt for SQLite's own messages.
std::optional<EngineError> jetErrorFromSqliteMessage(std::string_view message);

}  // namespace tavrix::engine::sql

#pragma once
// tavrix-sql --emit: the SQLite SQL a Jet statement compiles to, printed instead of run, so
// it can be read or run elsewhere (with libtavrix_sqlite loaded for its functions).

#include <ostream>

#include "engine/api/Engine.h"

namespace tavrix::tools {

// Writes each SQLite statement ended by a semicolon, then a comment line for each parameter:
// the placeholder it binds to, its name and its type. Nothing runs.
void printEmittedSql(engine::QueryDef& query, std::ostream& out);

}  // namespace tavrix::tools

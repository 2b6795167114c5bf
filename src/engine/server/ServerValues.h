#pragma once
// How values cross between the engine's storage form in SQLite (see contract/TableShape.h) and a
// server column of the PostgreSQL type each Jet type is mapped from (ServerTypes.h).
// Values always travel as statement parameters; the SQL around them comes from here.

#include <sqlite3.h>

#include <optional>
#include <string>

#include "engine/base/JetType.h"
#include "engine/server/ServerConnection.h"

namespace tavrix::engine::server {

// The select-list expression reading a column (quoted) in the text form resultFromServer takes.
std::string selectExpression(const std::string& column, JetType type);

// Sets a SQLite result to a server value (the text selectExpression gives) in storage form.
void resultFromServer(sqlite3_context* ctx, const char* text, int length, JetType type);

// The server expression for a SQLite value stored in a column of the type: Null as NULL,
// anything else as a new parameter. nullopt when the value cannot be one of the type (text
// for a number).
std::optional<std::string> serverValue(sqlite3_value* value, JetType type,
                                       ServerParameters& parameters);

}  // namespace tavrix::engine::server

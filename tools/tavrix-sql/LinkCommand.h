#pragma once
// tavrix-sql FILE attach NAME CONNECT SOURCE, tavrix-sql FILE detach NAME and tavrix-sql FILE
// move-to-server CONNECT [TABLE ...]: adding and removing a database's attached tables, and
// moving its own tables to a server to be attached from there.

#include <ostream>
#include <string>
#include <vector>

#include "engine/api/Engine.h"

namespace tavrix::tools {

// Attaches the table SOURCE of the database CONNECT names as NAME, and prints what was
// attached. The engine's errors as they come (3012 the name is taken, 3024 no such file...).
void attachTable(engine::Database& database, const std::string& name, const std::string& connect,
                 const std::string& source, std::ostream& out);

// Removes the attached table NAME, leaving its source's data where it is. 3219 for a table
// of the database itself: detaching removes links, never data.
void detachTable(engine::Database& database, const std::string& name, std::ostream& out);

// Moves the tables named (every table of the file when none is) of the database file at
// `path` to the server CONNECT names, attaches them in their place, and prints what moved.
// The file must not be open otherwise in this process.
void moveToServer(const std::string& path, const std::string& connect,
                  const std::vector<std::string>& tables, std::ostream& out);

// "tblOrders in ;DATABASE=back.mdb" for an attached table; empty for a table of the file.
std::string attachedFrom(const engine::TableDef& table);

}  // namespace tavrix::tools

#pragma once
// tavrix-sql FILE attach NAME CONNECT SOURCE and tavrix-sql FILE detach NAME: adding and
// removing a database's attached tables.

#include <ostream>
#include <string>

#include "engine/Engine.h"

namespace tavrix::tools {

// Attaches the table SOURCE of the database CONNECT names as NAME, and prints what was
// attached. The engine's errors as they come (3012 the name is taken, 3024 no such file...).
void attachTable(engine::Database& database, const std::string& name, const std::string& connect,
                 const std::string& source, std::ostream& out);

// Removes the attached table NAME, leaving its source's data where it is. 3219 for a table
// of the database itself: detaching removes links, never data.
void detachTable(engine::Database& database, const std::string& name, std::ostream& out);

// "tblOrders in ;DATABASE=back.mdb" for an attached table; empty for a table of the file.
std::string attachedFrom(const engine::TableDef& table);

}  // namespace tavrix::tools

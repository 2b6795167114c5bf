#pragma once
// Where an attached table's rows come from. A TableDef's Connect names the kind of source:
//   ";DATABASE=<path>"  a table in another database file of ours (Attributes &H40000000),
//                       reached by attaching the file to the connection as its own schema;
//   "ODBC;<keywords>"   a table on a database server (Attributes &H20000000).
// Everything that depends on the kind goes through this interface, so the catalogue, the
// object model and the compiler deal with attached tables alike.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/contract/TableShape.h"

namespace tavrix::engine {

class Connection;

class LinkSource {
  public:
    virtual ~LinkSource() = default;

    // The source table's fields as Jet types, and its name as the source spells it.
    // EngineError when the source cannot be reached or has no such table.
    virtual sql::TableShape describe(Connection& connection) const = 0;

    // Where the emitted SQL finds the rows of the link `name` on this connection: sets the
    // shape's schema and sourceTable. Reaches nothing, so a compile never needs the source.
    virtual void locate(Connection& connection, sql::TableShape& link) const = 0;

    // Where SELECT ... INTO makes the new table `table.name` in the source's database: sets
    // the shape's schema and sourceTable as locate does. 3010 when the database already has
    // a table or query of that name; a source whose tables are not made this way refuses.
    virtual void locateNew(Connection& connection, sql::TableShape& table) const = 0;

    // Makes the rows `locate` names reachable on the connection; nothing to do when they
    // are already. SQLite attaches nothing inside a transaction, so a source that still has
    // to be attached is refused (3246) while one is pending.
    virtual void attach(Connection& connection, const sql::TableShape& link) const = 0;

    // The link `name` is gone from the catalogue: nothing of it may answer to its name on the
    // connection any more (a table made later under that name is a table of the file).
    virtual void detach(Connection& connection, const std::string& name) const = 0;
};

// Attaches the files that statements compiled on the connection name but that are not
// attached yet (a FROM clause's IN, a back-end missing at open that has come back). What
// fails, a pending transaction included, is kept for the statement that reaches it.
void attachWantedFiles(Connection& connection);

// The source a Connect names; `sourceTable` is the table's name there. A relative path in
// ";DATABASE=" is taken from the folder of the file the connection has open (the front-end).
// 3170 for a Connect of neither kind, 3044 for a file link without a path, 3151 for a server
// Connect that does not parse or carries a password.
std::unique_ptr<LinkSource> linkSourceFor(const std::string& connect,
                                          const std::string& sourceTable);

}  // namespace tavrix::engine

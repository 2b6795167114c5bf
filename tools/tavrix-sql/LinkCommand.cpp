/*
 * Carries out the attach, detach and move-to-server subcommands on top of the engine. Attaching
 * builds a TableDef with a connect string and a source table name and appends it. Detaching
 * deletes only TableDefs that have a connect string. attachedFrom gives the text that both the
 * attach message and the table listing show.
 */
#include "LinkCommand.h"

#include "engine/move/MoveToServer.h"

namespace tavrix::tools {

using namespace engine;

void attachTable(Database& database, const std::string& name, const std::string& connect,
                 const std::string& source, std::ostream& out) {
    auto tableDef = database.CreateTableDef(name);
    tableDef->SetConnect(connect);
    tableDef->SetSourceTableName(source);
    TableDef& attached = database.TableDefs().Append(std::move(tableDef));
    out << "Attached " << attached.Name() << " (" << attached.Fields().Count()
        << " fields): " << attachedFrom(attached) << '\n';
}

void detachTable(Database& database, const std::string& name, std::ostream& out) {
    TableDef& table = database.TableDefs().Item(name);
    // An empty connect string marks a table stored in this file itself.
    if (table.Connect().empty())
        throw EngineError(3219,
                          "'" + table.Name() +
                              "' is a table of this database, not an attached one; detach "
                              "removes links only (drop a table with DROP TABLE).",
                          kSourceDatabase);
    // The name is copied so that the message does not read from `table` after Delete has removed
    // it from the collection.
    std::string stored = table.Name();
    database.TableDefs().Delete(stored);
    out << "Detached " << stored << '\n';
}

void moveToServer(const std::string& path, const std::string& connect,
                  const std::vector<std::string>& tables, std::ostream& out) {
    const move::MoveOutcome moved = move::moveTablesToServer(path, connect, tables);
    // Singular or plural goes by the count: 1 table, 3 records.
    out << "Moved " << moved.tables.size() << (moved.tables.size() == 1 ? " table" : " tables")
        << " (" << moved.rows << (moved.rows == 1 ? " record" : " records")
        << ") to the server, each attached in its place:";
    for (const std::string& table : moved.tables) out << ' ' << table;
    out << '\n';
}

std::string attachedFrom(const TableDef& table) {
    if (table.Connect().empty()) return {};
    return table.SourceTableName() + " in " + table.Connect();
}

}  // namespace tavrix::tools

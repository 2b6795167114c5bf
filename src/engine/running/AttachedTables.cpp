/*
 * Attaches the sources of a file's linked tables, records links in the system catalogue, and
 * removes them. Each path gets its source from linkSourceFor, using the link's connect string and
 * source table, and locates it before attaching it. Catalogue writes run inside one savepoint, so
 * together they either all stand or are all undone. Saving and removing need an open, writable
 * database; attaching at open needs neither.
 */
#include "engine/running/AttachedTables.h"

#include "engine/files/LinkSource.h"
#include "engine/running/DatabaseState.h"
#include "engine/value/JetDate.h"

namespace tavrix::engine {

namespace {

// Shared by saveLink and removeLink; as a SQLite savepoint it nests in a pending transaction, or
// starts one when none is open.
constexpr const char* kLinkSavepoint = "tavrix_link";

// Runs `change` on the catalogue as one unit, nested in a pending transaction.
template <typename Change>
void changeAtomically(Connection& connection, const std::string& source, Change change) {
    connection.exec(std::string("SAVEPOINT ") + kLinkSavepoint, source);
    try {
        change();
        connection.exec(std::string("RELEASE ") + kLinkSavepoint, source);
    } catch (...) {
        // Any exception undoes the catalogue writes made since the savepoint and is rethrown;
        // RELEASE runs only when the change succeeds.
        connection.rollbackTo(kLinkSavepoint);
        throw;
    }
}

}  // namespace

void attachLinkedTables(Connection& connection) {
    SystemCatalogue catalogue(connection);
    for (const LinkRecord& link : catalogue.links()) {
        // Each link is tried on its own: an EngineError from one is swallowed so the rest still
        // attach, while other exceptions propagate.
        try {
            auto linkSource = linkSourceFor(link.connect, link.sourceTable);
            sql::TableShape shape;
            shape.name = link.name;
            // The fields already recorded are reused when the catalogue knows the table, so
            // opening never asks the source to describe itself.
            if (auto kept = catalogue.findTable(link.name)) shape.columns = kept->columns;
            linkSource->locate(connection, shape);
            linkSource->attach(connection, shape);
        } catch (const EngineError&) {
            // Kept by the connection's attached files, raised when a statement reaches it.
        }
    }
}

std::vector<sql::ColumnDef> saveLink(DatabaseState& database, const LinkRecord& link,
                                     std::optional<Date> created, const std::string& source) {
    database.requireOpen(source);
    database.requireWritable(source);
    Connection& connection = *database.connection;
    try {
        auto linkSource = linkSourceFor(link.connect, link.sourceTable);
        sql::TableShape shape = linkSource->describe(connection);
        // The fields come from the source as it is now, but they are saved under the link's own
        // name.
        shape.name = link.name;
        linkSource->locate(connection, shape);
        linkSource->attach(connection, shape);
        Date now{currentDate()};
        // The attach happens before the savepoint, so only the two catalogue writes are undone
        // together on failure.
        changeAtomically(connection, source, [&] {
            database.catalogue.recordLink(link, shape.columns, created.value_or(now), now);
            database.catalogue.forgetEntriesReading(link.name);
        });
        return shape.columns;
    } catch (const EngineError& e) {
        // Only an EngineError gains the source; other exceptions pass unchanged.
        throw e.withSource(source);
    }
}

void removeLink(DatabaseState& database, const std::string& name, const std::string& source) {
    database.requireOpen(source);
    database.requireWritable(source);
    // Found before the savepoint; with no such link, the dropped table is still recorded and
    // entries are forgotten, but nothing is detached.
    std::optional<LinkRecord> link = database.catalogue.findLink(name);
    changeAtomically(*database.connection, source, [&] {
        database.catalogue.recordDroppedTable(name);
        database.catalogue.forgetEntriesReading(name);
        // The detach is inside the savepoint, so an error from it also undoes the catalogue
        // writes.
        if (link)
            linkSourceFor(link->connect, link->sourceTable)
                ->detach(*database.connection, link->name);
    });
}

}  // namespace tavrix::engine

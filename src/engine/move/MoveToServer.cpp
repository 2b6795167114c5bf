/*
 * Moves local tables of a database file to a PostgreSQL server and leaves attached tables of the
 * same names in their place. moveTablesToServer holds the file's write lock throughout: it picks
 * the tables, reads each back, checks that every relationship stays within the set, orders parents
 * first and checks each table can be built before the server is touched. On the server one
 * transaction makes the tables, copies the rows and adds indexes, sequences and then references.
 * It commits before the file swaps tables for links, and if the file's part then fails the server
 * tables are dropped again; a failure before the server commit rolls back both sides.
 */
#include "engine/move/MoveToServer.h"

#include <sqlite3.h>

#include <algorithm>
#include <set>

#include "engine/base/ErrorNumbers.h"
#include "engine/contract/Quote.h"
#include "engine/files/DatabaseFile.h"
#include "engine/move/CopyText.h"
#include "engine/move/LocalTables.h"
#include "engine/server/ServerConnection.h"
#include "engine/server/ServerTables.h"
#include "engine/storage/Connection.h"
#include "engine/storage/StorageForm.h"
#include "engine/systables/SystemCatalogue.h"
#include "engine/value/JetDate.h"
#include "engine/value/TextCompare.h"

namespace tavrix::engine::move {

namespace {

// Names compare ignoring case, so a request for orders matches the stored Orders.
bool sameName(std::string_view a, std::string_view b) { return compareIgnoreCase(a, b) == 0; }

bool contains(const std::vector<MovedTable>& tables, std::string_view name) {
    return std::any_of(tables.begin(), tables.end(),
                       [&](const MovedTable& t) { return sameName(t.shape.name, name); });
}

// The name to give SourceTableName: as the server reads it back, so quoted unless it is a
// plain lower-case word.
std::string sourceTableName(const std::string& name) {
    // Plain means non-empty, not starting with a digit, and made only of a-z, 0-9 and _: orders_2
    // stays as it is, while Orders or 2nd go through serverIdentifier.
    const bool plain = !name.empty() && !(name[0] >= '0' && name[0] <= '9') &&
                       std::all_of(name.begin(), name.end(), [](char c) {
                           return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
                       });
    return plain ? name : serverIdentifier(name);
}

// The stored names of the tables to move: those named, or every table of the file.
std::vector<std::string> tablesToMove(const SystemCatalogue& catalogue,
                                      const std::vector<std::string>& requested) {
    std::vector<std::string> names;
    // With no names given, every non-system table with an empty Connect, that is one not attached,
    // is taken; finding none is an error rather than an empty move.
    if (requested.empty()) {
        for (const TableRecord& table : catalogue.tables())
            if (!isSystemTableName(table.shape.name) && table.connect.empty())
                names.push_back(table.shape.name);
        if (names.empty())
            throw EngineError(err::kObjectNotFound,
                              "The database has no tables of its own to move.", kSourceDatabase);
        return names;
    }
    // Each requested name must be a table of the file and not a link; the stored name from
    // findTable is kept, and a name requested twice, in any case, is added once.
    for (const std::string& name : requested) {
        if (catalogue.findLink(name))
            throw EngineError(err::kInvalidOperation,
                              "'" + name +
                                  "' is an attached table already; only a table kept in "
                                  "this file can be moved.",
                              kSourceDatabase);
        auto shape = catalogue.findTable(name);
        if (!shape)
            throw EngineError(err::kObjectNotFound,
                              "There is no table named '" + name + "' to move.", kSourceDatabase);
        if (std::none_of(names.begin(), names.end(),
                         [&](const std::string& n) { return sameName(n, shape->name); }))
            names.push_back(shape->name);
    }
    return names;
}

// A relationship cannot join a table on the server to one left in the file.
void requireRelationshipsMoveTogether(Connection& local, const std::vector<MovedTable>& tables) {
    auto refuse = [](const std::string& moved, const std::string& staying) {
        return EngineError(err::kPartOfRelationship,
                           "'" + moved + "' cannot be moved without '" + staying +
                               "': a relationship ties them. Move both, or drop the relationship "
                               "first.",
                           kSourceDatabase);
    };
    // Both directions are checked: a table's own references must point into the set, and every
    // child referring to it must be in the set too.
    for (const MovedTable& table : tables) {
        for (const MovedReference& reference : table.references)
            if (!contains(tables, reference.referencedTable))
                throw refuse(table.shape.name, reference.referencedTable);
        for (const std::string& child : tablesReferringTo(local, table.shape.name))
            if (!contains(tables, child)) throw refuse(table.shape.name, child);
    }
}

// Tables in an order where every table comes after the tables it refers to.
std::vector<MovedTable> parentsFirst(std::vector<MovedTable> tables) {
    std::vector<MovedTable> ordered;
    while (!tables.empty()) {
        // Each pass takes the first remaining table whose references all point to itself or to
        // tables already placed, so for A referring to B, B goes first; a self-reference never
        // holds a table back.
        auto ready = std::find_if(tables.begin(), tables.end(), [&](const MovedTable& t) {
            return std::all_of(t.references.begin(), t.references.end(),
                               [&](const MovedReference& r) {
                                   return sameName(r.referencedTable, t.shape.name) ||
                                          contains(ordered, r.referencedTable);
                               });
        });
        // Tables that refer to each other in a ring: their references are added once all
        // exist, so any order serves.
        if (ready == tables.end()) ready = tables.begin();
        ordered.push_back(std::move(*ready));
        tables.erase(ready);
    }
    return ordered;
}

// Both column lists follow the shape's order, for the SQLite SELECT and for the server's COPY, so
// field i of each row lands in column i. The callback returns false once the local rows run out,
// which ends the COPY, and count tallies the rows sent.
int64_t copyRows(Connection& local, server::ServerConnection& server, const MovedTable& table) {
    std::string columns;
    for (const sql::ColumnDef& column : table.shape.columns)
        columns += (columns.empty() ? "" : ", ") + sql::quoteIdentifier(column.name);
    auto rows = local.lease("SELECT " + columns + " FROM " + sql::quoteIdentifier(table.shape.name),
                            kSourceDatabase);
    std::string serverColumns;
    for (const sql::ColumnDef& column : table.shape.columns)
        serverColumns += (serverColumns.empty() ? "" : ", ") + serverIdentifier(column.name);
    int64_t count = 0;
    server.copyIn(
        "COPY " + serverIdentifier(table.shape.name) + " (" + serverColumns + ") FROM STDIN",
        [&](std::string& row) {
            if (!rows->step()) return false;
            for (std::size_t i = 0; i < table.shape.columns.size(); ++i) {
                if (i) row += '\t';
                // Each field is read with the type the shape gives that column, which decides how
                // appendCopyField writes it.
                appendCopyField(row, columnValue(rows->handle(), static_cast<int>(i),
                                                 table.shape.columns[i].type));
            }
            row += '\n';
            ++count;
            return true;
        });
    return count;
}

// Makes the tables on the server and fills them, in one server transaction left open.
int64_t buildOnServer(Connection& local, server::ServerConnection& server,
                      const std::vector<MovedTable>& tables) {
    // Within a table the rows are copied before its indexes are made and before the sequence
    // statements run. References are added only after every table is built and filled, so each
    // points to a table that exists and holds its rows.
    int64_t rows = 0;
    server.begin();
    for (const MovedTable& table : tables) {
        server.exec(createTableSql(table));
        rows += copyRows(local, server, table);
        for (const std::string& sql : createIndexSql(table)) server.exec(sql);
        for (const std::string& sql : advanceSequenceSql(table)) server.exec(sql);
    }
    for (const MovedTable& table : tables)
        for (const std::string& sql : addReferenceSql(table)) server.exec(sql);
    return rows;
}

// In the file, each moved table gives way to an attached table of the same name.
void attachInPlace(Connection& local, SystemCatalogue& catalogue, const std::string& connect,
                   const std::vector<MovedTable>& tables) {
    // The schema version from before any change is kept and handed to restampEntries once every
    // table has been swapped.
    const int64_t before = catalogue.schemaVersion();
    const Date now{currentDate()};
    std::vector<TableRecord> records = catalogue.tables();
    // Children first, so no relationship is left pointing at a dropped table.
    for (auto table = tables.rbegin(); table != tables.rend(); ++table) {
        const std::string& name = table->shape.name;
        // A table keeps its creation date through the swap; created stays `now` only when no
        // record taken before the loop has exactly this name.
        Date created = now;
        for (const TableRecord& record : records)
            if (record.shape.name == name) created = record.created;
        local.exec("DROP TABLE " + sql::quoteIdentifier(name), kSourceDatabase);
        catalogue.recordDroppedTable(name);
        const LinkRecord link{name, connect, sourceTableName(name)};
        // The link's columns are read back from the server, whose tables are committed by now, so
        // the link describes what the server actually made.
        catalogue.recordLink(link, server::describeServerTable(connect, link.sourceTable).columns,
                             created, now);
        catalogue.forgetEntriesReading(name);
    }
    catalogue.restampEntries(before);
}

// The tables made on the server are dropped again after the file refused its part, so the
// move leaves nothing behind; when that fails too, the error says what is left where.
EngineError undoOnServer(server::ServerConnection& server, const std::vector<MovedTable>& tables,
                         const EngineError& failure) {
    std::string names;
    try {
        for (auto table = tables.rbegin(); table != tables.rend(); ++table) {
            names += (names.empty() ? "" : ", ") + table->shape.name;
            // Drops run children first, with CASCADE; when all succeed the original failure is
            // returned unchanged.
            server.exec("DROP TABLE IF EXISTS " + serverIdentifier(table->shape.name) + " CASCADE");
        }
        return failure;
    } catch (const EngineError& dropFailed) {
        // The number and source stay those of the original failure; only the description grows.
        return EngineError(failure.number(),
                           failure.description() +
                               " The tables made on the server for the move could not be "
                               "dropped again (" +
                               dropFailed.description() + "); drop them there: " + names + ".",
                           failure.source());
    }
}

}  // namespace

MoveOutcome moveTablesToServer(const std::string& path, const std::string& connect,
                               const std::vector<std::string>& requested) {
    // Checked before anything opens, so a Connect of the wrong kind touches neither the server nor
    // the file.
    if (!server::isServerConnect(connect))
        throw EngineError(err::kNoSuchSource,
                          "Tables move only to a server: the Connect must begin with \"ODBC;\".",
                          kSourceDatabase);
    server::ServerConnection server(server::serverConninfo(connect));
    OpenedFile file = openDatabaseFile(path, kSourceDatabase);
    if (file.readOnly)
        throw EngineError(err::kReadOnly,
                          "'" + path + "' is read-only: no table can be moved out of it.",
                          kSourceDatabase);
    Connection& local = *file.connection;
    // The write lock is held from the first read to the end, so no row or table changes
    // between the copy and the switch to attached tables.
    local.exec("BEGIN IMMEDIATE", kSourceDatabase);
    try {
        SystemCatalogue catalogue(local);
        std::vector<MovedTable> tables;
        for (const std::string& name : tablesToMove(catalogue, requested))
            tables.push_back(readLocalTable(local, catalogue, name));
        requireRelationshipsMoveTogether(local, tables);
        tables = parentsFirst(std::move(tables));
        // The statements are thrown away here; every table is tried once so that one which cannot
        // be made throws before the server sees anything.
        for (const MovedTable& table : tables) createTableSql(table);  // refuses what cannot go

        MoveOutcome outcome;
        outcome.rows = buildOnServer(local, server, tables);
        // The server commits before the file changes, since the attached tables describe server
        // tables that must exist; from here on a failure is undone by dropping those tables, not
        // by a server rollback.
        server.commit();
        try {
            attachInPlace(local, catalogue, connect, tables);
            local.exec("COMMIT", kSourceDatabase);
        } catch (const EngineError& failure) {
            // Rolling back restores the dropped tables and the catalogue records; the error from
            // undoOnServer is thrown, and the outer catch then finds autocommit on and issues no
            // second ROLLBACK.
            local.exec("ROLLBACK", kSourceDatabase);
            throw undoOnServer(server, tables, failure);
        }
        for (const MovedTable& table : tables) outcome.tables.push_back(table.shape.name);
        return outcome;
    } catch (...) {
        // SQLite reports autocommit once a transaction has ended, so ROLLBACK is issued only while
        // the one begun above is still open.
        if (!sqlite3_get_autocommit(local.handle())) local.exec("ROLLBACK", kSourceDatabase);
        server.rollback();
        throw;
    }
}

}  // namespace tavrix::engine::move

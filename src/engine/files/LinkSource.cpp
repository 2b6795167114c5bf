/*
 * Turns a table definition's Connect into a LinkSource and hides each kind of source behind it.
 * linkSourceFor checks the Connect and returns either a file source for ";DATABASE=<path>" or a
 * server source. The file source opens the other file on its own to read or check its catalogue,
 * and attaches it under the schema that the connection's attached files give its resolved path.
 * The server source places the link in the temp schema as a virtual table. attachWantedFiles
 * attaches the files the connection still lacks and leaves each failure recorded for a later
 * statement.
 */
#include "engine/files/LinkSource.h"

#include <filesystem>

#include "engine/base/ErrorNumbers.h"
#include "engine/base/JetType.h"
#include "engine/contract/Quote.h"
#include "engine/files/DatabaseFile.h"
#include "engine/server/ServerTables.h"
#include "engine/storage/Connection.h"
#include "engine/systables/SystemCatalogue.h"
#include "engine/value/TextCompare.h"

namespace tavrix::engine {

namespace {

const std::string kTableDefSource = kSourceTableDef;

// The value of KEY= among a Connect's ';'-separated parts; nullopt when it has none.
std::optional<std::string> connectValue(std::string_view connect, std::string_view key) {
    // Walks the parts between ';'. It stops once start passes the end, so a trailing empty part is
    // still read. For example, ";DATABASE=x.db" with key "DATABASE" reads "" and then
    // "DATABASE=x.db", and returns "x.db".
    size_t start = 0;
    while (start <= connect.size()) {
        size_t end = connect.find(';', start);
        if (end == std::string_view::npos) end = connect.size();
        std::string_view part = connect.substr(start, end - start);
        // The part must be longer than the key and have '=' right after it, so a bare "PWD" is
        // skipped. "PWD=" matches with an empty value, and "DATABASE=" yields an empty path that
        // the caller refuses.
        if (part.size() > key.size() && part[key.size()] == '=' &&
            equalsIgnoreCase(part.substr(0, key.size()), key))
            return std::string(part.substr(key.size() + 1));
        start = end + 1;
    }
    return std::nullopt;
}

// A table in another database file of ours, attached to the connection as its own schema.
class FileLinkSource : public LinkSource {
  public:
    FileLinkSource(std::string path, std::string sourceTable)
        : path_(std::move(path)), sourceTable_(std::move(sourceTable)) {}

    sql::TableShape describe(Connection& connection) const override {
        OpenedFile file = openDatabaseFile(resolvedPath(connection), kTableDefSource);
        SystemCatalogue catalogue(*file.connection);
        std::optional<sql::TableShape> shape;
        // Only a real table in the other file counts. A link there of the same name leaves shape
        // empty and ends in the not-found error, so links are never followed from file to file.
        if (!catalogue.findLink(sourceTable_)) shape = catalogue.findTable(sourceTable_);
        if (!shape)
            throw EngineError(err::kObjectNotFound,
                              "There is no table '" + sourceTable_ + "' in '" + path_ +
                                  "' to attach; check its name, and that the file is the one "
                                  "that holds it.",
                              kTableDefSource);
        return *shape;
    }

    void locate(Connection& connection, sql::TableShape& link) const override {
        // This only computes the schema name from the path, so a compile never opens the file.
        link.schema = connection.attachedFiles().schemaFor(resolvedPath(connection));
        link.sourceTable = sourceTable_;
    }

    void locateNew(Connection& connection, sql::TableShape& table) const override {
        OpenedFile file = openDatabaseFile(resolvedPath(connection), kTableDefSource);
        SystemCatalogue catalogue(*file.connection);
        // A link, a table or a query of that name in the target file all block the new table.
        if (catalogue.findLink(table.name) || catalogue.findTable(table.name) ||
            catalogue.findQuerySql(table.name))
            throw EngineError(err::kTableExists,
                              "The table '" + table.name + "' cannot be made in '" + path_ +
                                  "': a table or query of that name is already there.",
                              kTableDefSource);
        locate(connection, table);
    }

    void attach(Connection& connection, const sql::TableShape& /*link*/) const override {
        AttachedFiles& files = connection.attachedFiles();
        std::string path = resolvedPath(connection);
        // An attached file returns early, before the transaction check, so it is never refused
        // while a transaction is pending.
        if (files.isAttached(path)) return;
        try {
            // sqlite3_get_autocommit is zero inside a transaction, and SQLite cannot ATTACH there.
            if (!sqlite3_get_autocommit(connection.handle()))
                throw EngineError(err::kNotInTransaction,
                                  "The file '" + path_ +
                                      "' cannot be attached while a transaction is pending; "
                                      "commit or roll it back first.",
                                  kTableDefSource);
            // Opened on its own first: it must be a database of ours, brought up to date.
            openDatabaseFile(path, kTableDefSource);
            // The path is bound as parameter 1. The schema name goes into the SQL text quoted as
            // an identifier, since ATTACH takes no parameter for it.
            Statement attach(connection.handle(),
                             "ATTACH DATABASE ?1 AS " + sql::quoteIdentifier(files.schemaFor(path)),
                             kTableDefSource);
            attach.bindText(1, path);
            attach.step();
        } catch (const EngineError& e) {
            // The failure is recorded before it is rethrown, so attachWantedFiles can swallow it
            // and a statement that reaches the file still raises it.
            files.markFailed(path, e);
            throw;
        }
        files.markAttached(path);
    }

    // The file stays attached: its schema is named only through the catalogue's links.
    void detach(Connection&, const std::string&) const override {}

  private:
    // A relative path is taken from the front-end's folder, so a front-end and its back-end
    // can move together.
    std::string resolvedPath(Connection& connection) const {
        // Example: if the main file is "/data/front.db" and path_ is "../back/b.db", the result is
        // "/back/b.db" after normalising. When the main database has no file name, a relative path
        // stays relative.
        std::filesystem::path path(path_);
        if (path.is_relative()) {
            const char* frontEnd = sqlite3_db_filename(connection.handle(), "main");
            if (frontEnd && *frontEnd) path = std::filesystem::path(frontEnd).parent_path() / path;
        }
        // Normalising gives one spelling per file, and attachedFiles uses that spelling for
        // isAttached and schemaFor.
        return path.lexically_normal().string();
    }

    // The path as the Connect wrote it. It is used in messages, and it is resolved again on each
    // call.
    std::string path_;
    std::string sourceTable_;
};

// A table on a database server, reached through a virtual table temp."<link name>" over it
// (server/ServerTables.h), made with the link's fields as the catalogue keeps them.
class ServerLinkSource : public LinkSource {
  public:
    ServerLinkSource(std::string connect, std::string sourceTable)
        : connect_(std::move(connect)), sourceTable_(std::move(sourceTable)) {}

    sql::TableShape describe(Connection&) const override {
        return server::describeServerTable(connect_, sourceTable_);
    }

    // The virtual table is named after the link, so the link's own name becomes its sourceTable.
    // The conninfo and the server's table name are kept for the unique-key lookup.
    void locate(Connection&, sql::TableShape& link) const override {
        link.schema = "temp";
        link.sourceTable = link.name;
        link.server = server::serverConninfo(connect_);
        link.serverSource = sourceTable_;
    }

    // This refuses every time: a new table is never made on a server.
    void locateNew(Connection&, sql::TableShape& table) const override {
        throw EngineError(err::kNoSuchSource,
                          "SELECT ... INTO makes the table '" + table.name +
                              "' in a database file of ours only: a table goes to a server with "
                              "tavrix-sql FILE move-to-server.",
                          kTableDefSource);
    }

    // Needs no server: the connection is made by the first statement that reads the table.
    void attach(Connection& connection, const sql::TableShape& link) const override {
        server::attachServerTable(connection.handle(), link.name, connect_, sourceTable_,
                                  link.columns);
    }

    // IF EXISTS makes it harmless to detach a link whose virtual table was never made.
    void detach(Connection& connection, const std::string& name) const override {
        connection.exec("DROP TABLE IF EXISTS temp." + sql::quoteIdentifier(name), kTableDefSource);
    }

  private:
    std::string connect_;
    std::string sourceTable_;
};

}  // namespace

void attachWantedFiles(Connection& connection) {
    for (const std::string& path : connection.attachedFiles().unattached()) {
        try {
            // attach reads only the path, so the source table and the link shape are left empty.
            FileLinkSource(path, {}).attach(connection, {});
        } catch (const EngineError&) {
            // Kept by the connection's attached files, raised when a statement reaches it.
        }
    }
}

std::unique_ptr<LinkSource> linkSourceFor(const std::string& connect,
                                          const std::string& sourceTable) {
    if (server::isServerConnect(connect)) {
        // The result is discarded; the call is made only for its refusal.
        server::serverConninfo(connect);  // refuses a password before anything is kept
        return std::make_unique<ServerLinkSource>(connect, sourceTable);
    }
    // Any Connect that is not a server Connect and does not start with ';' is refused here.
    if (!connect.starts_with(';'))
        throw EngineError(err::kNoSuchSource,
                          "Could not find a driver for the Connect '" + connect +
                              "': write ;DATABASE=<path> for a table in another database file.",
                          kTableDefSource);
    // The value is never looked at: an empty "PWD=" is refused as well.
    if (connectValue(connect, "PWD"))
        throw EngineError(err::kPasswordProtected,
                          "A Connect never holds a password, and a database file has none: leave "
                          "PWD= out of '" +
                              connect + "'.",
                          kTableDefSource);
    std::optional<std::string> path = connectValue(connect, "DATABASE");
    if (!path || path->empty())
        throw EngineError(err::kInvalidPath,
                          "The Connect '" + connect + "' names no file: write ;DATABASE=<path>.",
                          kTableDefSource);
    return std::make_unique<FileLinkSource>(std::move(*path), sourceTable);
}

}  // namespace tavrix::engine

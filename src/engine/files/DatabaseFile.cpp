#include "engine/files/DatabaseFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/base/EngineError.h"
#include "engine/base/ErrorNumbers.h"
#include "engine/compile/Compiler.h"
#include "engine/files/LinkedCatalogue.h"
#include "engine/server/ServerTables.h"
#include "engine/storage/Connection.h"
#include "engine/systables/NameNotingCatalogue.h"
#include "engine/systables/SystemCatalogue.h"

namespace tavrix::engine {

namespace {

std::atomic<std::chrono::milliseconds> currentLockWait{std::chrono::milliseconds(2000)};

}  // namespace

std::chrono::milliseconds lockWait() { return currentLockWait.load(); }

void setLockWait(std::chrono::milliseconds wait) { currentLockWait.store(wait); }

namespace {

enum class FileKind { Empty, OurSqlite, Jet, Other };

struct Header {
    FileKind kind = FileKind::Other;
    int jetVersion = 0;  // the version byte of a Jet file: 0 Jet 3, 1 Jet 4, later ones above
};

EngineError badPath(const std::string& path, const std::string& source) {
    return EngineError(err::kInvalidPath,
                       "'" + path + "' is not a valid path: check that the folder exists.", source);
}

bool isDirectory(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A path whose folder does not exist, or that names a folder, is a bad path.
void checkPathShape(const std::string& path, const std::string& source) {
    if (path.empty() || path.find('\0') != std::string::npos) throw badPath(path, source);
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty() && !isDirectory(parent.string())) throw badPath(path, source);
    if (isDirectory(path)) throw badPath(path, source);
}

Header readHeader(const std::string& path, const std::string& source) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        throw EngineError(err::kCannotOpenFile,
                          "The file '" + path + "' cannot be opened: " + std::strerror(errno) + ".",
                          source);
    unsigned char bytes[100] = {};
    size_t read = std::fread(bytes, 1, sizeof bytes, file);
    std::fclose(file);

    Header header;
    if (read == 0) {
        header.kind = FileKind::Empty;
    } else if (read >= 0x15 && std::memcmp(bytes + 4, "Standard Jet DB", 15) == 0) {
        header.kind = FileKind::Jet;
        header.jetVersion = bytes[0x14];
    } else if (read == sizeof bytes && std::memcmp(bytes, "SQLite format 3", 16) == 0) {
        header.kind = FileKind::OurSqlite;  // confirmed by the application id once open
    }
    return header;
}

// A real Jet file keeps the Jet engine's own format; Jet 3 and Jet 4 files are brought over
// into a new database of ours by the import command.
EngineError jetFileError(const std::string& path, int version, const std::string& source) {
    if (version > 1)
        return EngineError(err::kUnrecognizedFormat,
                           "'" + path +
                               "' is a Jet database of a format later than Jet 4; it cannot be "
                               "opened or imported.",
                           source);
    std::string which = version == 0 ? "a Jet 3 database" : "a Jet 4 database";
    return EngineError(err::kUnrecognizedFormat,
                       "'" + path + "' is " + which +
                           " file, which cannot be opened directly. Import it into a new "
                           "database first with the command: tavrix-sql import SOURCE.mdb "
                           "TARGET.mdb",
                       source);
}

EngineError notADatabase(const std::string& path, const std::string& source) {
    return EngineError(err::kDamagedDatabase, "'" + path + "' is not a database, or it is damaged.",
                       source);
}

// Settings every connection gets: the lock wait, enforced relationships and our SQL.
// Relationships are triggers; a cascade within one table (a record deleting the records
// under it, and theirs in turn) needs a trigger to fire again from inside itself.
void prepareConnection(Connection& connection, Durability durability, const std::string& source) {
    sqlite3_busy_timeout(connection.handle(), static_cast<int>(lockWait().count()));
    connection.exec("PRAGMA foreign_keys = ON; PRAGMA recursive_triggers = ON", source);
    if (durability == Durability::Deferred)
        connection.exec("PRAGMA synchronous = OFF; PRAGMA journal_mode = MEMORY", source);
    sql::registerJetSqlFunctions(connection.handle());
    server::registerServerModule(connection.handle());
}

// Makes the entries (running/QueryEntry.h) of the saved queries that have none that holds, in
// the transaction under way (a file brought up to date has none yet). A query that does not
// compile keeps none.
void makeMissingEntries(Connection& connection) {
    SystemCatalogue catalogue(connection);
    LinkedCatalogue linked(catalogue);
    for (const QueryRecord& query : catalogue.queries()) {
        if (query.parameters || query.type == QueryType::PassThrough ||
            query.type == QueryType::DataDefinition)
            continue;
        NameNotingCatalogue noting(linked);
        try {
            sql::CompiledQuery compiled = sql::compile(query.sql, noting);
            catalogue.storeEntry(query.name, query.sql, compiled.parameters, noting.names());
        } catch (const EngineError&) {
            // Left without one: it raises its error when it is read.
        }
    }
}

// The file's user_version says which of our format changes it has. Version 1 keeps the
// fields' default values in the catalogue and orders its text indexes in Jet's General sort
// order (an index holds the order of the collation that built it). Version 2 keeps each saved
// query's entry (running/QueryEntry.h), which an older file gains as it is brought up to date.
// Version 3 keeps attached tables: each one's Connect and source table name (LinkSource.h).
// An older file is brought up to date on its first writable open, in one transaction; a
// read-only one is read as it is, with no default values, no entries, no attached tables and
// its text indexes as they were built.
constexpr int kFormatVersion = 3;

std::string formatStamp() {
    return "PRAGMA user_version = " + std::to_string(kFormatVersion) + ";\n";
}

void bringUpToDate(Connection& connection, bool readOnly, const std::string& source) {
    int64_t version = 0;
    {
        Statement pragma(connection.handle(), "PRAGMA user_version", source);
        pragma.step();
        version = pragma.columnInt(0);
    }
    if (version >= kFormatVersion) return;
    if (readOnly) {
        upgradeCatalogue(connection, readOnly);
        return;
    }
    connection.exec("BEGIN", source);
    try {
        upgradeCatalogue(connection, readOnly);
        makeMissingEntries(connection);
        connection.exec((version < 1 ? "REINDEX JETTEXT;\n" : "") + formatStamp() + "COMMIT;",
                        source);
    } catch (...) {
        sqlite3_exec(connection.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

int32_t applicationId(Connection& connection, const std::string& path, const std::string& source) {
    try {
        Statement pragma(connection.handle(), "PRAGMA application_id", source);
        pragma.step();
        return static_cast<int32_t>(pragma.columnInt(0));
    } catch (const EngineError& e) {
        if (e.number() == err::kLocked)
            throw EngineError(err::kFileLocked,
                              "'" + path + "' is locked by another user; try again later.", source);
        if (e.number() == err::kDamagedDatabase) throw notADatabase(path, source);
        throw;
    }
}

// A file of ours without its catalogue (the tables that list its tables, fields and queries)
// cannot be read as a database of ours.
void checkCatalogueTables(Connection& connection, const std::string& path,
                          const std::string& source) {
    Statement count(connection.handle(),
                    std::string("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                                "name IN ('") +
                        kSysTables + "', '" + kSysFields + "', '" + kSysQueries + "')",
                    source);
    count.step();
    if (count.columnInt(0) != 3)
        throw EngineError(err::kDamagedDatabase,
                          "'" + path +
                              "' is damaged: its catalogue of tables and queries is "
                              "missing.",
                          source);
}

}  // namespace

OpenedFile openDatabaseFile(const std::string& path, const std::string& source,
                            Durability durability) {
    checkPathShape(path, source);
    if (::access(path.c_str(), F_OK) != 0)
        throw EngineError(err::kFileNotFound, "The file '" + path + "' could not be found.",
                          source);

    Header header = readHeader(path, source);
    if (header.kind == FileKind::Jet) throw jetFileError(path, header.jetVersion, source);
    if (header.kind != FileKind::OurSqlite) throw notADatabase(path, source);

    OpenedFile opened;
    opened.readOnly = ::access(path.c_str(), W_OK) != 0;
    int flags =
        (opened.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    opened.connection = std::make_unique<Connection>(path, flags, source);
    sqlite3_busy_timeout(opened.connection->handle(), static_cast<int>(lockWait().count()));
    if (applicationId(*opened.connection, path, source) != kApplicationId)
        throw EngineError(err::kUnrecognizedFormat,
                          "'" + path +
                              "' is a SQLite database of another program, not one of ours; "
                              "import its tables into a new database to use them.",
                          source);
    checkCatalogueTables(*opened.connection, path, source);
    prepareConnection(*opened.connection, durability, source);
    bringUpToDate(*opened.connection, opened.readOnly, source);
    return opened;
}

OpenedFile createDatabaseFile(const std::string& path, const std::string& source,
                              Durability durability) {
    checkPathShape(path, source);
    if (::access(path.c_str(), F_OK) == 0)
        throw EngineError(err::kDatabaseExists, "The database '" + path + "' already exists.",
                          source);

    OpenedFile created;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    created.connection = std::make_unique<Connection>(path, flags, source);
    try {
        // Settings first, so that a deferred file's first commit is not synced either.
        prepareConnection(*created.connection, durability, source);
        created.connection->exec(
            "BEGIN;\nPRAGMA application_id = " + std::to_string(kApplicationId) + ";\n" +
                formatStamp() + catalogueSchemaSql() + "COMMIT;",
            source);
    } catch (...) {
        created.connection.reset();
        std::remove(path.c_str());
        throw;
    }
    return created;
}

}  // namespace tavrix::engine

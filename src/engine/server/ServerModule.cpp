// The SQLite virtual-table module behind attached server tables ("jet_server").
//
// CREATE VIRTUAL TABLE temp."name" USING jet_server('conninfo', 'source', 'column', ...)
// where each column is 'jetType size attributes required name'. Every table on one conninfo
// shares one ServerConnection, kept by the module for as long as the SQLite connection.
//
// Rows are identified by the server table's primary key (else a unique index on required
// fields): its value is the rowid when it is one integer field, and ServerRowKeys numbers
// any other key. A table without one can be read but not changed. The server transaction follows
// SQLite's: xBegin begins it, SQLite's savepoints are the server's, xSync commits it (so a
// server that refuses the commit makes SQLite roll back too), xRollback rolls it back.

#include <sqlite3.h>

#include <map>
#include <memory>

#include "engine/base/ErrorNumbers.h"
#include "engine/collation/LikePattern.h"
#include "engine/contract/Quote.h"
#include "engine/functions/SqliteValue.h"
#include "engine/parse/TypeNames.h"
#include "engine/server/AttachedTable.h"
#include "engine/server/ServerChanges.h"
#include "engine/server/ServerLinks.h"
#include "engine/server/ServerModuleStep.h"
#include "engine/server/ServerScan.h"
#include "engine/server/ServerSelect.h"
#include "engine/server/ServerTables.h"
#include "engine/server/ServerValues.h"

namespace tavrix::engine::server {

namespace {

constexpr const char* kModuleName = "jet_server";

// row is the current one-row result, null past the end; counter counts rows from 0 within a scan
// and is the rowid of a table without a key.
struct ServerCursor : sqlite3_vtab_cursor {
    std::unique_ptr<ServerRows> rows;
    PgResult row;
    sqlite3_int64 counter = 0;
};

AttachedTable* vtabOf(sqlite3_vtab* vtab) { return static_cast<AttachedTable*>(vtab); }
ServerCursor* cursorOf(sqlite3_vtab_cursor* cursor) { return static_cast<ServerCursor*>(cursor); }

// Undoes the SQL quoting of a module argument: 'it''s' gives it's. Text shorter than two
// characters, or not opening with a quote, comes back as is.
std::string unquoted(const char* argument) {
    std::string_view text = argument;
    if (text.size() < 2 || text.front() != '\'') return std::string(text);
    std::string value;
    for (size_t i = 1; i + 1 < text.size(); ++i) {
        value += text[i];
        if (text[i] == '\'') ++i;  // '' is one quote
    }
    return value;
}

// The inverse of unquoted, so conninfo and column text holding quotes reach connect unchanged.
std::string quotedLiteral(std::string_view text) {
    std::string literal = "'";
    for (char c : text) literal += c == '\'' ? std::string("''") : std::string(1, c);
    return literal + "'";
}

// The name goes last so parseColumnArgument can take everything after the four numbers, spaces
// included.
std::string columnArgument(const sql::ColumnDef& c) {
    return std::to_string(static_cast<int>(c.type)) + " " + std::to_string(c.size) + " " +
           std::to_string(c.attributes) + " " + (c.required ? "1" : "0") + " " + c.name;
}

sql::ColumnDef parseColumnArgument(const std::string& text) {
    sql::ColumnDef c;
    int type = 0, required = 0, consumed = 0;
    // %n gives the length of the four numbers and the whitespace after them; if they do not all
    // parse it is never reached, consumed stays 0 and the whole text becomes the name.
    std::sscanf(text.c_str(), "%d %d %d %d %n", &type, &c.size, &c.attributes, &required,
                &consumed);
    c.type = static_cast<JetType>(type);
    c.required = required != 0;
    c.name = text.substr(consumed);
    return c;
}

// Serves CREATE and reconnection alike and sends nothing to the server; argv is module, database
// and table name, then conninfo, source and one column or more, hence at least six.
int connect(sqlite3* db, void* aux, int argc, const char* const* argv, sqlite3_vtab** out,
            char** error) {
    if (argc < 6) {
        *error = sqlite3_mprintf("%s needs a connection string, a source table and columns",
                                 kModuleName);
        return SQLITE_ERROR;
    }
    auto vtab = std::make_unique<AttachedTable>();  // value-initialised: sqlite3_vtab zeroed
    auto* links = static_cast<ServerLinks*>(aux);
    // Tables on one conninfo share a ServerConnection, and tables on one conninfo and source share
    // a ServerRowKeys; the pointers hold because std::map never moves its elements.
    std::string conninfo = unquoted(argv[3]);
    vtab->connection = &links->connection(conninfo);
    vtab->name = argv[2];
    vtab->source = unquoted(argv[4]);
    vtab->rowKeys = &links->rowKeys[{conninfo, vtab->source}];
    // SQLite ignores the table name given to sqlite3_declare_vtab; the columns keep their argument
    // order.
    std::string schema = "CREATE TABLE x(";
    for (int i = 5; i < argc; ++i) {
        vtab->columns.push_back(parseColumnArgument(unquoted(argv[i])));
        if (i > 5) schema += ", ";
        schema += sql::quoteIdentifier(vtab->columns.back().name) + " " +
                  sql::storageDeclaration(vtab->columns.back().type);
    }
    int rc = sqlite3_declare_vtab(db, (schema + ")").c_str());
    // The unique_ptr frees the table on failure; SQLite frees *error with sqlite3_free, hence the
    // mprintf copy.
    if (rc != SQLITE_OK) {
        *error = sqlite3_mprintf("%s", sqlite3_errmsg(db));
        return rc;
    }
    *out = vtab.release();
    return SQLITE_OK;
}

// Also the xDestroy, so dropping the table frees only this object, leaving the server table and
// what ServerLinks shares.
int disconnect(sqlite3_vtab* vtab) {
    delete vtabOf(vtab);
    return SQLITE_OK;
}

int bestIndex(sqlite3_vtab* vtab, sqlite3_index_info* info) {
    // The plan string comes back to filter as idxStr; SQLite frees it, and a failed copy is
    // SQLITE_NOMEM.
    std::string plan = planScan(info, vtabOf(vtab)->columns);
    info->idxStr = sqlite3_mprintf("%s", plan.c_str());
    info->needToFreeIdxStr = 1;
    return info->idxStr ? SQLITE_OK : SQLITE_NOMEM;
}

int next(sqlite3_vtab_cursor* c) {
    ServerCursor* cursor = cursorOf(c);
    return guarded(c->pVtab, [&] {
        // counter rises with each row, numbering a keyless scan's rows; a server failure becomes
        // an SQLite error through guarded.
        cursor->row = cursor->rows->next();
        ++cursor->counter;
    });
}

int filter(sqlite3_vtab_cursor* c, int, const char* plan, int, sqlite3_value** argv) {
    ServerCursor* cursor = cursorOf(c);
    AttachedTable* vtab = vtabOf(c->pVtab);
    return guarded(c->pVtab, [&] {
        // Clearing first lets SQLite rerun the cursor, as a join's inner loop does; argv holds the
        // values at the argvIndex slots planScan assigned.
        cursor->row.reset();
        cursor->rows.reset();
        cursor->counter = 0;
        ServerParameters parameters;
        std::string sql = scanSql(plan, *vtab, argv, parameters);
        cursor->rows = vtab->connection->query(sql, parameters);
        cursor->row = cursor->rows->next();
    });
}

int eof(sqlite3_vtab_cursor* cursor) { return cursorOf(cursor)->row ? 0 : 1; }

int column(sqlite3_vtab_cursor* c, sqlite3_context* ctx, int i) {
    // A field an UPDATE leaves alone is not read: the server keeps its value exactly as it is
    // (a timestamp finer than Jet's second, say), instead of having it written back.
    if (sqlite3_vtab_nochange(ctx)) return SQLITE_OK;
    PGresult* row = cursorOf(c)->row.get();
    // An unset result is Null. Field i is column i because scanSql selects every column in the
    // table's order, unread ones as NULL, before the key fields.
    if (PQgetisnull(row, 0, i)) return SQLITE_OK;
    resultFromServer(ctx, PQgetvalue(row, 0, i), PQgetlength(row, 0, i),
                     vtabOf(c->pVtab)->columns[i].type);
    return SQLITE_OK;
}

int rowid(sqlite3_vtab_cursor* c, sqlite3_int64* out) {
    ServerCursor* cursor = cursorOf(c);
    const AttachedTable& table = *vtabOf(c->pVtab);
    // Without a key only the scan's own count is available, so this rowid names a row only within
    // the current scan.
    if (table.keyColumns().empty()) {
        *out = cursor->counter;
        return SQLITE_OK;
    }
    // The key's fields follow the table's columns in the row (scanSql).
    ServerRowKeys::Key key;
    int at = static_cast<int>(table.columns.size());
    for (size_t k = 0; k < table.keyColumns().size(); ++k)
        key.emplace_back(PQgetvalue(cursor->row.get(), 0, at + static_cast<int>(k)));
    return guarded(c->pVtab, [&] { *out = table.rowidOf(key); });
}

int update(sqlite3_vtab* v, int argc, sqlite3_value** argv, sqlite3_int64* rowid) {
    AttachedTable& table = *vtabOf(v);
    return guarded(v, [&] {
        // xUpdate's convention: one argument deletes rowid argv[0]; a Null argv[0] inserts and
        // reports the new rowid through rowid; otherwise argv[0] is the row to update. The column
        // values start at argv[2].
        if (argc == 1)
            deleteRow(table, argv[0]);
        else if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
            insertRow(table, argv + 2, rowid);
        else
            updateRow(table, argv[0], argv + 2);
    });
}

ServerConnection& connectionOf(sqlite3_vtab* vtab) { return *vtabOf(vtab)->connection; }

int begin(sqlite3_vtab* v) {
    return guarded(v, [&] { connectionOf(v).begin(); });
}
int sync(sqlite3_vtab* v) {
    return guarded(v, [&] { connectionOf(v).commit(); });
}
// The server transaction already ended in sync, so xCommit has nothing left to do.
int commit(sqlite3_vtab*) { return SQLITE_OK; }
int rollback(sqlite3_vtab* v) {
    return guarded(v, [&] { connectionOf(v).rollback(); });
}
int savepoint(sqlite3_vtab* v, int n) {
    return guarded(v, [&] { connectionOf(v).savepoint(n); });
}
int release(sqlite3_vtab* v, int n) {
    return guarded(v, [&] { connectionOf(v).release(n); });
}
int rollbackTo(sqlite3_vtab* v, int n) {
    return guarded(v, [&] { connectionOf(v).rollbackTo(n); });
}

// jet_like(column, pattern) on an attached table: SQLite calls this to check the rows the
// server's ILIKE let through.
void likeFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // Null on either side gives Null; otherwise LikePattern applies Jet's own matching, which the
    // server's ILIKE prefix only narrowed.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    sql::LikePattern pattern(sql::sqliteText(argv[1]));
    sqlite3_result_int(ctx, pattern.matches(sql::sqliteText(argv[0])) ? 1 : 0);
}

// The number returned becomes the op of a jet_like constraint in bestIndex, where operatorFor maps
// it to the server's ILIKE; returning 0 leaves every other function as SQLite has it.
int findFunction(sqlite3_vtab*, int arguments, const char* name,
                 void (**function)(sqlite3_context*, int, sqlite3_value**), void** data) {
    if (arguments != 2 || sqlite3_stricmp(name, "jet_like") != 0) return 0;
    *function = likeFunction;
    *data = nullptr;
    return kLikeConstraint;
}

// SQLite calls the savepoint hooks only for iVersion 2 or more; sharing connect means CREATE makes
// nothing on the server.
const sqlite3_module kModule = {
    .iVersion = 2,
    .xCreate = connect,
    .xConnect = connect,
    .xBestIndex = bestIndex,
    .xDisconnect = disconnect,
    .xDestroy = disconnect,
    .xOpen = openCursor<ServerCursor>,
    .xClose = closeCursor<ServerCursor>,
    .xFilter = filter,
    .xNext = next,
    .xEof = eof,
    .xColumn = column,
    .xRowid = rowid,
    .xUpdate = update,
    .xBegin = begin,
    .xSync = sync,
    .xCommit = commit,
    .xRollback = rollback,
    .xFindFunction = findFunction,
    .xRename = nullptr,
    .xSavepoint = savepoint,
    .xRelease = release,
    .xRollbackTo = rollbackTo,
    .xShadowName = nullptr,
};

void rowsFetchedFunction(sqlite3_context* ctx, int, sqlite3_value**) {
    // Sums over every ServerConnection in this SQLite connection's ServerLinks.
    auto* links = static_cast<ServerLinks*>(sqlite3_user_data(ctx));
    long long rows = 0;
    for (const auto& [conninfo, connection] : links->connections) rows += connection->rowsFetched();
    sqlite3_result_int64(ctx, rows);
}

}  // namespace

void registerServerModule(sqlite3* db) {
    // One ServerLinks serves both modules and the function; only jet_server's registration frees
    // it, so SQLite deletes it once.
    auto* links = new ServerLinks();
    sqlite3_create_module_v2(db, kModuleName, &kModule, links,
                             [](void* p) { delete static_cast<ServerLinks*>(p); });
    sqlite3_create_module_v2(db, kServerSelectModuleName, &serverSelectModule(), links, nullptr);
    sqlite3_create_function_v2(db, "jet_server_rows_fetched", 0, SQLITE_UTF8 | SQLITE_DIRECTONLY,
                               links, rowsFetchedFunction, nullptr, nullptr, nullptr);
}

long long serverRowsFetched(sqlite3* db) {
    sqlite3_stmt* statement = nullptr;
    long long rows = 0;
    // The ServerLinks are reached through the SQL function, since only SQLite holds them; any
    // failure yields 0, and finalizing a null statement does nothing.
    if (sqlite3_prepare_v2(db, "SELECT jet_server_rows_fetched()", -1, &statement, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        rows = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return rows;
}

void attachServerTable(sqlite3* db, std::string_view name, std::string_view connect,
                       std::string_view sourceTable, const std::vector<sql::ColumnDef>& columns) {
    // DROP first makes reattaching a name replace it, and temp keeps the table to this SQLite
    // connection; connect unquotes these arguments from argv[3] on.
    std::string sql = "DROP TABLE IF EXISTS temp." + sql::quoteIdentifier(name) +
                      "; CREATE VIRTUAL TABLE temp." + sql::quoteIdentifier(name) + " USING " +
                      kModuleName + "(" + quotedLiteral(serverConninfo(connect)) + ", " +
                      quotedLiteral(sourceTable);
    for (const sql::ColumnDef& c : columns) sql += ", " + quotedLiteral(columnArgument(c));
    sql += ")";
    char* error = nullptr;
    // sqlite3_exec runs both statements; the message is copied before it is freed.
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown failure";
        sqlite3_free(error);
        throw EngineError(
            err::kServerCallFailed,
            "The attached table '" + std::string(name) + "' could not be made: " + message,
            kSourceTableDef);
    }
}

}  // namespace tavrix::engine::server

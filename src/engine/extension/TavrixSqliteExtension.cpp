// libtavrix_sqlite: the loadable SQLite extension that gives any connection what the SQL the
// engine emits calls (the JETTEXT collation and the jet_ functions), so a database of ours
// can be queried, and `tavrix-sql --emit` output run, from the sqlite3 shell, Python or any
// other program that loads extensions.
#include "engine/functions/SqlFunctions.h"
#include "engine/functions/SqliteApi.h"

SQLITE_EXTENSION_INIT1

// The entry point SQLite looks for in libtavrix_sqlite.so when no other name is given.
extern "C" __attribute__((visibility("default"))) int sqlite3_tavrixsqlite_init(
    sqlite3* db, char** /*errorMessage*/, const sqlite3_api_routines* api) {
    SQLITE_EXTENSION_INIT2(api);
    tavrix::engine::sql::registerJetSqlFunctions(db);
    return SQLITE_OK;
}

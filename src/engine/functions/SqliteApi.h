#pragma once
// The SQLite C interface as the SQL functions call it. In the engine that is the SQLite
// library it links. In the loadable extension (built with TAVRIX_SQLITE_EXTENSION) every
// call goes through the routines the host hands the extension's entry point, so the
// functions work on whatever SQLite loaded them, even one built into the host program.

#ifdef TAVRIX_SQLITE_EXTENSION
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT3
#else
#include <sqlite3.h>
#endif

#pragma once
// What the server modules' steps share: how a failure is reported to SQLite, and the making
// and freeing of a cursor.

#include <sqlite3.h>

#include <exception>
#include <new>
#include <string>

#include "engine/base/EngineError.h"
#include "engine/base/ErrorNumbers.h"

namespace tavrix::engine::server {

// Runs a step of the module; an engine error travels in SQLite's message as "jet:NNNN:text",
// which the engine reads back into the EngineError.
template <class Step>
int guarded(sqlite3_vtab* vtab, Step step) {
    std::string failure = "jet:";
    try {
        step();
        return SQLITE_OK;
    } catch (const EngineError& e) {
        failure += std::to_string(e.number());
        failure += ":";
        failure += e.description();
    } catch (const std::bad_alloc&) {
        return SQLITE_NOMEM;
    } catch (const std::exception& e) {
        failure += std::to_string(err::kServerCallFailed) + ":ODBC--call failed. ";
        failure += e.what();
    }
    sqlite3_free(vtab->zErrMsg);
    vtab->zErrMsg = sqlite3_mprintf("%s", failure.c_str());
    return SQLITE_ERROR;
}

// xOpen and xClose of a module whose cursor is `Cursor`, a sqlite3_vtab_cursor.
template <class Cursor>
int openCursor(sqlite3_vtab*, sqlite3_vtab_cursor** out) {
    auto* cursor = new (std::nothrow) Cursor();
    if (!cursor) return SQLITE_NOMEM;
    *out = cursor;
    return SQLITE_OK;
}

template <class Cursor>
int closeCursor(sqlite3_vtab_cursor* cursor) {
    delete static_cast<Cursor*>(cursor);
    return SQLITE_OK;
}

}  // namespace tavrix::engine::server

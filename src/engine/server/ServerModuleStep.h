#pragma once
// How the server modules' steps report a failure to SQLite.

#include <sqlite3.h>

#include <exception>
#include <new>
#include <string>

#include "../EngineError.h"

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
        failure += "3146:ODBC--call failed. ";
        failure += e.what();
    }
    sqlite3_free(vtab->zErrMsg);
    vtab->zErrMsg = sqlite3_mprintf("%s", failure.c_str());
    return SQLITE_ERROR;
}

}  // namespace tavrix::engine::server

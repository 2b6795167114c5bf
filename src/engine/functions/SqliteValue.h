#pragma once
// Values crossing between SQLite and the engine's SQL functions. An argument arrives in the
// storage form of its Jet type (the emitter passes that type beside it); a result leaves in
// the storage form of the Value's type. Jet errors leave through SQLite's error message as
// "jet:<number>:<description>".

#include <string>
#include <string_view>

#include "engine/base/EngineError.h"
#include "engine/functions/SqliteApi.h"
#include "engine/value/Value.h"

namespace tavrix::engine::sql {

inline constexpr std::string_view kJetErrorPrefix = "jet:";

std::string_view sqliteText(sqlite3_value* v);
// A SQLite value read as the Jet type it was stored as.
Value valueFrom(sqlite3_value* v, JetType type);
void resultValue(sqlite3_context* ctx, const Value& value);
// A text result, UTF-8.
void resultText(sqlite3_context* ctx, std::string_view text);
void resultError(sqlite3_context* ctx, int number, const std::string& description);

// Runs a function body, turning an EngineError into a Jet error result.
template <typename Body>
void guarded(sqlite3_context* ctx, Body body) {
    try {
        body();
    } catch (const EngineError& e) {
        resultError(ctx, e.number(), e.description());
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

}  // namespace tavrix::engine::sql

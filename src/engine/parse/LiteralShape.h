#pragma once
// The shape of an INSERT ... VALUES statement: its text with each value that is a plain literal
// lifted out, so statements that differ only in those values (a script's thousands of rows)
// share one compile and one prepared SQLite statement. The key keeps every other token as
// written, and of each lifted literal its kind and Jet type: all that its compile reads of it
// once the value is bound instead of written into the SQL (see compileLiftingValues).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/value/Value.h"

namespace tavrix::engine::sql {

struct LiteralShape {
    // Starts with a NUL, which no SQL text that compiles does, so it can share a cache with
    // SQL texts.
    std::string key;
    // In their storage form, as the emitter would have written them into the SQL.
    std::vector<Value> values;
    // Where each lifted literal starts in the text.
    std::vector<int> positions;
};

// nullopt unless the text is an INSERT ... VALUES with at least one value to lift, every one
// readable (a date Jet can read, a number a Double holds).
std::optional<LiteralShape> insertValuesShape(std::string_view jetSql);

}  // namespace tavrix::engine::sql

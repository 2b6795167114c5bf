// The registry: finds a scalar function by name and registers every family with SQLite.
#include <array>
#include <vector>

#include "engine/functions/Functions.h"
#include "engine/functions/SqliteValue.h"
#include "engine/value/TextCompare.h"

namespace tavrix::engine::sql {

namespace {

constexpr std::span<const FunctionSpec> (*kFamilies[])() = {
    stringFunctions, numericFunctions, conversionFunctions,
    dateFunctions,   formatFunctions,  choiceFunctions,
};

// jet_f_<name>(value1, type1, value2, type2, ...): the arguments read as their Jet types.
void callFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    const auto* definition = static_cast<const FunctionSpec*>(sqlite3_user_data(ctx));
    guarded(ctx, [&] {
        // Most calls take a few arguments: those are read into a small array on the stack,
        // so a row costs no allocation for them (Choose and Switch may take more).
        constexpr size_t kInline = 6;
        size_t count = static_cast<size_t>(argc) / 2;
        std::array<Value, kInline> inlineArguments;
        std::vector<Value> manyArguments(count > kInline ? count : 0);
        Value* arguments = count > kInline ? manyArguments.data() : inlineArguments.data();
        for (size_t i = 0; i < count; ++i)
            arguments[i] =
                valueFrom(argv[2 * i], static_cast<JetType>(sqlite3_value_int(argv[2 * i + 1])));
        resultValue(ctx, definition->body(Arguments({arguments, count}, ctx)));
    });
}

}  // namespace

const FunctionSpec* findFunction(std::string_view name) {
    for (auto family : kFamilies)
        for (const FunctionSpec& definition : family())
            if (equalsIgnoreCase(definition.name, name)) return &definition;
    return nullptr;
}

std::string sqliteFunctionName(const FunctionSpec& definition) {
    std::string name = "jet_f_";
    for (char c : definition.name) name += foldCase(c);
    return name;
}

void registerScalarFunctions(sqlite3* db) {
    for (auto family : kFamilies) {
        for (const FunctionSpec& definition : family()) {
            int flags = SQLITE_UTF8 | SQLITE_INNOCUOUS;
            if (definition.deterministic) flags |= SQLITE_DETERMINISTIC;
            sqlite3_create_function_v2(db, sqliteFunctionName(definition).c_str(), -1, flags,
                                       const_cast<FunctionSpec*>(&definition), callFunction,
                                       nullptr, nullptr, nullptr);
        }
    }
}

}  // namespace tavrix::engine::sql

// The registry: finds a scalar function by name and registers every family with SQLite.
#include <array>
#include <vector>

#include "../../value/TextCompare.h"
#include "Functions.h"
#include "SqliteValue.h"

namespace tavrix::engine::sql {

namespace {

constexpr std::span<const FunctionSpec> (*kFamilies[])() = {
    stringFunctions, numericFunctions, conversionFunctions,
    dateFunctions,   formatFunctions,  choiceFunctions,
};

// jet_f_<name>(value1, type1, value2, type2, ...): the arguments read as their Jet types.
void callFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    const auto* spec = static_cast<const FunctionSpec*>(sqlite3_user_data(ctx));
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
        resultValue(ctx, spec->body(Arguments({arguments, count}, ctx)));
    });
}

}  // namespace

const FunctionSpec* findFunction(std::string_view name) {
    for (auto family : kFamilies)
        for (const FunctionSpec& spec : family())
            if (equalsIgnoreCase(spec.name, name)) return &spec;
    return nullptr;
}

std::string sqliteFunctionName(const FunctionSpec& spec) {
    std::string name = "jet_f_";
    for (char c : spec.name) name += foldCase(c);
    return name;
}

void registerScalarFunctions(sqlite3* db) {
    for (auto family : kFamilies) {
        for (const FunctionSpec& spec : family()) {
            int flags = SQLITE_UTF8 | SQLITE_INNOCUOUS;
            if (spec.deterministic) flags |= SQLITE_DETERMINISTIC;
            sqlite3_create_function_v2(db, sqliteFunctionName(spec).c_str(), -1, flags,
                                       const_cast<FunctionSpec*>(&spec), callFunction, nullptr,
                                       nullptr, nullptr);
        }
    }
}

}  // namespace tavrix::engine::sql

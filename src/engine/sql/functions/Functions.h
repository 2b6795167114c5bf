#pragma once
// The built-in functions a query may call, one family per file, gathered by the registry.
// Each scalar function works on Values: the emitter passes every argument with its Jet type
// (jet_f_<name>(value1, type1, value2, type2, ...)), the function gives a Value back, and
// the binder knows the result's type from the function's result rule.

#include <sqlite3.h>

#include <span>
#include <string_view>
#include <vector>

#include "../../value/Value.h"

namespace tavrix::engine::sql {

using Arguments = std::span<const Value>;
using FunctionBody = Value (*)(Arguments args);

// How the binder types a call's result.
enum class ResultRule {
    Fixed,            // always `type`
    NumericOfFirst,   // the first argument's numeric type (Abs, Int, Fix): text reads as Double
    VariantOfFirst,   // the first argument's type as it is (CVar)
    CommonOfChoices,  // the common type of the values a choice function may give (Switch, Choose)
};

struct FunctionSpec {
    std::string_view name;  // as documented; looked up case-insensitively
    int minArguments;
    int maxArguments;
    FunctionBody body;
    ResultRule rule = ResultRule::Fixed;
    JetType type = JetType::Empty;
    bool deterministic = true;  // false for Now, Date, Time, Rnd
};

// The families (one file each).
std::span<const FunctionSpec> stringFunctions();
std::span<const FunctionSpec> numericFunctions();
std::span<const FunctionSpec> conversionFunctions();
std::span<const FunctionSpec> dateFunctions();
std::span<const FunctionSpec> formatFunctions();
std::span<const FunctionSpec> choiceFunctions();

// A scalar function by name, case-insensitively; nullptr when Jet has none of that name.
const FunctionSpec* findFunction(std::string_view name);
// The SQLite name of a scalar function ("jet_f_left").
std::string sqliteFunctionName(const FunctionSpec& spec);

// The aggregates: Count, Sum, Avg, Min, Max on SQLite's own, First, Last, StDev, StDevP,
// Var, VarP as our own aggregate functions.
bool isAggregateFunction(std::string_view name);
void registerAggregateFunctions(sqlite3* db);

// Registers every scalar function of every family on a connection.
void registerScalarFunctions(sqlite3* db);

}  // namespace tavrix::engine::sql

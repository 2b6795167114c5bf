#pragma once
// The built-in functions a query may call, one family per file, gathered by the registry.
// Each scalar function works on Values: the emitter passes every argument with its Jet type
// (jet_f_<name>(value1, type1, value2, type2, ...)), the function gives a Value back, and
// the binder knows the result's type from the function's result rule.

#include <span>
#include <string_view>
#include <vector>

#include "engine/functions/SqliteApi.h"
#include "engine/value/Value.h"

namespace tavrix::engine::sql {

// The arguments of one call, and what a function may keep between the rows of its statement.
class Arguments {
  public:
    explicit Arguments(std::span<const Value> values, sqlite3_context* call = nullptr)
        : values_(values), call_(call) {}
    size_t size() const { return values_.size(); }
    const Value& operator[](size_t index) const { return values_[index]; }
    auto begin() const { return values_.begin(); }
    auto end() const { return values_.end(); }

    // Runs use(prepared) on something made from argument `index` alone (a parsed Format
    // pattern): made on the first row and kept by SQLite for the statement while that
    // argument is a constant, made afresh for each row when it is not.
    template <typename T, typename Make, typename Use>
    decltype(auto) withPrepared(size_t index, Make make, Use use) const {
        int slot = static_cast<int>(2 * index);  // each argument has its type beside it
        if (call_) {
            if (auto* kept = static_cast<const T*>(sqlite3_get_auxdata(call_, slot)))
                return use(*kept);
            auto* made = new T(make());
            sqlite3_set_auxdata(call_, slot, made, [](void* p) { delete static_cast<T*>(p); });
            // SQLite deletes it at once when it cannot keep it.
            if (auto* kept = static_cast<const T*>(sqlite3_get_auxdata(call_, slot)))
                return use(*kept);
        }
        const T once = make();
        return use(once);
    }

  private:
    std::span<const Value> values_;
    sqlite3_context* call_;
};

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
std::string sqliteFunctionName(const FunctionSpec& definition);

// The aggregates: Count, Sum, Avg, Min, Max on SQLite's own, First, Last, StDev, StDevP,
// Var, VarP as our own aggregate functions.
bool isAggregateFunction(std::string_view name);
void registerAggregateFunctions(sqlite3* db);

// Registers every scalar function of every family on a connection.
void registerScalarFunctions(sqlite3* db);

}  // namespace tavrix::engine::sql

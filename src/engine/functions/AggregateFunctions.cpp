// The aggregates SQLite lacks: First and Last (the value of the first or last record met,
// Null included) and StDev, StDevP, Var, VarP (Nulls ignored; the sample forms need two
// values, the population forms one, else Null).
#include <cmath>

#include "engine/functions/Functions.h"
#include "engine/value/TextCompare.h"

namespace tavrix::engine::sql {

namespace {

constexpr std::string_view kAggregates[] = {"Count", "Sum",   "Avg",    "Min", "Max", "First",
                                            "Last",  "StDev", "StDevP", "Var", "VarP"};

// First/Last keep a copy of the value: SQLite's values do not outlive the step.
struct Kept {
    sqlite3_value* value = nullptr;
    bool seen = false;
};

template <bool kLast>
void keepStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto* kept = static_cast<Kept*>(sqlite3_aggregate_context(ctx, sizeof(Kept)));
    if (!kept) return sqlite3_result_error_nomem(ctx);
    if (kept->seen && !kLast) return;
    sqlite3_value_free(kept->value);
    kept->value = sqlite3_value_dup(argv[0]);
    kept->seen = true;
}

void keepFinal(sqlite3_context* ctx) {
    auto* kept = static_cast<Kept*>(sqlite3_aggregate_context(ctx, 0));
    if (!kept || !kept->value) return sqlite3_result_null(ctx);
    sqlite3_result_value(ctx, kept->value);
    sqlite3_value_free(kept->value);
    kept->value = nullptr;
}

// Welford's running mean and sum of squared deviations.
struct Spread {
    long long count = 0;
    double mean = 0;
    double squares = 0;
};

void spreadStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto* s = static_cast<Spread*>(sqlite3_aggregate_context(ctx, sizeof(Spread)));
    if (!s) return sqlite3_result_error_nomem(ctx);
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
    double x = sqlite3_value_double(argv[0]);
    ++s->count;
    double delta = x - s->mean;
    s->mean += delta / static_cast<double>(s->count);
    s->squares += delta * (x - s->mean);
}

template <bool kSample, bool kRoot>
void spreadFinal(sqlite3_context* ctx) {
    auto* s = static_cast<Spread*>(sqlite3_aggregate_context(ctx, 0));
    long long n = s ? s->count : 0;
    if (n < (kSample ? 2 : 1)) return sqlite3_result_null(ctx);
    double variance = s->squares / static_cast<double>(kSample ? n - 1 : n);
    sqlite3_result_double(ctx, kRoot ? std::sqrt(variance) : variance);
}

}  // namespace

bool isAggregateFunction(std::string_view name) {
    for (std::string_view aggregate : kAggregates)
        if (equalsIgnoreCase(aggregate, name)) return true;
    return false;
}

void registerAggregateFunctions(sqlite3* db) {
    struct Aggregate {
        const char* name;
        void (*step)(sqlite3_context*, int, sqlite3_value**);
        void (*final)(sqlite3_context*);
    };
    const Aggregate aggregates[] = {
        {"jet_first", keepStep<false>, keepFinal},
        {"jet_last", keepStep<true>, keepFinal},
        {"jet_stdev", spreadStep, spreadFinal<true, true>},
        {"jet_stdevp", spreadStep, spreadFinal<false, true>},
        {"jet_var", spreadStep, spreadFinal<true, false>},
        {"jet_varp", spreadStep, spreadFinal<false, false>},
    };
    for (const Aggregate& a : aggregates)
        sqlite3_create_function_v2(db, a.name, 1, SQLITE_UTF8 | SQLITE_INNOCUOUS, nullptr, nullptr,
                                   a.step, a.final, nullptr);
}

}  // namespace tavrix::engine::sql

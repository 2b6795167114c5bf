// The JETTEXT collation and the operator functions the emitted statements call; the
// built-in functions of queries live in functions/. Values cross in the storage form of
// their Jet type; Jet errors leave through SQLite's error message as
// "jet:<number>:<description>".
#include "engine/functions/SqlFunctions.h"

#include <cmath>
#include <memory>

#include "engine/base/EngineError.h"
#include "engine/base/ErrorNumbers.h"
#include "engine/collation/LikePattern.h"
#include "engine/collation/TextCollation.h"
#include "engine/functions/FunctionArguments.h"
#include "engine/functions/Functions.h"
#include "engine/functions/SqliteApi.h"
#include "engine/functions/SqliteValue.h"
#include "engine/value/CurrencyRounding.h"
#include "engine/value/Value.h"

namespace tavrix::engine::sql {

namespace {

JetType typeArgument(sqlite3_value* v) { return static_cast<JetType>(sqlite3_value_int(v)); }

// jet_convert(value, fromType, toType)
void convertFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        Value v = valueFrom(argv[0], typeArgument(argv[1]));
        resultValue(ctx, convertValue(v, typeArgument(argv[2])));
    });
}

// jet_number(value, type): an operand of arithmetic read as a number. A text that reads as
// none is the operator's type mismatch (3464), not a failed conversion.
void numberFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        Value v = valueFrom(argv[0], typeArgument(argv[1]));
        resultValue(ctx, convertArgument(v, JetType::Double, "an arithmetic operator"));
    });
}

// jet_text(value, type): the text the results show for a value.
void textFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        Value v = valueFrom(argv[0], typeArgument(argv[1]));
        if (v.isNull()) return sqlite3_result_null(ctx);
        std::string s = valueToText(v);
        resultText(ctx, s);
    });
}

// jet_concat(a, b, ...): & with Null counting as empty text; Null only when all are Null.
void concatFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    std::string s;
    bool allNull = true;
    for (int i = 0; i < argc; ++i) {
        allNull = allNull && sqlite3_value_type(argv[i]) == SQLITE_NULL;
        s += sqliteText(argv[i]);
    }
    if (allNull) return sqlite3_result_null(ctx);
    resultText(ctx, s);
}

// jet_fit_text(value, size): refuses a text longer than a Text(size) field takes.
void fitTextFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
        std::string_view text = sqliteText(argv[0]);
        sqlite3_int64 limit = sqlite3_value_int64(argv[1]);
        // A character takes at least one byte, so a text of no more bytes than the limit fits
        // without counting its characters.
        sqlite3_int64 characters = 0;
        if (static_cast<sqlite3_int64>(text.size()) > limit)
            for (size_t at = 0; at < text.size(); ++characters) nextCodePoint(text, at);
        if (characters > limit)
            return resultError(ctx, err::kFieldTooSmall,
                               "The text is too long for the field: it takes at most " +
                                   std::to_string(limit) + " characters.");
    }
    sqlite3_result_value(ctx, argv[0]);
}

// jet_like(text, pattern) -> 1, 0 or Null. The compiled pattern is kept between rows.
void likeFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    auto* pattern = static_cast<LikePattern*>(sqlite3_get_auxdata(ctx, 1));
    if (!pattern) {
        pattern = new LikePattern(sqliteText(argv[1]));
        sqlite3_set_auxdata(ctx, 1, pattern, [](void* p) { delete static_cast<LikePattern*>(p); });
        pattern = static_cast<LikePattern*>(sqlite3_get_auxdata(ctx, 1));
        if (!pattern) {  // SQLite could not keep it: use it for this row only
            LikePattern once(sqliteText(argv[1]));
            return sqlite3_result_int(ctx, once.matches(sqliteText(argv[0])) ? 1 : 0);
        }
    }
    sqlite3_result_int(ctx, pattern->matches(sqliteText(argv[0])) ? 1 : 0);
}

bool anyNull(int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return true;
    return false;
}

void resultCurrency(sqlite3_context* ctx, std::optional<Currency> currency) {
    if (!currency) return resultError(ctx, err::kNumericOverflow, "Numeric field overflow.");
    sqlite3_result_int64(ctx, currency->tenThousandths);
}

// jet_cur_mul(a, b): Currency times Currency, exact, rounded half-to-even.
void currencyMultiplyFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    __int128 product =
        static_cast<__int128>(sqlite3_value_int64(argv[0])) * sqlite3_value_int64(argv[1]);
    resultCurrency(ctx, currencyFromQuotient(product, 10000));
}

// jet_cur_avg(sum, count): the average of Currency values from their exact sum, rounded
// half-to-even; Null over no values.
void currencyAverageFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv) || sqlite3_value_int64(argv[1]) == 0) return sqlite3_result_null(ctx);
    resultCurrency(
        ctx, currencyFromQuotient(sqlite3_value_int64(argv[0]), sqlite3_value_int64(argv[1])));
}

// The operators SQLite has no Jet form of, on numbers already read; each raises Jet's error.
double power(double a, double b) {
    double r = std::pow(a, b);
    if (!std::isfinite(r)) numericOverflow();
    return r;
}

[[noreturn]] void divisionByZero() {
    throw EngineError(err::kDivisionByZero, "Division by zero.", "");
}

double divide(double a, double b) {
    if (b == 0) divisionByZero();
    double r = a / b;
    if (!std::isfinite(r)) numericOverflow();
    return r;
}

// \ and Mod round both operands half-to-even, then divide truncating.
sqlite3_int64 integerDivide(double dividend, double divisor, bool modulo) {
    double a = std::nearbyint(dividend);
    double b = std::nearbyint(divisor);
    if (std::fabs(a) >= 9.2e18 || std::fabs(b) >= 9.2e18) numericOverflow();
    auto x = static_cast<sqlite3_int64>(a);
    auto y = static_cast<sqlite3_int64>(b);
    if (y == 0) divisionByZero();
    if (y == -1) return modulo ? 0 : (x == INT64_MIN ? x : -x);
    return modulo ? x % y : x / y;
}

void powerFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    guarded(ctx, [&] {
        sqlite3_result_double(ctx,
                              power(sqlite3_value_double(argv[0]), sqlite3_value_double(argv[1])));
    });
}

void divideFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    guarded(ctx, [&] {
        sqlite3_result_double(ctx,
                              divide(sqlite3_value_double(argv[0]), sqlite3_value_double(argv[1])));
    });
}

template <bool kModulo>
void integerDivideFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    guarded(ctx, [&] {
        sqlite3_result_int64(ctx, integerDivide(sqlite3_value_double(argv[0]),
                                                sqlite3_value_double(argv[1]), kModulo));
    });
}

// jet_arith(operator, a, typeA, b, typeB): an arithmetic operator with a text operand. A
// Null on either side gives Null before any text is read as a number; a text that reads as
// none is the operator's type mismatch (3464).
void textArithmeticFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL || sqlite3_value_type(argv[3]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    guarded(ctx, [&] {
        auto number = [](sqlite3_value* v, sqlite3_value* type) {
            Value read = convertArgument(valueFrom(v, typeArgument(type)), JetType::Double,
                                         "an arithmetic operator");
            return read.asDouble();
        };
        double a = number(argv[1], argv[2]);
        double b = number(argv[3], argv[4]);
        switch (sqliteText(argv[0]).front()) {
            case '+':
                return sqlite3_result_double(ctx, a + b);
            case '-':
                return sqlite3_result_double(ctx, a - b);
            case '*':
                return sqlite3_result_double(ctx, a * b);
            case '/':
                return sqlite3_result_double(ctx, divide(a, b));
            case '^':
                return sqlite3_result_double(ctx, power(a, b));
            case '\\':
                return sqlite3_result_int64(ctx, integerDivide(a, b, false));
            default:  // Mod
                return sqlite3_result_int64(ctx, integerDivide(a, b, true));
        }
    });
}

// jet_one_record(records): true for the record count of a subquery used as a value, refused
// when the subquery returned more than one record.
void oneRecordFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_int64(argv[0]) > 1)
        return resultError(ctx, err::kSubqueryReturnsMany,
                           "At most one record can be returned by this subquery.");
    sqlite3_result_int(ctx, 1);
}

// jet_raise(number, description): raises that Jet error; the way out of the guard statements
// that check what only the stored file knows (DdlStatements.h).
void raiseFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    resultError(ctx, sqlite3_value_int(argv[0]), std::string(sqliteText(argv[1])));
}

int collate(void*, int lengthA, const void* a, int lengthB, const void* b) {
    return compareJetText(std::string_view(static_cast<const char*>(a), lengthA),
                          std::string_view(static_cast<const char*>(b), lengthB));
}

}  // namespace

void registerJetSqlFunctions(sqlite3* db) {
    sqlite3_create_collation_v2(db, "JETTEXT", SQLITE_UTF8, nullptr, collate, nullptr);
    struct Function {
        const char* name;
        int arguments;
        void (*call)(sqlite3_context*, int, sqlite3_value**);
    };
    const Function functions[] = {
        {"jet_convert", 3, convertFunction},
        {"jet_number", 2, numberFunction},
        {"jet_text", 2, textFunction},
        {"jet_concat", -1, concatFunction},
        {"jet_fit_text", 2, fitTextFunction},
        {"jet_like", 2, likeFunction},
        {"jet_cur_mul", 2, currencyMultiplyFunction},
        {"jet_cur_avg", 2, currencyAverageFunction},
        {"jet_pow", 2, powerFunction},
        {"jet_div", 2, divideFunction},
        {"jet_intdiv", 2, integerDivideFunction<false>},
        {"jet_mod", 2, integerDivideFunction<true>},
        {"jet_arith", 5, textArithmeticFunction},
        {"jet_one_record", 1, oneRecordFunction},
    };
    for (const Function& f : functions)
        sqlite3_create_function_v2(db, f.name, f.arguments,
                                   SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                   f.call, nullptr, nullptr, nullptr);
    // Raising is its whole effect, so it is not marked deterministic.
    sqlite3_create_function_v2(db, "jet_raise", 2, SQLITE_UTF8 | SQLITE_INNOCUOUS, nullptr,
                               raiseFunction, nullptr, nullptr, nullptr);
    registerScalarFunctions(db);
    registerAggregateFunctions(db);
}

std::optional<EngineError> jetErrorFromSqliteMessage(std::string_view message) {
    if (message.substr(0, kJetErrorPrefix.size()) != kJetErrorPrefix) return std::nullopt;
    message.remove_prefix(kJetErrorPrefix.size());
    size_t colon = message.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon > 6) return std::nullopt;
    int number = 0;
    for (char c : message.substr(0, colon)) {
        if (c < '0' || c > '9') return std::nullopt;
        number = number * 10 + (c - '0');
    }
    return EngineError(number, std::string(message.substr(colon + 1)), std::string());
}

}  // namespace tavrix::engine::sql

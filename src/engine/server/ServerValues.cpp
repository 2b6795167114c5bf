/*
 * Moves values between the engine's SQLite storage forms and a PostgreSQL server. selectExpression
 * wraps a server column so it comes back as text that resultFromServer turns into the storage
 * value. serverValue turns a SQLite value into SQL naming a new parameter cast to suit the column.
 * Dates cross as days from 1899-12-30, converted between Jet's day numbering and plain linear
 * days. Currency crosses as numeric on the server and ten-thousandths in SQLite.
 */
#include "engine/server/ServerValues.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/parse/TypeNames.h"
#include "engine/value/JetDate.h"

namespace tavrix::engine::server {

namespace {

// Jet's day 0; server dates are offsets in days from it.
constexpr const char* kDayZero = "TIMESTAMP '1899-12-30'";

// to_chars without a precision writes the shortest text that reads back as the same double.
std::string shortest(double d) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, d);
    return std::string(buffer, end);
}

// Jet's days (before day 0 the time of day counts forward from midnight) as plain days.
double linearDays(double jetDays) {
    double day = std::trunc(jetDays);
    return day + std::fabs(jetDays - day);
}

// The inverse of linearDays: floor gives the whole day (-1 for -0.75) and the rest (0.25) is the
// time, which withTimeOfDay joins back.
double jetDays(double linear) {
    double day = std::floor(linear);
    return withTimeOfDay(static_cast<long long>(day), linear - day);
}

// Exact ten-thousandths of a decimal text ("-12.3456"); further digits round half away.
long long tenThousandths(const char* text) {
    bool negative = *text == '-';
    if (negative || *text == '+') ++text;
    long long units = 0;
    for (; *text >= '0' && *text <= '9'; ++text) units = units * 10 + (*text - '0');
    int decimals = 0;
    if (*text == '.') {
        for (++text; *text >= '0' && *text <= '9'; ++text) {
            if (decimals < 4) {
                units = units * 10 + (*text - '0');
                ++decimals;
            } else {
                if (decimals == 4 && *text >= '5') ++units;
                decimals = 5;
            }
        }
    }
    for (; decimals < 4; ++decimals) units *= 10;
    return negative ? -units : units;
}

}  // namespace

std::string selectExpression(const std::string& column, JetType type) {
    switch (type) {
        case JetType::Currency:  // numeric(19,4) as it is, money as numeric
            return column + "::numeric";
        case JetType::Date:
            // The epoch difference over 86400 is linear days, so 1900-01-01 12:00 reads as 2.5.
            return "(EXTRACT(EPOCH FROM (" + column + "::timestamp - " + kDayZero + ")) / 86400)";
        default:
            return column;
    }
}

void resultFromServer(sqlite3_context* ctx, const char* text, int length, JetType type) {
    switch (type) {
        case JetType::Boolean:
            // Server booleans arrive as "t" or "f"; true is stored as -1.
            return sqlite3_result_int(ctx, text[0] == 't' ? -1 : 0);
        case JetType::Byte:
        case JetType::Integer:
        case JetType::Long:
            return sqlite3_result_int64(ctx, std::strtoll(text, nullptr, 10));
        case JetType::Single:
            // strtof rounds to float precision, as a Single is stored.
            return sqlite3_result_double(ctx, std::strtof(text, nullptr));
        case JetType::Double:
            return sqlite3_result_double(ctx, std::strtod(text, nullptr));
        case JetType::Currency:
            return sqlite3_result_int64(ctx, tenThousandths(text));
        case JetType::Date:
            return sqlite3_result_double(ctx, jetDays(std::strtod(text, nullptr)));
        case JetType::Binary:
        case JetType::LongBinary: {
            size_t size = 0;
            // SQLITE_TRANSIENT makes SQLite copy the bytes, so PQfreemem can release libpq's
            // buffer at once.
            unsigned char* bytes =
                PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
            if (!bytes) return sqlite3_result_error_nomem(ctx);
            sqlite3_result_blob64(ctx, bytes, size, SQLITE_TRANSIENT);
            PQfreemem(bytes);
            return;
        }
        default:
            return sqlite3_result_text(ctx, text, length, SQLITE_TRANSIENT);
    }
}

std::optional<std::string> serverValue(sqlite3_value* value, JetType type,
                                       ServerParameters& parameters) {
    int storage = sqlite3_value_type(value);
    // Null goes as the literal NULL and adds no parameter.
    if (storage == SQLITE_NULL) return "NULL";
    if (type == JetType::Binary || type == JetType::LongBinary) {
        const char* bytes = static_cast<const char*>(sqlite3_value_blob(value));
        // sqlite3_value_blob can give a null pointer for an empty blob, so the data falls back to
        // an empty string.
        std::string data(bytes ? bytes : "", sqlite3_value_bytes(value));
        return parameters.add(std::move(data), true) + "::bytea";
    }
    if (!isNumberOrDateType(type)) {
        const char* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
        std::string data(text ? text : "", sqlite3_value_bytes(value));
        return parameters.add(std::move(data)) + "::text";
    }
    // Text stored in a number or date column, such as 'abc' in a Long, has no server form.
    if (storage != SQLITE_INTEGER && storage != SQLITE_FLOAT) return std::nullopt;
    double real = sqlite3_value_double(value);
    // Jet -1.25 goes as -0.75 days from day 0, which is 1899-12-29 06:00.
    if (type == JetType::Date) {
        return "(" + std::string(kDayZero) + " + " + parameters.add(shortest(linearDays(real))) +
               "::float8 * INTERVAL '1 day')";
    }
    // Whole numbers go as int8, which an index on an integer column serves.
    bool whole = storage == SQLITE_INTEGER;
    std::string text = whole ? std::to_string(sqlite3_value_int64(value)) : shortest(real);
    std::string parameter = parameters.add(std::move(text)) + (whole ? "::int8" : "::float8");
    // Any nonzero number is true, as the column is boolean on the server.
    if (type == JetType::Boolean) return "(" + parameter + " <> 0)";
    // Ten-thousandths become the amount: 123457 gives 12.3457.
    if (type == JetType::Currency) return "(" + parameter + "::numeric / 10000)";
    return parameter;
}

}  // namespace tavrix::engine::server

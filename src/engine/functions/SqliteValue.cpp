/*
 * Converts between SQLite's values and the engine's Values in both directions, and raises Jet
 * errors as SQLite error messages. valueFrom reads an argument as the Jet type the caller names.
 * resultValue and resultText set a function's result from a Value's storage class. resultError
 * writes the "jet:" message that jetErrorFromSqliteMessage reads back.
 */
#include "engine/functions/SqliteValue.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/value/CurrencyRounding.h"

namespace tavrix::engine::sql {

// A missing text pointer, as for SQL NULL, gives an empty view. The byte count is read after the
// text, so it measures the UTF-8 form that sqlite3_value_text produced.
std::string_view sqliteText(sqlite3_value* v) {
    const unsigned char* text = sqlite3_value_text(v);
    return text ? std::string_view(reinterpret_cast<const char*>(text),
                                   static_cast<size_t>(sqlite3_value_bytes(v)))
                : std::string_view();
}

Value valueFrom(sqlite3_value* v, JetType type) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_NULL:
            return Value::null();
        case SQLITE_INTEGER: {
            sqlite3_int64 i = sqlite3_value_int64(v);
            switch (type) {
                case JetType::Currency:
                    return Value::currency(Currency{i});
                case JetType::Boolean:
                    return Value::boolean(i != 0);
                case JetType::Date:
                    return Value::date(Date{static_cast<double>(i)});
                case JetType::Single:
                    return Value::single(static_cast<float>(i));
                case JetType::Double:
                    return Value::doubleValue(static_cast<double>(i));
                case JetType::Byte:
                    // A value outside the named type's range is not rejected: 300 read as Byte, or
                    // 40000 read as Integer, breaks out of the switch and comes back as a Long
                    // below.
                    if (i >= 0 && i <= 255) return Value::byte(static_cast<uint8_t>(i));
                    break;
                case JetType::Integer:
                    if (i >= INT16_MIN && i <= INT16_MAX)
                        return Value::integer(static_cast<int16_t>(i));
                    break;
                default:
                    break;
            }
            // Integers beyond 32 bits, such as 5000000000, become Double rather than being cut.
            if (i >= INT32_MIN && i <= INT32_MAX) return Value::longValue(static_cast<int32_t>(i));
            return Value::doubleValue(static_cast<double>(i));
        }
        case SQLITE_FLOAT: {
            double d = sqlite3_value_double(v);
            if (type == JetType::Date) return Value::date(Date{d});
            if (type == JetType::Single) return Value::single(static_cast<float>(d));
            // A real that currencyFromUnits cannot turn into Currency falls through to Double.
            if (type == JetType::Currency)
                if (std::optional<Currency> currency = currencyFromUnits(d))
                    return Value::currency(*currency);
            return Value::doubleValue(d);
        }
        case SQLITE_TEXT:
            if (type == JetType::Memo) return Value::memo(std::string(sqliteText(v)));
            return Value::text(std::string(sqliteText(v)));
        // Any remaining storage class is read as a blob and its bytes are copied.
        default: {
            const auto* bytes = static_cast<const uint8_t*>(sqlite3_value_blob(v));
            return Value::binary(std::vector<uint8_t>(bytes, bytes + sqlite3_value_bytes(v)));
        }
    }
}

void resultText(sqlite3_context* ctx, std::string_view text) {
    // Handed over in a buffer of our own that SQLite frees: SQLITE_TRANSIENT would have
    // SQLite allocate through its own counted, locked allocator for every row.
    char* owned = static_cast<char*>(std::malloc(text.size() + 1));
    // On allocation failure SQLite gets an out-of-memory result instead of the text.
    if (!owned) return sqlite3_result_error_nomem(ctx);
    std::memcpy(owned, text.data(), text.size());
    owned[text.size()] = '\0';
    // std::free is the destructor SQLite calls when it is done with the buffer, matching the
    // malloc above. The terminating zero is not counted in the length.
    sqlite3_result_text64(ctx, owned, text.size(), std::free, SQLITE_UTF8);
}

void resultValue(sqlite3_context* ctx, const Value& value) {
    switch (storageClassOf(value.type())) {
        case StorageClass::Null:
            sqlite3_result_null(ctx);
            return;
        case StorageClass::Integer:
            sqlite3_result_int64(ctx, value.asInt64());
            return;
        case StorageClass::Real:
            sqlite3_result_double(ctx, value.asDouble());
            return;
        case StorageClass::Text:
            resultText(ctx, value.asString());
            return;
        case StorageClass::Blob: {
            const std::vector<uint8_t>& b = value.asBytes();
            // SQLITE_TRANSIENT makes SQLite take its own copy, since b still belongs to value.
            sqlite3_result_blob(ctx, b.data(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
            return;
        }
    }
}

void resultError(sqlite3_context* ctx, int number, const std::string& description) {
    // Number 3421 with description "x" gives "jet:3421:x". The length is passed, so SQLite does
    // not have to measure the message.
    std::string message = std::string(kJetErrorPrefix) + std::to_string(number) + ":" + description;
    sqlite3_result_error(ctx, message.c_str(), static_cast<int>(message.size()));
}

}  // namespace tavrix::engine::sql

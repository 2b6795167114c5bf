/*
 * Turns a column of the current row into a Value of the Jet type asked for. columnValue first
 * takes the direct cases, chosen by SQLite's storage class and the type. Whatever those leave goes
 * through naturalValue, which builds a Value from the storage class alone, and then through
 * convertValue. When that conversion throws, or no type is known, the natural value is returned.
 */
#include "engine/storage/StorageForm.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/base/EngineError.h"
#include "engine/value/CurrencyRounding.h"

namespace tavrix::engine {

namespace {

// The text is fetched before the byte count, so the count is of its UTF-8 form, and embedded zero
// bytes are kept.
std::string textOf(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

// The value as SQLite holds it, before any Jet type is applied.
Value naturalValue(sqlite3_stmt* statement, int column, int storage) {
    switch (storage) {
        case SQLITE_INTEGER: {
            int64_t number = sqlite3_column_int64(statement, column);
            // Integers outside 32 bits become a Double, e.g. 3000000000 reads as 3e9.
            if (number >= std::numeric_limits<int32_t>::min() &&
                number <= std::numeric_limits<int32_t>::max())
                return Value::longValue(static_cast<int32_t>(number));
            return Value::doubleValue(static_cast<double>(number));
        }
        case SQLITE_FLOAT:
            return Value::doubleValue(sqlite3_column_double(statement, column));
        case SQLITE_TEXT:
            return Value::text(textOf(statement, column));
        // Only blobs reach this branch, since columnValue returns before this for NULL.
        default: {
            auto data = static_cast<const uint8_t*>(sqlite3_column_blob(statement, column));
            auto size = static_cast<size_t>(sqlite3_column_bytes(statement, column));
            return Value::binary(std::vector<uint8_t>(data, data + size));
        }
    }
}

bool fitsIn(int64_t number, int64_t low, int64_t high) { return number >= low && number <= high; }

}  // namespace

Value columnValue(sqlite3_stmt* statement, int column, JetType type) {
    int storage = sqlite3_column_type(statement, column);
    // A NULL is Null whatever the type.
    if (storage == SQLITE_NULL) return Value::null();

    if (storage == SQLITE_INTEGER) {
        int64_t number = sqlite3_column_int64(statement, column);
        switch (type) {
            case JetType::Boolean:
                // Any nonzero integer is true, so both -1 and 1 read as True.
                return Value::boolean(number != 0);
            case JetType::Byte:
                // An out-of-range number, e.g. 300 for Byte, breaks to the conversion below, and
                // is given as stored if that conversion throws.
                if (fitsIn(number, 0, 255)) return Value::byte(static_cast<uint8_t>(number));
                break;
            case JetType::Integer:
                if (fitsIn(number, -32768, 32767))
                    return Value::integer(static_cast<int16_t>(number));
                break;
            case JetType::Long:
                if (fitsIn(number, INT32_MIN, INT32_MAX))
                    return Value::longValue(static_cast<int32_t>(number));
                break;
            case JetType::Currency:
                // The integer is the count of ten-thousandths itself: 12345 is 1.2345.
                return Value::currency(Currency{number});
            case JetType::Single:
                return Value::single(static_cast<float>(number));
            case JetType::Double:
                return Value::doubleValue(static_cast<double>(number));
            case JetType::Date:
                // A whole day number stored as an integer is taken as the date's day number
                // unchanged.
                return Value::date(Date{static_cast<double>(number)});
            default:
                break;
        }
    } else if (storage == SQLITE_FLOAT) {
        double number = sqlite3_column_double(statement, column);
        switch (type) {
            case JetType::Single:
                return Value::single(static_cast<float>(number));
            case JetType::Double:
                return Value::doubleValue(number);
            case JetType::Date:
                return Value::date(Date{number});
            case JetType::Currency:
                // A computed currency (an average) arrives in ten-thousandths as a real.
                if (std::optional<Currency> currency = currencyFromUnits(number))
                    return Value::currency(*currency);
                break;
            default:
                break;
        }
    } else if (storage == SQLITE_TEXT) {
        // Only the three text types are taken directly; any other type stored as text, e.g. a
        // number for Long, goes through conversion.
        switch (type) {
            case JetType::Text:
                return Value::text(textOf(statement, column));
            case JetType::Memo:
                return Value::memo(textOf(statement, column));
            case JetType::Guid:
                return Value::guid(textOf(statement, column));
            default:
                break;
        }
    }

    Value natural = naturalValue(statement, column, storage);
    // Empty means no type is known, so the stored form is given without conversion.
    if (type == JetType::Empty) return natural;
    try {
        return convertValue(natural, type);
    } catch (const EngineError&) {
        return natural;
    }
}

}  // namespace tavrix::engine

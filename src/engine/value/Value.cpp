/*
 * Converts engine values between Jet types and renders them as text. numericMeaning gives the
 * double behind a number or date, and numericOf extends it to text by parsing, with "True"/"False"
 * accepted only when the target is Boolean. convertValue returns Null, an Empty target or an
 * already matching type unchanged, then dispatches on the target: integers go through
 * roundToInteger, and Currency, Date and GUID have helpers of their own. Text targets reuse
 * valueToText, the same routine that shows values to the user. Every failure leaves through
 * conversionError or overflowError, both of which throw EngineError.
 */
#include "engine/value/Value.h"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "engine/base/EngineError.h"
#include "engine/base/ErrorNumbers.h"
#include "engine/value/CurrencyRounding.h"
#include "engine/value/DateText.h"
#include "engine/value/NumberText.h"
#include "engine/value/TextCompare.h"

namespace tavrix::engine {

// Boolean is stored as -1 or 0, so True reads as -1.0. Currency is divided back from
// ten-thousandths, so 15000 units give 1.5.
std::optional<double> numericMeaning(const Value& value) {
    switch (value.type()) {
        case JetType::Boolean:
        case JetType::Byte:
        case JetType::Integer:
        case JetType::Long:
            return static_cast<double>(value.asInt64());
        case JetType::Currency:
            return static_cast<double>(value.asInt64()) / 10000.0;
        case JetType::Single:
        case JetType::Double:
        case JetType::Date:
            return value.asDouble();
        default:
            return std::nullopt;
    }
}

// Indexed by the enum's integer value. An index outside 0..15, or an entry whose name is empty,
// gives "that type".
std::string_view jetTypeName(JetType type) {
    static const char* kTypeNames[] = {"Empty",  "Boolean", "Byte", "Integer", "Long", "Currency",
                                       "Single", "Double",  "Date", "Binary",  "Text", "LongBinary",
                                       "Memo",   "",        "",     "GUID"};
    int index = static_cast<int>(type);
    return index >= 0 && index <= 15 && *kTypeNames[index] ? kTypeNames[index] : "that type";
}

namespace {

// The earliest and latest dates the engine keeps: 1/1/100 and 12/31/9999.
constexpr double kMinDate = -657434.0;
constexpr double kMaxDate = 2958465.99999;

// Only Text and Memo values are quoted in the message, e.g. "Cannot convert 'abc' to the type
// Date."; any other value is called "the value".
[[noreturn]] void conversionError(const Value& value, JetType target) {
    std::string shown = value.type() == JetType::Text || value.type() == JetType::Memo
                            ? "'" + value.asString() + "'"
                            : "the value";
    throw EngineError(
        err::kConversionFailed,
        "Cannot convert " + shown + " to the type " + std::string(jetTypeName(target)) + ".", "");
}

[[noreturn]] void overflowError() {
    throw EngineError(err::kNumericOverflow,
                      "The value is too large or too small for the field or parameter.", "");
}

// Example: -12345000 units give magnitude 12345000, whole part 1234 and fraction 5000, so ".5000"
// is trimmed to ".5" and the result is "-1234.5".
std::string currencyToText(int64_t units) {
    bool negative = units < 0;
    // Work on the unsigned magnitude so the most negative value does not overflow.
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(units) : static_cast<uint64_t>(units);
    std::string out = negative ? "-" : "";
    out += std::to_string(magnitude / 10000);
    // Four decimal places, then the trailing zeros dropped.
    unsigned fraction = static_cast<unsigned>(magnitude % 10000);
    if (fraction == 0) return out;
    // Index 0 holds the point and indexes 1..4 are filled from the last digit backwards. Because
    // the fraction is nonzero, the trim below stops before reaching the point.
    char decimals[5] = {'.'};
    for (int place = 4; place >= 1; --place, fraction /= 10)
        decimals[place] = static_cast<char>('0' + fraction % 10);
    std::string_view shown(decimals, sizeof decimals);
    while (shown.back() == '0') shown.remove_suffix(1);
    out += shown;
    return out;
}

// The numeric meaning of a value as a double: a number's or a date's (see numericMeaning), or
// that of a text holding a number (or, for a Boolean, "True" or "False").
double numericOf(const Value& value, JetType target) {
    // Numbers and dates are taken first, so text parsing is reached only for Text and Memo values.
    if (std::optional<double> number = numericMeaning(value)) return *number;
    if (value.type() != JetType::Text && value.type() != JetType::Memo)
        conversionError(value, target);
    const std::string& text = value.asString();
    if (auto number = parseNumberText(text)) return *number;
    // Boolean words are accepted only for a Boolean target, so "True" converted to Long fails
    // instead of giving -1.
    if (target == JetType::Boolean) {
        if (equalsIgnoreCase(text, "true")) return -1;
        if (equalsIgnoreCase(text, "false")) return 0;
    }
    conversionError(value, target);
}

// The negated test also rejects NaN, because every comparison with NaN is false. Example with the
// Byte range 0..255: 254.5 rounds to 254, while 255.5 rounds to 256 and overflows.
int64_t roundToInteger(double number, double low, double high) {
    double rounded = std::nearbyint(number);  // the default mode rounds half to even
    if (!(rounded >= low && rounded <= high)) overflowError();
    return static_cast<int64_t>(rounded);
}

Value toCurrency(const Value& value) {
    switch (value.type()) {
        case JetType::Currency:
            return value;
        case JetType::Boolean:
        case JetType::Byte:
        case JetType::Integer:
        case JetType::Long:
            // Exact integer scaling: Long 7 becomes 70000 units.
            return Value::currency(Currency{value.asInt64() * 10000});
        case JetType::Text:
        case JetType::Memo:
            // Text is read as exact decimal units first, so it never passes through a double.
            if (auto units = parseCurrencyText(value.asString()))
                return Value::currency(Currency{*units});
            // A text that is not an exact currency amount but still reads as a number is reported
            // as overflow rather than taking the double path below.
            if (parseNumberText(value.asString())) overflowError();
            break;
        default:
            break;
    }
    // Reached by Single, Double and Date values, and by text that is not a number, which ends in
    // conversionError here. An empty result from currencyFromDouble is reported as overflow.
    std::optional<Currency> currency = currencyFromDouble(numericOf(value, JetType::Currency));
    if (!currency) overflowError();
    return Value::currency(*currency);
}

Value toDate(const Value& value) {
    double days = 0;
    if (value.type() == JetType::Text || value.type() == JetType::Memo) {
        // A date literal is tried before a plain number, so "2" becomes 2 days, which is
        // 1900-01-01.
        auto parsed = parseDateText(value.asString());
        if (!parsed) parsed = parseNumberText(value.asString());
        if (!parsed) conversionError(value, JetType::Date);
        days = *parsed;
    } else {
        days = numericOf(value, JetType::Date);
    }
    // Written as a negated range so that NaN is also rejected.
    if (!(days >= kMinDate && days <= kMaxDate)) overflowError();
    return Value::date(Date{days});
}

bool isHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// A GUID in the registry form {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}; braces optional on input.
Value toGuid(const Value& value) {
    if (!isTextType(value.type())) conversionError(value, JetType::Guid);
    std::string text = value.asString();
    // Braces are stripped only when both are present on a 38-character text; a single brace leaves
    // the length wrong and the text fails below.
    if (text.size() == 38 && text.front() == '{' && text.back() == '}') text = text.substr(1, 36);
    bool ok = text.size() == 36;
    for (size_t i = 0; ok && i < text.size(); ++i) {
        // Dashes must sit at positions 8, 13, 18 and 23 of the 36 characters; every other position
        // must be a hex digit.
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        ok = dash ? text[i] == '-' : isHex(text[i]);
    }
    if (!ok) conversionError(value, JetType::Guid);
    // Stored in one canonical form, uppercase and braced, whatever case or braces the input used.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return Value::guid("{" + text + "}");
}

}  // namespace

// Single and Double differ only in the number of significant digits. Binary bytes are copied into
// the text unchanged, one char per byte.
std::string valueToText(const Value& value) {
    switch (value.type()) {
        case JetType::Empty:
            return {};
        case JetType::Boolean:
            return value.asBool() ? "True" : "False";
        case JetType::Byte:
        case JetType::Integer:
        case JetType::Long:
            return std::to_string(value.asInt64());
        case JetType::Currency:
            return currencyToText(value.asInt64());
        case JetType::Single:
            return formatFloatingNumber(value.asDouble(), 7);
        case JetType::Double:
            return formatFloatingNumber(value.asDouble(), 15);
        case JetType::Date:
            return formatGeneralDate(value.asDouble());
        case JetType::Text:
        case JetType::Memo:
        case JetType::Guid:
            return value.asString();
        case JetType::Binary:
        case JetType::LongBinary: {
            const auto& bytes = value.asBytes();
            return std::string(bytes.begin(), bytes.end());
        }
    }
    // Reached only by a type code that matches no case.
    return {};
}

Value convertValue(const Value& value, JetType target) {
    // Because of this early return, Text to Text or Memo to Memo is never re-parsed, and a GUID
    // value is not re-validated.
    if (value.isNull() || target == JetType::Empty || value.type() == target) return value;
    switch (target) {
        case JetType::Boolean:
            // Any nonzero number, including 0.1, becomes True, which is stored as -1.
            return Value::boolean(numericOf(value, target) != 0);
        case JetType::Byte:
            return Value::byte(
                static_cast<uint8_t>(roundToInteger(numericOf(value, target), 0, 255)));
        case JetType::Integer:
            return Value::integer(
                static_cast<int16_t>(roundToInteger(numericOf(value, target), -32768, 32767)));
        case JetType::Long:
            return Value::longValue(static_cast<int32_t>(
                roundToInteger(numericOf(value, target), -2147483648.0, 2147483647.0)));
        case JetType::Currency:
            return toCurrency(value);
        case JetType::Single: {
            double number = numericOf(value, target);
            // The check happens on the double before narrowing, so values beyond the float range
            // throw instead of becoming infinite.
            if (std::abs(number) > FLT_MAX) overflowError();
            return Value::single(static_cast<float>(number));
        }
        case JetType::Double:
            return Value::doubleValue(numericOf(value, target));
        case JetType::Date:
            return toDate(value);
        case JetType::Text:
        case JetType::Memo: {
            // Values outside the text, number and date groups are refused; all others take the
            // text valueToText would show.
            if (!isTextType(value.type()) && !isNumberOrDateType(value.type()))
                conversionError(value, target);
            std::string text = valueToText(value);
            return target == JetType::Text ? Value::text(std::move(text))
                                           : Value::memo(std::move(text));
        }
        case JetType::Guid:
            return toGuid(value);
        case JetType::Binary:
        case JetType::LongBinary:
            if (value.type() == JetType::Binary || value.type() == JetType::LongBinary)
                return Value::binary(value.asBytes(), target);
            // The text's bytes are copied as they are, with no decoding.
            if (isTextType(value.type()))
                return Value::binary(
                    std::vector<uint8_t>(value.asString().begin(), value.asString().end()), target);
            conversionError(value, target);
        case JetType::Empty:
            break;
    }
    return value;
}

}  // namespace tavrix::engine

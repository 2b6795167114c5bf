/*
 * Turns recordset values into JSON text by their type and writes a whole recordset as one array
 * line. jsonValue picks an encoder for each JetType: escaped quoted text, shortest round-trip
 * numbers, ISO date strings or base64. printRecordsetJson calls it for each field of each record
 * while it advances the recordset to Eof.
 */
#include "JsonPrinter.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/value/JetDate.h"

namespace tavrix::tools {

namespace {

using engine::JetType;
using engine::Value;

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

// The shortest text that reads back as the same number; JSON has no infinity or NaN.
template <typename Number>
std::string jsonNumber(Number number) {
    if (!std::isfinite(number)) return "null";
    char buffer[64];
    // std::to_chars with no format gives the shortest form that parses back to the same value: 0.1
    // prints as 0.1, not as 0.1000000000000000055.
    auto end = std::to_chars(buffer, buffer + sizeof buffer, number).ptr;
    return std::string(buffer, end);
}

std::string jsonDate(engine::Date date) {
    engine::DateParts parts = engine::splitDate(date.days);
    char text[40];
    std::snprintf(text, sizeof text, "\"%04lld-%02d-%02dT%02d:%02d:%02d\"", parts.year, parts.month,
                  parts.day, parts.hour, parts.minute, parts.second);
    return text;
}

// Base64 text, quoted.
std::string jsonBase64(const std::vector<uint8_t>& bytes) {
    static const char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out = "\"";
    // Each group of three bytes gives four digits, and a last group of one or two bytes is padded
    // with '=': the two bytes 0x4D 0x61 give "TWE=".
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t group = bytes[i] << 16;
        if (i + 1 < bytes.size()) group |= bytes[i + 1] << 8;
        if (i + 2 < bytes.size()) group |= bytes[i + 2];
        out += kDigits[(group >> 18) & 63];
        out += kDigits[(group >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(group >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[group & 63] : '=';
    }
    return out + '"';
}

}  // namespace

std::string jsonValue(const Value& value) {
    switch (value.type()) {
        case JetType::Empty:
            return "null";
        case JetType::Boolean:
            return value.asBool() ? "true" : "false";
        case JetType::Byte:
        case JetType::Integer:
        case JetType::Long:
            return std::to_string(value.asInt64());
        case JetType::Currency:
            return valueToText(value);  // exact, to the ten-thousandth
        case JetType::Single:
            // Narrowed back to float so that the shortest text is that of the Single: 0.1f prints
            // as 0.1 rather than 0.10000000149011612.
            return jsonNumber(static_cast<float>(value.asDouble()));
        case JetType::Double:
            return jsonNumber(value.asDouble());
        case JetType::Date:
            return jsonDate(value.asDate());
        case JetType::Binary:
        case JetType::LongBinary:
            return jsonBase64(value.asBytes());
        case JetType::Text:
        case JetType::Memo:
        case JetType::Guid:
            return jsonString(value.asString());
    }
    // Reached only for a type value outside the cases listed above.
    return "null";
}

void printRecordsetJson(engine::Recordset& recordset, std::ostream& out) {
    const auto& fields = recordset.Fields().items();
    std::vector<std::string> keys;
    // The keys are escaped once, before the records, and then reused for every record.
    for (const auto& field : fields) keys.push_back(jsonString(field.Name()) + ":");
    out << '[';
    // The loop step clears first, so every object after the first is preceded by a comma; an empty
    // recordset prints [].
    for (bool first = true; !recordset.Eof(); recordset.MoveNext(), first = false) {
        out << (first ? "{" : ",{");
        for (size_t i = 0; i < fields.size(); ++i)
            out << (i ? "," : "") << keys[i] << jsonValue(fields[i].Value());
        out << '}';
    }
    out << "]\n";
}

void printRecordsAffectedJson(int64_t records, std::ostream& out) {
    out << "{\"recordsAffected\":" << records << "}\n";
}

}  // namespace tavrix::tools

#include "engine/move/CopyText.h"

#include <cstdio>

#include "engine/value/JetDate.h"

namespace tavrix::engine::move {

namespace {

void appendEscaped(std::string& row, std::string_view text) {
    for (char c : text) {
        switch (c) {
            case '\\':
                row += "\\\\";
                break;
            case '\t':
                row += "\\t";
                break;
            case '\n':
                row += "\\n";
                break;
            case '\r':
                row += "\\r";
                break;
            default:
                row += c;
        }
    }
}

// A date to the second, as Jet keeps it; years before 1 have no place on the server's
// calendar in this form and never occur in Jet's range (100 to 9999).
void appendDate(std::string& row, double days) {
    const DateParts parts = splitDate(days);
    char text[48];
    std::snprintf(text, sizeof text, "%04lld-%02d-%02d %02d:%02d:%02d", parts.year, parts.month,
                  parts.day, parts.hour, parts.minute, parts.second);
    row += text;
}

void appendFloating(std::string& row, double value, int digits) {
    char text[40];
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    row += text;
}

void appendBytes(std::string& row, const std::vector<uint8_t>& bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    row += "\\\\x";  // bytea's hex form, its backslash escaped for COPY
    for (uint8_t byte : bytes) {
        row += kHex[byte >> 4];
        row += kHex[byte & 0x0F];
    }
}

}  // namespace

void appendCopyField(std::string& row, const Value& value) {
    switch (value.type()) {
        case JetType::Empty:
            row += "\\N";
            return;
        case JetType::Boolean:
            row += value.asBool() ? "t" : "f";
            return;
        case JetType::Byte:
        case JetType::Integer:
        case JetType::Long:
            row += std::to_string(value.asInt64());
            return;
        case JetType::Currency:  // the engine's text is exact, to the ten-thousandth
            row += valueToText(value);
            return;
        case JetType::Single:
            return appendFloating(row, value.asDouble(), 9);
        case JetType::Double:
            return appendFloating(row, value.asDouble(), 17);
        case JetType::Date:
            return appendDate(row, value.asDouble());
        case JetType::Binary:
        case JetType::LongBinary:
            return appendBytes(row, value.asBytes());
        default:
            return appendEscaped(row, value.asString());
    }
}

}  // namespace tavrix::engine::move

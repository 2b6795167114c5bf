// The conversion functions: CBool, CByte, CCur, CDate, CDbl, CInt, CLng, CSng, CStr, CVar,
// CVDate, Val, and the tests IsDate, IsEmpty, IsNull, IsNumeric. The C-functions convert by
// the value layer's rules (the same rules that fill typed parameters): integers round
// half-to-even, a text that is no number (or date) is a mismatch, a value out of range an
// overflow; Null is an invalid use of Null except for CVar and CVDate, which pass it on.
#include <cctype>
#include <cmath>

#include "engine/functions/FunctionArguments.h"
#include "engine/value/DateText.h"
#include "engine/value/NumberText.h"

namespace tavrix::engine::sql {

namespace {

template <JetType kTarget>
Value convertTo(Arguments args) {
    static constexpr const char* kNames[] = {"CVar", "CBool", "CByte", "CInt", "CLng", "CCur",
                                             "CSng", "CDbl",  "CDate", "",     "CStr"};
    std::string_view name = kNames[static_cast<int>(kTarget)];
    if (args[0].isNull()) invalidUseOfNull(name);
    if (kTarget == JetType::Boolean && args[0].type() == JetType::Date)
        return Value::boolean(args[0].asDouble() != 0);
    if (kTarget == JetType::Date && (args[0].type() == JetType::Boolean))
        return Value::date(Date{static_cast<double>(args[0].asInt64())});
    return convertArgument(args[0], kTarget, name);
}

Value cvar(Arguments args) { return args[0]; }

Value cvdate(Arguments args) {
    if (args[0].isNull()) return Value::null();
    return convertArgument(args[0], JetType::Date, "CVDate");
}

// Val: the number at the start of a text, spaces anywhere ignored; 0 when there is none.
Value val(Arguments args) {
    if (args[0].isNull()) invalidUseOfNull("Val");
    std::string text;
    for (char c : valueToText(args[0]))
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') text += c;
    if (text.size() > 2 && text[0] == '&') {
        size_t end = 2;
        while (end < text.size() && std::isxdigit(static_cast<unsigned char>(text[end]))) ++end;
        if (auto n = parseNumberText(text.substr(0, end))) return Value::doubleValue(*n);
        return Value::doubleValue(0);
    }
    // The longest leading run that reads as a number.
    size_t end = 0;
    if (end < text.size() && (text[end] == '+' || text[end] == '-')) ++end;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    if (end < text.size() && text[end] == '.') {
        ++end;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    }
    if (end < text.size() &&
        (text[end] == 'e' || text[end] == 'E' || text[end] == 'd' || text[end] == 'D')) {
        size_t exponent = end + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
        size_t digits = exponent;
        while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits])))
            ++digits;
        if (digits > exponent) end = digits;
    }
    auto n = parseNumberText(text.substr(0, end));
    return Value::doubleValue(n ? *n : 0.0);
}

bool isTextValue(const Value& v) { return v.type() == JetType::Text || v.type() == JetType::Memo; }

Value isDate(Arguments args) {
    const Value& v = args[0];
    if (v.type() == JetType::Date) return Value::boolean(true);
    return Value::boolean(isTextValue(v) && parseDateText(v.asString()).has_value());
}

// A query's values are never Empty: Empty is a Variant that was never given a value.
Value isEmpty(Arguments) { return Value::boolean(false); }

Value isNull(Arguments args) { return Value::boolean(args[0].isNull()); }

Value isNumeric(Arguments args) {
    const Value& v = args[0];
    switch (v.type()) {
        case JetType::Empty:
        case JetType::Date:
        case JetType::Binary:
        case JetType::LongBinary:
        case JetType::Guid:
            return Value::boolean(false);
        case JetType::Text:
        case JetType::Memo:
            return Value::boolean(parseNumberText(v.asString()).has_value());
        default:
            return Value::boolean(true);
    }
}

constexpr FunctionSpec kConversionFunctions[] = {
    {"CBool", 1, 1, convertTo<JetType::Boolean>, ResultRule::Fixed, JetType::Boolean},
    {"CByte", 1, 1, convertTo<JetType::Byte>, ResultRule::Fixed, JetType::Byte},
    {"CCur", 1, 1, convertTo<JetType::Currency>, ResultRule::Fixed, JetType::Currency},
    {"CDate", 1, 1, convertTo<JetType::Date>, ResultRule::Fixed, JetType::Date},
    {"CDbl", 1, 1, convertTo<JetType::Double>, ResultRule::Fixed, JetType::Double},
    {"CInt", 1, 1, convertTo<JetType::Integer>, ResultRule::Fixed, JetType::Integer},
    {"CLng", 1, 1, convertTo<JetType::Long>, ResultRule::Fixed, JetType::Long},
    {"CSng", 1, 1, convertTo<JetType::Single>, ResultRule::Fixed, JetType::Single},
    {"CStr", 1, 1, convertTo<JetType::Text>, ResultRule::Fixed, JetType::Text},
    {"CVar", 1, 1, cvar, ResultRule::VariantOfFirst},
    {"CVDate", 1, 1, cvdate, ResultRule::Fixed, JetType::Date},
    {"Val", 1, 1, val, ResultRule::Fixed, JetType::Double},
    {"IsDate", 1, 1, isDate, ResultRule::Fixed, JetType::Boolean},
    {"IsEmpty", 1, 1, isEmpty, ResultRule::Fixed, JetType::Boolean},
    {"IsNull", 1, 1, isNull, ResultRule::Fixed, JetType::Boolean},
    {"IsNumeric", 1, 1, isNumeric, ResultRule::Fixed, JetType::Boolean},
};

}  // namespace

std::span<const FunctionSpec> conversionFunctions() { return kConversionFunctions; }

}  // namespace tavrix::engine::sql

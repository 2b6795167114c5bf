/*
 * Reads a built-in function's argument Values as numbers, whole numbers, text or dates, and raises
 * each failure as an EngineError carrying the function's name. A Null argument gives 94, a value
 * of the wrong kind 3464 and a whole number out of range 5. wholeArgument builds on
 * numberArgument, which builds on numberIn. dateArgument falls back on convertArgument, which
 * turns a failed conversion into the type mismatch. The character helpers walk UTF-8 text with
 * nextCodePoint.
 */
#include "engine/functions/FunctionArguments.h"

#include <cmath>

#include "engine/base/EngineError.h"
#include "engine/base/ErrorNumbers.h"
#include "engine/collation/TextCollation.h"
#include "engine/value/DateText.h"
#include "engine/value/NumberText.h"

namespace tavrix::engine::sql {

void invalidArgument(std::string_view function) {
    throw EngineError(err::kInvalidProcedureCall,
                      "Invalid procedure call or argument in " + std::string(function) + ".", "");
}

void invalidUseOfNull(std::string_view function) {
    throw EngineError(err::kInvalidUseOfNull,
                      "Invalid use of Null in " + std::string(function) + ".", "");
}

void typeMismatch(std::string_view function) {
    throw EngineError(err::kTypeMismatchInCriteria,
                      "Data type mismatch in criteria expression: " + std::string(function) +
                          " was given a value of the wrong type.",
                      "");
}

void numericOverflow() { throw EngineError(err::kNumericOverflow, "Numeric field overflow.", ""); }

bool anyNull(Arguments args) {
    for (const Value& v : args)
        if (v.isNull()) return true;
    return false;
}

std::optional<double> numberIn(const Value& v) {
    // A text or memo is read as a number before a date, so a text is read as a date only when it
    // does not read as a number.
    if (std::optional<double> number = numericMeaning(v)) return number;
    if (v.type() != JetType::Text && v.type() != JetType::Memo) return std::nullopt;
    if (auto n = parseNumberText(v.asString())) return n;
    return parseDateText(v.asString());
}

double numberArgument(const Value& v, std::string_view function) {
    if (v.isNull()) invalidUseOfNull(function);
    if (auto number = numberIn(v)) return *number;
    typeMismatch(function);
}

long long wholeArgument(const Value& v, std::string_view function, long long low, long long high) {
    // nearbyint uses the current rounding mode, by default ties-to-even, so 2.5 gives 2 and 3.5
    // gives 4; the negated range test also refuses NaN.
    double n = std::nearbyint(numberArgument(v, function));
    if (!(n >= static_cast<double>(low) && n <= static_cast<double>(high)))
        invalidArgument(function);
    return static_cast<long long>(n);
}

std::string textArgument(const Value& v, std::string_view function) {
    if (v.isNull()) invalidUseOfNull(function);
    return valueToText(v);
}

double dateArgument(const Value& v, std::string_view function) {
    if (v.isNull()) invalidUseOfNull(function);
    // A Date is returned without any conversion.
    if (v.type() == JetType::Date) return v.asDouble();
    return convertArgument(v, JetType::Date, function).asDouble();
}

Value convertArgument(const Value& v, JetType target, std::string_view function) {
    try {
        return convertValue(v, target);
    } catch (const EngineError& e) {
        // Only a failed conversion becomes 3464; any other error is rethrown as it is.
        if (e.number() == err::kConversionFailed) typeMismatch(function);
        throw;
    }
}

size_t characterCount(std::string_view text) {
    size_t count = 0;
    // Each nextCodePoint call moves `at` past one code point, and count rises once per call.
    for (size_t at = 0; at < text.size(); ++count) nextCodePoint(text, at);
    return count;
}

size_t byteOffsetOfCharacter(std::string_view text, size_t index) {
    size_t at = 0;
    // The loop stops at the text's end, so an index past the last character gives text.size().
    for (size_t i = 0; i < index && at < text.size(); ++i) nextCodePoint(text, at);
    return at;
}

}  // namespace tavrix::engine::sql

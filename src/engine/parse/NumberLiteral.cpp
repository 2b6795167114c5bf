/*
 * Reads a number literal's text into a 64-bit integer and a double, then picks its Jet type from
 * the integer's range. readNumberLiteral fills the NumberLiteral; numberLiteralType and
 * bindsAsWritten only read it.
 */
#include "engine/parse/NumberLiteral.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace tavrix::engine::sql {

std::optional<NumberLiteral> readNumberLiteral(std::string_view text) {
    NumberLiteral literal;
    const char* begin = text.data();
    const char* end = begin + text.size();
    // The integer reading is tried only without a point or exponent; 99999999999999999999
    // overflows int64 in from_chars, which leaves isInteger false, so the literal is typed Double.
    if (text.find_first_of(".eE") == std::string_view::npos) {
        auto [ptr, ec] = std::from_chars(begin, end, literal.integer);
        literal.isInteger = ec == std::errc() && ptr == end;
    }
    // Every literal gets its double value as well; a from_chars error or a value that is not
    // finite gives nullopt.
    auto [ptr, ec] = std::from_chars(begin, end, literal.number);
    if (ec != std::errc() || !std::isfinite(literal.number)) return std::nullopt;
    return literal;
}

// Example: 40000 lies outside int16 (-32768 to 32767) but inside int32, so it is typed Long.
JetType numberLiteralType(const NumberLiteral& number) {
    if (!number.isInteger) return JetType::Double;
    if (number.integer >= std::numeric_limits<int16_t>::min() &&
        number.integer <= std::numeric_limits<int16_t>::max())
        return JetType::Integer;
    if (number.integer >= std::numeric_limits<int32_t>::min() &&
        number.integer <= std::numeric_limits<int32_t>::max())
        return JetType::Long;
    return JetType::Double;
}

bool bindsAsWritten(const NumberLiteral& number) {
    return !number.isInteger || numberLiteralType(number) != JetType::Double;
}

}  // namespace tavrix::engine::sql

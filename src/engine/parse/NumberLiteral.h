#pragma once
// A number literal's value and Jet type as read from its text, shared by the parser and the
// binder and by the statement shapes that lift literals out of a statement (LiteralShape.h).

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/base/JetType.h"

namespace tavrix::engine::sql {

struct NumberLiteral {
    bool isInteger = false;  // written without a point or exponent, and fits in 64 bits
    int64_t integer = 0;
    double number = 0;
};

// nullopt when the number is too large for a Double.
std::optional<NumberLiteral> readNumberLiteral(std::string_view text);

// Integer, Long or Double, by its size.
JetType numberLiteralType(const NumberLiteral& number);

// Whether a bound value can stand for the literal (see LiteralShape.h): not an integer too large
// for a Long, which is written into the SQL as an integer but typed Double.
bool bindsAsWritten(const NumberLiteral& number);

}  // namespace tavrix::engine::sql

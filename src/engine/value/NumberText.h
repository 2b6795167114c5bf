#pragma once
// Numbers as text: reading a number typed by a user or held in a text value, and
// writing a floating-point number the way a results grid shows it.

#include <optional>
#include <string>
#include <string_view>

namespace tavrix::engine {

// Reads a whole text as a number: optional spaces around, a sign, digits with an optional
// decimal point, an optional exponent (1.5E+3), or a hexadecimal / octal literal
// (&H1F, &O17). Nullopt when any other character is present or there are no digits.
std::optional<double> parseNumberText(std::string_view text);

// Reads a whole text as an exact count of ten-thousandths (four decimals, the fifth and
// later rounded half-to-even). Nullopt when the text is not a plain decimal number or the
// value does not fit in 64 bits.
std::optional<long long> parseCurrencyText(std::string_view text);

// Writes a number with at most `significantDigits` significant digits and no trailing
// zeros ("0.1", "1234.5"); very large or very small magnitudes take an exponent
// ("1E+20", "1.5E-07"). Singles use 7 digits, Doubles 15.
std::string formatFloatingNumber(double value, int significantDigits);

}  // namespace tavrix::engine

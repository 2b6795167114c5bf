/*
 * Reads number text into doubles and currency counts, and writes doubles in general number form.
 * parseNumberText trims the text and reads &H/&O literals. For any other text it checks the
 * decimal shape itself and turns exponent letters E, e, D and d into 'e' before calling
 * from_chars, with decimalExponent telling underflow from overflow. parseCurrencyText reads plain
 * decimals digit by digit into ten-thousandths, rounding half to even, and sends every other form
 * through parseNumberText and currencyFromDouble. formatFloatingNumber rounds with to_chars in
 * scientific form and then lays the digits out in fixed or E notation.
 */
#include "engine/value/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include "engine/value/CurrencyRounding.h"

namespace tavrix::engine {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimSpaces(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// &H1F and &O17: whole numbers in base 16 or 8, as typed in the classic dialect.
std::optional<double> parseRadixLiteral(std::string_view text) {
    int base = 0;
    // Requiring more than two characters means "&H" alone is not a radix literal. It then falls
    // through to the decimal reading, which rejects it.
    if (text.size() > 2 && text[0] == '&') {
        if (text[1] == 'H' || text[1] == 'h') base = 16;
        if (text[1] == 'O' || text[1] == 'o') base = 8;
    }
    if (base == 0) return std::nullopt;
    unsigned long long value = 0;
    auto digits = text.substr(2);
    // No sign is accepted here. A value too large for unsigned long long is an error and returns
    // nullopt, and values above 2^53 lose precision when converted to double.
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return static_cast<double>(value);
}

// The power of ten of a number's leading digit, from its digits as checked above
// ("123.4e5": 7, "0.05": -2); 0 for zero.
long decimalExponent(const std::string& cleaned) {
    // For example, "0.05" has 1 integer digit and its first non-zero at index 3, giving -(3 - 1) =
    // -2. "123.4e5" gives 3 - 0 - 1 = 2, plus 5, which is 7.
    size_t ePos = cleaned.find('e');
    std::string_view mantissa = std::string_view(cleaned).substr(0, ePos);
    long exponent = 0;
    if (ePos != std::string::npos) {
        // Written exponents beyond any double's range are clamped; only the sign matters then.
        std::string_view digits = std::string_view(cleaned).substr(ePos + 1);
        bool negative = !digits.empty() && digits.front() == '-';
        if (!digits.empty() && (digits.front() == '-' || digits.front() == '+'))
            digits.remove_prefix(1);
        // The clamp keeps an exponent typed with many digits from overflowing long.
        for (char c : digits) exponent = std::min(exponent * 10 + (c - '0'), 100000L);
        if (negative) exponent = -exponent;
    }
    size_t point = mantissa.find('.');
    size_t integerDigits = point == std::string_view::npos ? mantissa.size() : point;
    size_t firstNonZero = mantissa.find_first_not_of("0.");
    // An all-zero mantissa returns 0, so such a number is never treated as overflow.
    if (firstNonZero == std::string_view::npos) return 0;
    long leading = firstNonZero < integerDigits
                       ? static_cast<long>(integerDigits - firstNonZero) - 1
                       : -static_cast<long>(firstNonZero - integerDigits);
    return leading + exponent;
}

}  // namespace

std::optional<double> parseNumberText(std::string_view text) {
    text = trimSpaces(text);
    if (auto radix = parseRadixLiteral(text)) return radix;

    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Validate the shape ourselves: from_chars would accept "inf", "nan" and hex floats.
    std::string cleaned;
    size_t i = 0;
    size_t mantissaDigits = 0;
    while (i < text.size() && isDigit(text[i])) cleaned += text[i++], ++mantissaDigits;
    if (i < text.size() && text[i] == '.') {
        cleaned += text[i++];
        while (i < text.size() && isDigit(text[i])) cleaned += text[i++], ++mantissaDigits;
    }
    if (mantissaDigits == 0) return std::nullopt;
    // D or d is accepted as an exponent letter alongside E and e. All of them become 'e' so that
    // from_chars can read the text.
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        cleaned += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) cleaned += text[i++];
        size_t exponentDigits = 0;
        while (i < text.size() && isDigit(text[i])) cleaned += text[i++], ++exponentDigits;
        if (exponentDigits == 0) return std::nullopt;
    }
    // Any character left after the number, such as a second point or a unit, rejects the text.
    if (i != text.size()) return std::nullopt;

    double value = 0;
    auto [end, ec] = std::from_chars(cleaned.data(), cleaned.data() + cleaned.size(), value);
    if (end != cleaned.data() + cleaned.size()) return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        // Underflow reads as zero; overflow is a number too large for any type. from_chars
        // leaves the value alone either way, so the written magnitude tells them apart.
        if (decimalExponent(cleaned) > 0) return std::nullopt;
        value = 0;
    } else if (ec != std::errc()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

std::optional<long long> parseCurrencyText(std::string_view text) {
    text = trimSpaces(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    size_t point = text.find('.');
    std::string_view whole = text.substr(0, point);
    std::string_view fraction = point == std::string_view::npos ? "" : text.substr(point + 1);
    // Plain means at least one digit and digits only, on each side of the first point. A second
    // point makes it not plain, and parseNumberText then rejects the text.
    bool plainDecimal = !whole.empty() || !fraction.empty();
    for (char c : whole) plainDecimal = plainDecimal && isDigit(c);
    for (char c : fraction) plainDecimal = plainDecimal && isDigit(c);
    if (!plainDecimal) {
        // Exponents and radix literals go through the floating-point reading.
        auto number = parseNumberText(text);
        if (!number) return std::nullopt;
        std::optional<Currency> currency = currencyFromDouble(negative ? -*number : *number);
        if (!currency) return std::nullopt;
        return currency->tenThousandths;
    }

    constexpr unsigned long long kLimit = std::numeric_limits<long long>::max();
    unsigned long long units = 0;
    auto append = [&](char digit) {
        unsigned value = static_cast<unsigned>(digit - '0');
        // Refuses a digit that would push units past the long long maximum, so the negation at the
        // end always fits.
        if (units > (kLimit - value) / 10) return false;
        units = units * 10 + value;
        return true;
    };
    for (char c : whole)
        if (!append(c)) return std::nullopt;
    // Exactly four fraction digits are taken, padded with zeros, so "1.5" gives 15000.
    for (size_t k = 0; k < 4; ++k)
        if (!append(k < fraction.size() ? fraction[k] : '0')) return std::nullopt;

    // Half-to-even on what lies beyond the fourth decimal.
    if (fraction.size() > 4) {
        std::string_view rest = fraction.substr(4);
        // Rounding looks at the digits after the fourth decimal. "0.00005" is an exact half and
        // stays at 0 because 0 is even. "0.00015" is a half on the odd 1 and rounds up to 2.
        // "0.000051" is above half and becomes 1.
        bool aboveHalf = rest[0] > '5';
        bool exactlyHalf =
            rest[0] == '5' && rest.find_first_not_of('0', 1) == std::string_view::npos;
        if (rest[0] == '5' && !exactlyHalf) aboveHalf = true;
        if (aboveHalf || (exactlyHalf && units % 2 == 1)) {
            // Rounding up past the long long maximum is refused instead of wrapping.
            if (units == kLimit) return std::nullopt;
            ++units;
        }
    }
    long long value = static_cast<long long>(units);
    return negative ? -value : value;
}

std::string formatFloatingNumber(double value, int significantDigits) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    if (value == 0) return "0";

    // Scientific notation gives exactly the rounded significant digits and the decimal
    // exponent ("d.ddde+XX", as printf's %e writes it, without its cost: every number the
    // results window shows comes through here).
    char buffer[64];
    // significantDigits must be at least 1. The precision of significantDigits - 1 gives exactly
    // that many rounded digits: 1234.5678 with 7 gives "1.234568e+03".
    const char* end = std::to_chars(buffer, buffer + sizeof buffer, std::abs(value),
                                    std::chars_format::scientific, significantDigits - 1)
                          .ptr;
    const char* ePos = std::find(static_cast<const char*>(buffer), end, 'e');
    int exponent = 0;
    // from_chars starts after the 'e' and its sign, and the sign is applied on the next line.
    std::from_chars(ePos + 2, end, exponent);
    if (ePos[1] == '-') exponent = -exponent;
    // The significant digits without the point, trailing zeros dropped.
    char digitBuffer[64];
    std::size_t digitCount = 0;
    for (const char* c = buffer; c < ePos; ++c)
        if (isDigit(*c)) digitBuffer[digitCount++] = *c;
    while (digitCount > 1 && digitBuffer[digitCount - 1] == '0') --digitCount;
    const std::string_view digits(digitBuffer, digitCount);

    std::string out = value < 0 ? "-" : "";
    // E notation is used when the exponent reaches significantDigits or falls below -4, with the
    // exponent padded to two digits: 0.00001 gives "1E-05", and 1e20 with 15 digits gives "1E+20".
    if (exponent >= significantDigits || exponent < -4) {
        out += digits[0];
        if (digits.size() > 1) out.append(1, '.').append(digits.substr(1));
        out += 'E';
        out += exponent < 0 ? '-' : '+';
        const int magnitude = std::abs(exponent);
        if (magnitude < 10) out += '0';
        return out + std::to_string(magnitude);
    }
    if (exponent < 0) {
        // For example, 0.0012 has exponent -3, giving "0." followed by two zeros and "12", which
        // is "0.0012".
        out.append("0.").append(static_cast<size_t>(-exponent - 1), '0').append(digits);
        return out;
    }
    size_t integerDigits = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= integerDigits)
        return out.append(digits).append(integerDigits - digits.size(), '0');
    // For example, 1234.568 has exponent 3, so 4 integer digits: "1234" then "." then "568".
    return out.append(digits.substr(0, integerDigits))
        .append(1, '.')
        .append(digits.substr(integerDigits));
}

}  // namespace tavrix::engine

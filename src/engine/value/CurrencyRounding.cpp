#include "engine/value/CurrencyRounding.h"

#include <bit>
#include <cmath>
#include <limits>

namespace tavrix::engine {

namespace {

constexpr __int128 kUnitsPerCurrency = 10000;

std::optional<Currency> inRange(__int128 units) {
    if (units > std::numeric_limits<int64_t>::max() || units < std::numeric_limits<int64_t>::min())
        return std::nullopt;
    return Currency{static_cast<int64_t>(units)};
}

// magnitude / 2^shift rounded half to even, for a non-negative magnitude.
__int128 shiftRounded(__int128 magnitude, int shift) {
    if (shift > 100) return 0;  // the magnitude has fewer than 68 bits: far below a half
    __int128 quotient = magnitude >> shift;
    __int128 remainder = magnitude - (quotient << shift);
    __int128 half = static_cast<__int128>(1) << (shift - 1);
    if (remainder > half || (remainder == half && (quotient & 1))) ++quotient;
    return quotient;
}

}  // namespace

std::optional<Currency> currencyFromDouble(double number) {
    if (!std::isfinite(number)) return std::nullopt;
    if (number == 0) return Currency{0};
    // number = mantissa * 2^exponent exactly, so number * 10000 = mantissa * 10000 * 2^exponent.
    const auto bits = std::bit_cast<uint64_t>(number);
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
    const uint64_t mantissa = biased == 0 ? fraction : fraction | (uint64_t{1} << 52);
    const int exponent = (biased == 0 ? 1 : biased) - 1075;
    __int128 scaled = static_cast<__int128>(mantissa) * kUnitsPerCurrency;  // below 2^67
    if (exponent >= 0) return std::nullopt;  // at least 2^52, far beyond Currency's range
    __int128 units = shiftRounded(scaled, -exponent);
    return inRange(number < 0 ? -units : units);
}

std::optional<Currency> currencyFromUnits(double units) {
    if (!std::isfinite(units) || std::fabs(units) >= 9.3e18) return std::nullopt;
    // A double's nearest whole number is exact, and the default mode ties to even.
    return inRange(static_cast<__int128>(std::nearbyint(units)));
}

std::optional<Currency> currencyFromQuotient(__int128 numerator, int64_t denominator) {
    __int128 magnitude = numerator < 0 ? -numerator : numerator;
    __int128 quotient = magnitude / denominator;
    __int128 twiceRemainder = 2 * (magnitude % denominator);
    if (twiceRemainder > denominator || (twiceRemainder == denominator && (quotient & 1)))
        ++quotient;
    return inRange(numerator < 0 ? -quotient : quotient);
}

}  // namespace tavrix::engine

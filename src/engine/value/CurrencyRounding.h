#pragma once
// The one way a floating-point number becomes Currency. A Double is rounded by its exact
// binary value, not by the decimal it prints as: 2.98125 is stored as 2.98125000000000017...,
// above the tie, so it becomes 2.9813. Half to even applies only to an exact tie (0.03125).

#include <cstdint>
#include <optional>

#include "engine/value/Value.h"

namespace tavrix::engine {

// A Double (in currency units) rounded to four decimals; nullopt when it is not finite or
// lies outside Currency's range.
std::optional<Currency> currencyFromDouble(double number);

// A number already counted in ten-thousandths, rounded half to even to a whole count.
std::optional<Currency> currencyFromUnits(double units);

// numerator / denominator rounded half to even (denominator > 0); nullopt outside Currency's
// range. Exact Currency arithmetic (products, averages) ends here.
std::optional<Currency> currencyFromQuotient(__int128 numerator, int64_t denominator);

}  // namespace tavrix::engine

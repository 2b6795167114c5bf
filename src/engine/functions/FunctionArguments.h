#pragma once
// Reading function arguments by the rules the built-in functions share, and the errors a
// function raises: 5 for an argument out of range, 94 for a Null where none is allowed,
// 3464 for a value of the wrong kind (the mismatch a query reports), 3349 for overflow.

#include <optional>
#include <string>
#include <string_view>

#include "engine/functions/Functions.h"

namespace tavrix::engine::sql {

[[noreturn]] void invalidArgument(std::string_view function);
[[noreturn]] void invalidUseOfNull(std::string_view function);
[[noreturn]] void typeMismatch(std::string_view function);
[[noreturn]] void numericOverflow();

bool anyNull(Arguments args);
// The number a value stands for, if any: numbers and dates as they are (Booleans -1/0, dates
// day numbers), texts when they read as a number or a date; nothing for Null or other values.
std::optional<double> numberIn(const Value& v);
// The argument as a number (text holding a number is read; Booleans are -1/0; dates are
// day numbers); 94 on Null, 3464 on anything else.
double numberArgument(const Value& v, std::string_view function);
// The argument rounded half-to-even to a whole number within [low, high], else 5.
long long wholeArgument(const Value& v, std::string_view function, long long low = -2147483648LL,
                        long long high = 2147483647LL);
// The argument as text, as & would show it; 94 on Null.
std::string textArgument(const Value& v, std::string_view function);
// The argument as a date (days); 94 on Null, 3464 when it does not read as a date.
double dateArgument(const Value& v, std::string_view function);
// An optional argument: present and not Null.
inline bool given(Arguments args, size_t index) {
    return args.size() > index && !args[index].isNull();
}
// Converts with convertValue, reporting a failed conversion as a query's type mismatch.
Value convertArgument(const Value& v, JetType target, std::string_view function);

// UTF-8 text as characters: the byte offset of character `index` (0-based), the count.
size_t characterCount(std::string_view text);
size_t byteOffsetOfCharacter(std::string_view text, size_t index);

}  // namespace tavrix::engine::sql

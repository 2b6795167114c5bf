#pragma once
// Jet dates as text: reading every date literal form, and the general date form.

#include <optional>
#include <string>
#include <string_view>

namespace tavrix::engine {

// Reads a date, a time or both, in every form Jet accepts between # signs or in a text
// converted to a date: m/d/yyyy, m/d/yy (00-29 -> 2000s, 30-99 -> 1900s), yyyy-mm-dd,
// month names ("Jan 5, 1995", "5 January 1995"), times ("13:45", "1:45 PM", "13:45:10"),
// date and time together. Month first always; an impossible month/day pair is read day
// first. Gives days since 1899-12-30, or nullopt when the text is not a date.
std::optional<double> parseDateText(std::string_view text);

// The general date form: m/d/yyyy h:nn:ss AM/PM; the date left out on day 0, the time
// left out at midnight.
std::string formatGeneralDate(double days);

}  // namespace tavrix::engine

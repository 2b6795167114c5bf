// The date functions: Date, Time, Now, Year, Month, Day, Hour, Minute, Second, Weekday,
// DateSerial, TimeSerial, DateValue, TimeValue, DatePart, DateAdd, DateDiff. Null gives Null.
//
// Arithmetic works on a linear time: a Jet date before day 0 keeps its time of day as a
// positive fraction (-1.25 is 12/29/1899 6 AM), so it is first turned into a count of days
// that runs straight through midnight, then back.
#include <cmath>

#include "engine/functions/FunctionArguments.h"
#include "engine/value/DateText.h"
#include "engine/value/JetDate.h"
#include "engine/value/TextCompare.h"

namespace tavrix::engine::sql {

namespace {

// Any value outside these bounds is rejected by checkedDate, so every date this file returns lies
// between them.
constexpr double kMinDate = -657434.0;       // 1/1/100
constexpr double kMaxDate = 2958465.999988;  // 12/31/9999 23:59:59

// Truncation keeps the day part toward zero and the absolute fraction is then added, so -1.25 (day
// -1, 6 AM) becomes -1 + 0.25 = -0.75, while 2.5 is unchanged because its fraction is already
// positive.
double toLinear(double days) {
    double day = std::trunc(days);
    return day + std::fabs(days - day);
}

// Back from linear time, rounded to the second so that sums of hours stay exact.
double fromLinear(double linear) {
    // Traced for linear -0.75: seconds = -64800, day = floor(-0.75) = -1, fraction = (-64800 +
    // 86400) / 86400 = 0.25, so the day and a positive time of day are handed to withTimeOfDay
    // separately.
    double seconds = std::nearbyint(linear * 86400.0);
    double day = std::floor(seconds / 86400.0);
    return withTimeOfDay(static_cast<long long>(day), (seconds - day * 86400.0) / 86400.0);
}

Value checkedDate(double days, std::string_view function) {
    // The test is written as a negated range check so that a NaN, which fails both comparisons, is
    // rejected along with out-of-range values.
    if (!(days >= kMinDate && days <= kMaxDate)) invalidArgument(function);
    return Value::date(Date{days});
}

// C++ division truncates toward zero; subtracting one when the signs differ and there is a
// remainder rounds toward negative infinity instead: floorDiv(-1, 12) = -1 and floorDiv(-13, 12) =
// -2, while floorDiv(13, 12) = 1.
long long floorDiv(long long a, long long b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Truncation toward zero matches how a Jet date stores its day, so -1.25 is day -1, not -2.
long long dayNumber(double days) { return static_cast<long long>(std::trunc(days)); }

// Returns 1 when the argument is absent; wholeArgument limits it to 0..7, and 0 is also read as 1.
int firstDayOfWeekArgument(Arguments args, size_t index, std::string_view function) {
    if (!given(args, index)) return 1;
    long long f = wholeArgument(args[index], function, 0, 7);
    return f == 0 ? 1 : static_cast<int>(f);
}

// Same rule as the first-day argument, limited to 0..3, with absent or 0 read as 1.
int firstWeekArgument(Arguments args, size_t index, std::string_view function) {
    if (!given(args, index)) return 1;
    long long f = wholeArgument(args[index], function, 0, 3);
    return f == 0 ? 1 : static_cast<int>(f);
}

enum class Interval { Year, Quarter, Month, DayOfYear, Day, Weekday, Week, Hour, Minute, Second };

// Both interval names and week options are checked before any Null test in the callers, so a bad
// code fails even when the date is Null.
Interval intervalArgument(const Value& v, std::string_view function) {
    // The code is nearly always a text literal: read it in place.
    bool text = v.type() == JetType::Text || v.type() == JetType::Memo;
    // A value that is not text is turned into text first and kept in `converted`, which outlives
    // the view taken from it.
    std::string converted = text ? std::string() : textArgument(v, function);
    std::string_view code = text ? std::string_view(v.asString()) : converted;
    static const std::pair<std::string_view, Interval> kCodes[] = {
        {"yyyy", Interval::Year},   {"q", Interval::Quarter}, {"m", Interval::Month},
        {"y", Interval::DayOfYear}, {"d", Interval::Day},     {"w", Interval::Weekday},
        {"ww", Interval::Week},     {"h", Interval::Hour},    {"n", Interval::Minute},
        {"s", Interval::Second},
    };
    // Each code is compared as a whole, ignoring case, so "WW" is a week and "w" a weekday; a code
    // not in the table goes to invalidArgument.
    for (const auto& [text, interval] : kCodes)
        if (equalsIgnoreCase(code, text)) return interval;
    invalidArgument(function);
}

// Part picks one field of the split date; the shared body handles Null and narrows the result to a
// 16-bit integer.
template <int (*Part)(const DateParts&)>
Value datePartFunction(Arguments args) {
    if (args[0].isNull()) return Value::null();
    return Value::integer(
        static_cast<int16_t>(Part(splitDate(dateArgument(args[0], "a date function")))));
}

int yearOf(const DateParts& p) { return static_cast<int>(p.year); }
int monthOf(const DateParts& p) { return p.month; }
int dayOf(const DateParts& p) { return p.day; }
int hourOf(const DateParts& p) { return p.hour; }
int minuteOf(const DateParts& p) { return p.minute; }
int secondOf(const DateParts& p) { return p.second; }

Value weekday(Arguments args) {
    // The first-day option is checked before the Null test, so an out-of-range option errors even
    // for a Null date.
    int first = firstDayOfWeekArgument(args, 1, "Weekday");
    if (args[0].isNull()) return Value::null();
    double days = dateArgument(args[0], "Weekday");
    // dayInWeek's result is shifted up by one before it is returned, giving the value the function
    // reports.
    return Value::integer(static_cast<int16_t>(dayInWeek(dayNumber(days), first) + 1));
}

Value now(Arguments) { return Value::date(Date{currentDate()}); }
// Truncation drops the time of day, keeping only the current day.
Value today(Arguments) { return Value::date(Date{std::trunc(currentDate())}); }
Value timeNow(Arguments) {
    double d = currentDate();
    // Subtracting the truncated day leaves only the time-of-day fraction.
    return Value::date(Date{d - std::trunc(d)});
}

// Two-digit years read as the date literals read them: 0-29 in the 2000s, 30-99 in the 1900s.
long long windowedYear(long long year) {
    // For example 5 gives 2005 and 45 gives 1945; 100 and above, and negative years, are left as
    // they are.
    if (year >= 0 && year < 30) return 2000 + year;
    if (year >= 30 && year < 100) return 1900 + year;
    return year;
}

Value dateSerial(Arguments args) {
    if (anyNull(args)) return Value::null();
    long long year = windowedYear(wholeArgument(args[0], "DateSerial", -32768, 32767));
    long long month = wholeArgument(args[1], "DateSerial", -32768, 32767);
    long long day = wholeArgument(args[2], "DateSerial", -32768, 32767);
    // Month overflow rolls into the year before the range check: DateSerial(2024, 14, 1) gives
    // months = 2024 * 12 + 13 = 24301, y = floorDiv(24301, 12) = 2025, m = 24301 - 24300 + 1 = 2,
    // so February 2025.
    long long months = year * 12 + (month - 1);
    long long y = floorDiv(months, 12);
    int m = static_cast<int>(months - y * 12) + 1;
    // Only the rolled year is limited to 100..9999; the day offset can still move the result,
    // which checkedDate then bounds.
    if (y < 100 || y > 9999) invalidArgument("DateSerial");
    // The day counts from the first of the month, so day 0 is the last day of the previous month
    // and day 32 runs into the next.
    return checkedDate(static_cast<double>(dayNumberOf(y, m, 1) + day - 1), "DateSerial");
}

Value timeSerial(Arguments args) {
    if (anyNull(args)) return Value::null();
    // Every part is limited to 16-bit range, so the total stays well within a long long; it is one
    // signed count of seconds.
    long long seconds = wholeArgument(args[0], "TimeSerial", -32768, 32767) * 3600 +
                        wholeArgument(args[1], "TimeSerial", -32768, 32767) * 60 +
                        wholeArgument(args[2], "TimeSerial", -32768, 32767);
    // Going through fromLinear lets negative or oversized totals wrap: TimeSerial(-1, 0, 0) is
    // -3600 seconds, which becomes day -1 with fraction 23/24.
    return checkedDate(fromLinear(static_cast<double>(seconds) / 86400.0), "TimeSerial");
}

Value dateValue(Arguments args) {
    if (args[0].isNull()) return Value::null();
    // Truncation toward zero keeps the day of a date before day 0: -1.25 becomes -1.
    return Value::date(Date{std::trunc(dateArgument(args[0], "DateValue"))});
}

Value timeValue(Arguments args) {
    if (args[0].isNull()) return Value::null();
    double days = dateArgument(args[0], "TimeValue");
    // The absolute fraction is taken because a negative date carries a positive time: -1.25 gives
    // |-1.25 + 1| = 0.25, 6 AM.
    return Value::date(Date{std::fabs(days - std::trunc(days))});
}

Value datePart(Arguments args) {
    Interval interval = intervalArgument(args[0], "DatePart");
    int first = firstDayOfWeekArgument(args, 2, "DatePart");
    int firstWeek = firstWeekArgument(args, 3, "DatePart");
    if (args[1].isNull()) return Value::null();
    double days = dateArgument(args[1], "DatePart");
    DateParts p = splitDate(days);
    int part = 0;
    switch (interval) {
        case Interval::Year:
            part = static_cast<int>(p.year);
            break;
        case Interval::Quarter:
            part = (p.month - 1) / 3 + 1;
            break;
        case Interval::Month:
            part = p.month;
            break;
        case Interval::DayOfYear:
            // Day of year is the distance from January 1 of the same year, plus one so that
            // January 1 is 1.
            part = static_cast<int>(dayNumber(days) - dayNumberOf(p.year, 1, 1) + 1);
            break;
        case Interval::Day:
            part = p.day;
            break;
        case Interval::Weekday:
            // The first-day option only shapes Weekday and Week; the first-week option only shapes
            // Week.
            part = dayInWeek(dayNumber(days), first) + 1;
            break;
        case Interval::Week:
            part = weekOfYear(days, first, firstWeek);
            break;
        case Interval::Hour:
            part = p.hour;
            break;
        case Interval::Minute:
            part = p.minute;
            break;
        case Interval::Second:
            part = p.second;
            break;
    }
    // Every part fits in 16 bits because the year is limited to 100..9999.
    return Value::integer(static_cast<int16_t>(part));
}

// Months added to a date, the day clamped to the new month's last day.
double addMonths(double days, long long months) {
    DateParts p = splitDate(days);
    // Traced for 1/31/2024 plus one month: total = 2024 * 12 + 0 + 1, so year 2024 and month 2.
    long long total = p.year * 12 + (p.month - 1) + months;
    long long year = floorDiv(total, 12);
    int month = static_cast<int>(total - year * 12) + 1;
    if (year < 100 || year > 9999) invalidArgument("DateAdd");
    int day = p.day;
    long long next = month == 12 ? dayNumberOf(year + 1, 1, 1) : dayNumberOf(year, month + 1, 1);
    // Next-month start minus this month's start is the month's length; February 2024 gives 29, so
    // day 31 is clamped to 29.
    int length = static_cast<int>(next - dayNumberOf(year, month, 1));
    if (day > length) day = length;
    // The time of day is carried across unchanged.
    double fraction = std::fabs(days - std::trunc(days));
    return withTimeOfDay(dayNumberOf(year, month, day), fraction);
}

Value dateAdd(Arguments args) {
    Interval interval = intervalArgument(args[0], "DateAdd");
    if (args[1].isNull() || args[2].isNull()) return Value::null();
    double number = numberArgument(args[1], "DateAdd");
    // std::nearbyint rounds in the current rounding mode, which by default sends halves to even,
    // so 2.5 adds 2 and 3.5 adds 4.
    long long n = static_cast<long long>(std::nearbyint(number));
    double days = dateArgument(args[2], "DateAdd");
    // Month-based intervals work on the stored Jet value through addMonths; the day and time
    // intervals add to the linear value and convert back.
    double linear = toLinear(days);
    double result = 0;
    switch (interval) {
        case Interval::Year:
            result = addMonths(days, n * 12);
            break;
        case Interval::Quarter:
            result = addMonths(days, n * 3);
            break;
        case Interval::Month:
            result = addMonths(days, n);
            break;
        case Interval::DayOfYear:
        // Day of year, day and weekday all add whole days here.
        case Interval::Day:
        case Interval::Weekday:
            result = fromLinear(linear + static_cast<double>(n));
            break;
        case Interval::Week:
            result = fromLinear(linear + static_cast<double>(n) * 7);
            break;
        case Interval::Hour:
            // Hours and minutes are not exact binary fractions of a day; fromLinear's rounding to
            // the second absorbs the error.
            result = fromLinear(linear + static_cast<double>(n) / 24.0);
            break;
        case Interval::Minute:
            result = fromLinear(linear + static_cast<double>(n) / 1440.0);
            break;
        case Interval::Second:
            result = fromLinear(linear + static_cast<double>(n) / 86400.0);
            break;
    }
    // The sum is range-checked last, so adding past 9999 or before year 100 is rejected here.
    return checkedDate(result, "DateAdd");
}

// DateDiff counts the boundaries crossed between the two dates (12/31 to 1/1 is one year).
Value dateDiff(Arguments args) {
    Interval interval = intervalArgument(args[0], "DateDiff");
    int first = firstDayOfWeekArgument(args, 3, "DateDiff");
    // The call only validates the first-week option; its value is discarded.
    firstWeekArgument(args, 4, "DateDiff");  // checked; week boundaries do not depend on it
    if (args[1].isNull() || args[2].isNull()) return Value::null();
    double a = dateArgument(args[1], "DateDiff");
    double b = dateArgument(args[2], "DateDiff");
    DateParts pa = splitDate(a);
    DateParts pb = splitDate(b);
    // Seconds are counted on the linear scale, so a time before day 0 is ordered correctly against
    // one after it.
    auto seconds = [](double days) { return std::llround(toLinear(days) * 86400.0); };
    // Floor division gives the day containing each instant; for linear -0.75 that is day -1.
    long long dayA = floorDiv(seconds(a), 86400);
    long long dayB = floorDiv(seconds(b), 86400);
    long long diff = 0;
    switch (interval) {
        case Interval::Year:
            // Only the calendar years are compared, so 12/31/2023 to 1/1/2024 is 1 even though a
            // day apart.
            diff = pb.year - pa.year;
            break;
        case Interval::Quarter:
            diff = (pb.year * 4 + (pb.month - 1) / 3) - (pa.year * 4 + (pa.month - 1) / 3);
            break;
        case Interval::Month:
            diff = (pb.year * 12 + pb.month) - (pa.year * 12 + pa.month);
            break;
        case Interval::DayOfYear:
        case Interval::Day:
            diff = dayB - dayA;
            break;
        case Interval::Weekday:
            // Weekday counts whole seven-day spans, truncating toward zero: 13 days gives 1 and
            // -13 gives -1.
            diff = (dayB - dayA) / 7;
            break;
        case Interval::Week:
            // Each day is moved back by its dayInWeek offset, and the distance between those week
            // starts in sevens is the number of week boundaries crossed.
            diff = ((dayB - dayInWeek(dayB, first)) - (dayA - dayInWeek(dayA, first))) / 7;
            break;
        case Interval::Hour:
            // Floor division counts hour boundaries: 0:59 to 1:00 is 1.
            diff = floorDiv(seconds(b), 3600) - floorDiv(seconds(a), 3600);
            break;
        case Interval::Minute:
            diff = floorDiv(seconds(b), 60) - floorDiv(seconds(a), 60);
            break;
        case Interval::Second:
            diff = seconds(b) - seconds(a);
            break;
    }
    // The result must fit a 32-bit Long; second differences across the full date range can exceed
    // it.
    if (diff > 2147483647LL || diff < -2147483648LL) numericOverflow();
    return Value::longValue(static_cast<int32_t>(diff));
}

// The two numbers after each name are the fewest and most arguments, matching the highest index
// each handler reads.
constexpr FunctionSpec kDateFunctions[] = {
    {"Date", 0, 0, today, ResultRule::Fixed, JetType::Date, false},
    {"DateAdd", 3, 3, dateAdd, ResultRule::Fixed, JetType::Date},
    {"DateDiff", 3, 5, dateDiff, ResultRule::Fixed, JetType::Long},
    {"DatePart", 2, 4, datePart, ResultRule::Fixed, JetType::Integer},
    {"DateSerial", 3, 3, dateSerial, ResultRule::Fixed, JetType::Date},
    {"DateValue", 1, 1, dateValue, ResultRule::Fixed, JetType::Date},
    {"Day", 1, 1, datePartFunction<dayOf>, ResultRule::Fixed, JetType::Integer},
    {"Hour", 1, 1, datePartFunction<hourOf>, ResultRule::Fixed, JetType::Integer},
    {"Minute", 1, 1, datePartFunction<minuteOf>, ResultRule::Fixed, JetType::Integer},
    {"Month", 1, 1, datePartFunction<monthOf>, ResultRule::Fixed, JetType::Integer},
    {"Now", 0, 0, now, ResultRule::Fixed, JetType::Date, false},
    {"Second", 1, 1, datePartFunction<secondOf>, ResultRule::Fixed, JetType::Integer},
    {"Time", 0, 0, timeNow, ResultRule::Fixed, JetType::Date, false},
    {"TimeSerial", 3, 3, timeSerial, ResultRule::Fixed, JetType::Date},
    {"TimeValue", 1, 1, timeValue, ResultRule::Fixed, JetType::Date},
    {"Weekday", 1, 2, weekday, ResultRule::Fixed, JetType::Integer},
    {"Year", 1, 1, datePartFunction<yearOf>, ResultRule::Fixed, JetType::Integer},
};

}  // namespace

// The table is exposed as a read-only span.
std::span<const FunctionSpec> dateFunctions() { return kDateFunctions; }

}  // namespace tavrix::engine::sql

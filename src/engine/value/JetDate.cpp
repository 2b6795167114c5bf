/*
 * Converts between Jet day numbers and proleptic Gregorian dates. daysFromCivil and civilFromDays
 * count days from 1970-01-01, and kEpoch shifts that count so that 1899-12-30 is day 0. splitDate
 * turns a day value with a fraction into calendar parts and a time rounded to the second.
 * dayInWeek, weekOfYear and currentDate are built on dayNumberOf.
 */
#include "engine/value/JetDate.h"

#include <cmath>
#include <ctime>

namespace tavrix::engine {

namespace {

// Days from 1970-01-01 to a proleptic Gregorian date and back (H. Hinnant's algorithms).
long long daysFromCivil(long long y, unsigned m, unsigned d) {
    // Treats January and February as the end of the previous year, so that the leap day is the
    // last day of its year.
    y -= m <= 2;
    // Floor division into 400-year eras, so negative years land in the right era.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Counts the day of the year from March 1. For example, March gives (0 + 2) / 5 = 0 before the
    // day is added, and April gives (153 + 2) / 5 = 31.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void civilFromDays(long long z, DateParts& parts) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    parts.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    parts.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    parts.year = static_cast<long long>(yoe) + era * 400 + (parts.month <= 2);
}

// 1899-12-30 lies 25569 days before 1970-01-01, so kEpoch is -25569 and dayNumberOf(1899, 12, 30)
// returns 0.
const long long kEpoch = daysFromCivil(1899, 12, 30);

}  // namespace

long long dayNumberOf(long long year, int month, int day) {
    return daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kEpoch;
}

double withTimeOfDay(long long dayNumber, double fraction) {
    double days = static_cast<double>(dayNumber);
    // Before day 0 the fraction is subtracted so it still counts forward from midnight: day -1
    // with a fraction of 0.25 gives -1.25, which is 12/29/1899 6 AM.
    return dayNumber < 0 ? days - fraction : days + fraction;
}

DateParts splitDate(double days) {
    double whole = std::trunc(days);
    // The whole day is truncated toward zero and the fraction is taken by magnitude. For -1.25
    // this gives day -1 with 21600 seconds, which is 6 AM.
    long long seconds = std::llround(std::abs(days - whole) * 86400.0);
    long long dayNumber = static_cast<long long>(whole);
    // Rounding can reach a full day. For example, 0.999995 * 86400 = 86399.57 rounds to 86400,
    // which becomes midnight of day 1. Negative values carry one day further negative.
    if (seconds >= 86400) {
        seconds -= 86400;
        dayNumber += days < 0 ? -1 : 1;
    }
    DateParts parts;
    civilFromDays(dayNumber + kEpoch, parts);
    parts.hour = static_cast<int>(seconds / 3600);
    parts.minute = static_cast<int>(seconds / 60 % 60);
    parts.second = static_cast<int>(seconds % 60);
    return parts;
}

int dayInWeek(long long dayNumber, int firstDayOfWeek) {
    // Day 0 (12/30/1899) was a Saturday: Sunday-based index 6.
    long long sundayBased = ((dayNumber + 6) % 7 + 7) % 7;
    // Moves the index so firstDayOfWeek gives 0. With firstDayOfWeek 2 (Monday), a Saturday gives
    // (6 - 1 + 7) % 7 = 5.
    return static_cast<int>((sundayBased - (firstDayOfWeek - 1) + 7) % 7);
}

namespace {

// offset is how far January 1 lies past the start of its week. Under rule 2, an offset above 3
// leaves that week fewer than four days of the new year, so week 1 starts a week later. Under rule
// 3, week 1 starts on January 1 only when the offset is 0.
long long firstWeekStart(long long year, int firstDayOfWeek, int firstWeek) {
    long long january1 = dayNumberOf(year, 1, 1);
    int offset = dayInWeek(january1, firstDayOfWeek);
    long long weekStart = january1 - offset;
    if (firstWeek == 2 && offset > 3) weekStart += 7;
    if (firstWeek == 3 && offset > 0) weekStart += 7;
    return weekStart;
}

}  // namespace

int weekOfYear(double days, int firstDayOfWeek, int firstWeek) {
    auto day = static_cast<long long>(std::trunc(days));
    long long year = splitDate(days).year;
    long long start = firstWeekStart(year, firstDayOfWeek, firstWeek);
    // Days before this year's week 1 belong to the last week of the previous year.
    if (day < start) start = firstWeekStart(year - 1, firstDayOfWeek, firstWeek);
    // When week 1 is not simply the week of January 1, the last days of December may already
    // be in the next year's week 1; by the January 1 rule they stay in this year (week 53 or
    // even 54).
    if (firstWeek != 1 && day >= firstWeekStart(year + 1, firstDayOfWeek, firstWeek)) return 1;
    return static_cast<int>((day - start) / 7 + 1);
}

double currentDate() {
    // Milliseconds are kept, so two changes within one second still come in order.
    timespec now{};
    // CLOCK_REALTIME and localtime_r are POSIX calls; the date is taken in the local time zone.
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    long long day = dayNumberOf(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    double seconds =
        local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec + (now.tv_nsec / 1000000) / 1000.0;
    return withTimeOfDay(day, seconds / 86400.0);
}

}  // namespace tavrix::engine

#pragma once
// Calendar arithmetic on Jet dates: days since 1899-12-30, the fraction the time of day
// (before day 0 the fraction still counts forward from midnight, so -1.25 is 12/29/1899 6 AM).

namespace tavrix::engine {

struct DateParts {
    long long year = 1899;
    int month = 12;  // 1-12
    int day = 30;    // 1-31
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// The day number of a calendar date (proleptic Gregorian); month 1-12, day 1-31 unchecked.
long long dayNumberOf(long long year, int month, int day);

// Adds a time of day (0 <= fraction < 1) to a day number, counting forward before day 0 too.
double withTimeOfDay(long long dayNumber, double fraction);

// Splits a date into its calendar parts, the time rounded to the second (23:59:59.6 rounds
// up to the next midnight).
DateParts splitDate(double days);

// The place of a day in its week: 0 on the first day of the week, by firstDayOfWeek
// (1 Sunday ... 7 Saturday).
int dayInWeek(long long dayNumber, int firstDayOfWeek);

// The week of the year a date falls in, week 1 being the week holding January 1
// (firstWeek 1), the first week with four days or more of the new year (2), or the first
// full week (3). Days before week 1 count in the previous year's last week; by rules 2 and 3,
// days of December in the next year's week 1 are week 1.
int weekOfYear(double days, int firstDayOfWeek, int firstWeek);

// The current local date and time.
double currentDate();

}  // namespace tavrix::engine

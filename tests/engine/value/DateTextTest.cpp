/*
 * Checks parseDateText and formatGeneralDate, which turn date and time text into a day count and
 * back, with the time of day as the fraction. A table of readable texts and their day numbers
 * drives the parser, and a list of texts must all be refused. The last test feeds formatted values
 * back into the parser, so the two functions must agree to within 1e-9.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include "engine/value/DateText.h"

namespace tavrix::engine {
namespace {

// One parser input and the day number it must give; the fraction is the time of day, so 13:45 is
// 13.75 / 24, about 0.573.
struct DateCase {
    const char* text;
    double days;
};

// Day numbers checked against the calendar: 1/1/1900 is day 2, 7/25/2018 is day 43306.
const DateCase kReadable[] = {
    {"12/30/1899", 0},
    {"1/1/1900", 2},
    {"7/25/2018", 43306},
    {"07/25/2018", 43306},
    {"2018-07-25", 43306},
    {"2018/7/25", 43306},
    {"25/07/2018", 43306},  // impossible month: read day first
    {"7/25/18", 43306},
    {"1/1/29", 47119},  // 00-29 are the 2000s
    {"1/1/30", 10959},  // 30-99 are the 1900s
    {"Jan 5, 1995", 34704},
    {"5 January 1995", 34704},
    {"5-Jan-1995", 34704},
    {"january 5 1995", 34704},
    {"1995 Jan 5", 34704},
    {"Sept 1, 2000", 36770},
    {"2/29/2000", 36585},
    {"13:45", 13.75 / 24},
    {"1:45 PM", 13.75 / 24},
    {"1:45:30 pm", (13.75 * 3600 + 30) / 86400},
    {"12:00 AM", 0},
    {"12:30 PM", 12.5 / 24},
    {"6 PM", 0.75},
    {"  1/5/1995 13:45 ", 34704 + 13.75 / 24},
    {"1/5/1995 1:45:00 PM", 34704 + 13.75 / 24},
    {"12/29/1899 6:00", -1.25},  // before day 0 the time still counts forward
    {"1/1/100", -657434},
    {"12/31/9999", 2958465},
};

TEST(DateText, ReadsEveryLiteralForm) {
    for (const auto& c : kReadable) {
        auto days = parseDateText(c.text);
        ASSERT_TRUE(days.has_value()) << c.text;
        EXPECT_NEAR(*days, c.days, 1e-9) << c.text;
    }
}

// The expected value spells out the local clock's year, so a text without a year must equal the
// same date in this year; tm_year counts from 1900.
TEST(DateText, ReadsMonthAndDayInTheCurrentYear) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    auto withYear = parseDateText("3/4/" + std::to_string(local.tm_year + 1900));
    ASSERT_TRUE(withYear);
    EXPECT_EQ(parseDateText("3/4"), withYear);
    EXPECT_EQ(parseDateText("Mar 4"), withYear);
}

TEST(DateText, RefusesWhatIsNotADate) {
    const char* bad[] = {"",          "abc",        "2/30/2018",   "13/13/2018",
                         "25:00",     "1:61",       "13:00 PM",    "1/2/3/4",
                         "Jan Feb 5", "1/5/1995 x", "99999/1/1",   "1/1/10000",
                         "1.5e3",     "1:2:3:4",    "Foo 5, 1995", "#1/1/2000#"};
    for (const char* text : bad) EXPECT_FALSE(parseDateText(text).has_value()) << text;
}

// A whole day number prints the date alone and day 0 prints the time alone, as 0 and 0.5 show;
// -1.25 is day -1 plus a quarter day, which prints as 6:00:00 AM on 12/29/1899.
TEST(DateText, FormatsTheGeneralDate) {
    const std::pair<double, const char*> cases[] = {
        {0, "12:00:00 AM"},
        {34704, "1/5/1995"},
        {34704 + 13.75 / 24, "1/5/1995 1:45:00 PM"},
        {0.5, "12:00:00 PM"},
        {13.75 / 24 + 1.0 / 86400, "1:45:01 PM"},
        {-1.25, "12/29/1899 6:00:00 AM"},
        {2958465, "12/31/9999"},
        {-657434, "1/1/100"},
        {43306 + 0.9999999999, "7/26/2018"},  // rounds to the next midnight
    };
    for (const auto& [days, text] : cases) EXPECT_EQ(formatGeneralDate(days), text) << days;
}

TEST(DateText, FormattedDatesReadBack) {
    // 0.0 formats as a bare time and 1.0 as a bare date, so both forms are read back; 37230
    // seconds is 10:20:30 AM.
    for (double days : {0.0, 1.0, 34704.5, -1.25, 43306 + 37230.0 / 86400, 2958465.0}) {
        auto back = parseDateText(formatGeneralDate(days));
        ASSERT_TRUE(back) << days;
        EXPECT_NEAR(*back, days, 1e-9);
    }
}

}  // namespace
}  // namespace tavrix::engine

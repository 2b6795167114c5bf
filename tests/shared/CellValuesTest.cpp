// The windows' texts of dates and numbers follow the locale; the engine's own texts stand for
// the C locale and US English.

#include <gtest/gtest.h>

#include <QLocale>

#include "engine/value/JetDate.h"
#include "shared/CellValues.h"

namespace tavrix::testing {
namespace {

using engine::Value;

// Sets the locale the windows follow for one test.
class CellValuesTest : public ::testing::Test {
  protected:
    // Puts back the default locale captured when the fixture was built, so one test's locale never
    // reaches the next.
    void TearDown() override { QLocale::setDefault(saved_); }
    static void useLocale(const QLocale& locale) { QLocale::setDefault(locale); }

  private:
    // Default-constructed, so it holds the default locale as it stood before the test called
    // useLocale.
    const QLocale saved_;
};

// Builds a date from a day number plus the time as a fraction of a day: 10:30 gives 630 / 1440 =
// 0.4375.
Value DateValue(long long year, int month, int day, int hour, int minute) {
    return Value::date({engine::withTimeOfDay(engine::dayNumberOf(year, month, day),
                                              (hour * 60 + minute) / 1440.0)});
}

struct TextCase {
    Value value;
    const char* text;
};

TEST_F(CellValuesTest, GermanDatesAndNumbersUseTheGermanForms) {
    useLocale(QLocale(QLocale::German, QLocale::Germany));
    // A value at midnight reads as the date alone and one on 30 December 1899 as the time alone;
    // currency 32500 reads as 3,25, so its units are ten-thousandths.
    const TextCase cases[] = {
        {DateValue(1997, 3, 15, 10, 30), "15.03.1997 10:30:00"},
        {DateValue(1997, 3, 15, 0, 0), "15.03.1997"},
        {DateValue(1899, 12, 30, 22, 5), "22:05:00"},
        {DateValue(1899, 12, 30, 0, 0), "00:00:00"},
        {DateValue(1850, 1, 2, 6, 0), "02.01.1850 06:00:00"},
        {Value::doubleValue(0.25), "0,25"},
        {Value::doubleValue(-1234567.5), "-1234567,5"},
        {Value::doubleValue(1.5e-7), "1,5E-07"},
        {Value::single(1e20f), "1E+20"},
        {Value::currency({32500}), "3,25"},
        {Value::longValue(1234567), "1234567"},
        {Value::text("1.5"), "1.5"},
        {Value::boolean(true), "True"},
    };
    // Streams the expected text so a failing case names itself.
    for (const auto& [value, text] : cases) EXPECT_EQ(shared::ValueText(value), text) << text;
    // Adding 0.75 of a day to the day number gives 18:00.
    EXPECT_EQ(shared::GeneralDateText({engine::dayNumberOf(2001, 12, 24) + 0.75}),
              "24.12.2001 18:00:00");
}

TEST_F(CellValuesTest, TheCLocaleAndUsEnglishKeepTheEnginesTexts) {
    // Both locales must give the same texts, so one table serves both.
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates)}) {
        useLocale(locale);
        const TextCase cases[] = {
            {DateValue(1997, 3, 15, 10, 30), "3/15/1997 10:30:00 AM"},
            {DateValue(1997, 3, 15, 0, 0), "3/15/1997"},
            {DateValue(1899, 12, 30, 22, 5), "10:05:00 PM"},
            {Value::doubleValue(0.25), "0.25"},
            {Value::currency({32500}), "3.25"},
        };
        // Labels each failure with the locale's name, since the same cases run twice.
        for (const auto& [value, text] : cases)
            EXPECT_EQ(shared::ValueText(value), text) << locale.name().toStdString();
    }
}

}  // namespace
}  // namespace tavrix::testing

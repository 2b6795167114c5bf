/*
 * Checks how a Value is shown as text, how it converts between the Jet column types, and how
 * floating numbers are cut to significant digits. Currency counts ten-thousandths, so 12345 units
 * print as 1.2345. Single keeps seven significant digits and Double fifteen, and both switch to an
 * E form with a two-digit exponent when the digits do not fit. Conversions round halves to even. A
 * failed conversion throws EngineError 3421 for a value that cannot be read as the type and 3349
 * for one outside its range.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/base/EngineError.h"
#include "engine/value/NumberText.h"
#include "engine/value/Value.h"

namespace tavrix::engine {
namespace {

// Builds a Currency from its raw count of ten-thousandths, so money(10000) is 1.
Value money(int64_t units) { return Value::currency(Currency{units}); }

TEST(ValueToText, ShowsValuesAsTheResultsGridDoes) {
    // 12345678 has eight digits, one more than Single keeps, so it prints rounded as 1.234568E+07;
    // 0.1 + 0.2 prints 0.3 because its binary error lies past the fifteenth digit.
    const std::pair<Value, const char*> cases[] = {
        {Value::null(), ""},
        {Value::text(""), ""},
        {Value::boolean(true), "True"},
        {Value::boolean(false), "False"},
        {Value::byte(255), "255"},
        {Value::integer(-32768), "-32768"},
        {Value::longValue(2147483647), "2147483647"},
        {money(12345), "1.2345"},
        {money(10000), "1"},
        {money(15000), "1.5"},
        {money(-5000), "-0.5"},
        {money(std::numeric_limits<int64_t>::min()), "-922337203685477.5808"},
        {Value::single(0.1f), "0.1"},
        {Value::single(1.0f / 3), "0.3333333"},
        {Value::single(12345678.0f), "1.234568E+07"},
        {Value::doubleValue(0.1), "0.1"},
        {Value::doubleValue(1.0 / 3), "0.333333333333333"},
        {Value::doubleValue(2.5), "2.5"},
        {Value::doubleValue(-1234.5), "-1234.5"},
        {Value::doubleValue(100), "100"},
        {Value::doubleValue(1e20), "1E+20"},
        {Value::doubleValue(1.5e-7), "1.5E-07"},
        {Value::doubleValue(0.0001), "0.0001"},
        {Value::doubleValue(123456789012345.0), "123456789012345"},
        {Value::doubleValue(0.1 + 0.2), "0.3"},
        {Value::date(Date{34704.5}), "1/5/1995 12:00:00 PM"},
        {Value::memo("long text"), "long text"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(valueToText(value), text) << text;
}

// One convertValue call: the source value, the target type and the exact Value the result must
// equal.
struct ConversionCase {
    Value from;
    JetType to;
    Value expected;
};

TEST(ConvertValue, ConvertsByJetRules) {
    // True becomes -1 as a Long, and any nonzero number text reads as true. 12.34565 is 123456.5
    // units and rounds to the even 123456, while 12.34575 is 123457.5 and rounds up to 123458. A
    // date text converts to Date, but the list further down refuses it as a Double.
    const ConversionCase cases[] = {
        {Value::text("42"), JetType::Long, Value::longValue(42)},
        {Value::text(" -7 "), JetType::Integer, Value::integer(-7)},
        {Value::text("2.5"), JetType::Integer, Value::integer(2)},  // half to even
        {Value::text("3.5"), JetType::Integer, Value::integer(4)},
        {Value::text("&H1F"), JetType::Long, Value::longValue(31)},
        {Value::text("1.5E+3"), JetType::Double, Value::doubleValue(1500)},
        {Value::text("0.1"), JetType::Single, Value::single(0.1f)},
        {Value::text("True"), JetType::Boolean, Value::boolean(true)},
        {Value::text("false"), JetType::Boolean, Value::boolean(false)},
        {Value::text("0"), JetType::Boolean, Value::boolean(false)},
        {Value::text("-3"), JetType::Boolean, Value::boolean(true)},
        {Value::text("12.34565"), JetType::Currency, money(123456)},  // half to even
        {Value::text("12.34575"), JetType::Currency, money(123458)},
        {Value::text("922337203685477.5807"), JetType::Currency,
         money(std::numeric_limits<int64_t>::max())},
        {Value::text("1/5/1995"), JetType::Date, Value::date(Date{34704})},
        {Value::text("34704"), JetType::Date, Value::date(Date{34704})},
        {Value::text("{0a1b2c3d-0000-1111-2222-333344445555}"), JetType::Guid,
         Value::guid("{0A1B2C3D-0000-1111-2222-333344445555}")},
        {Value::integer(7), JetType::Text, Value::text("7")},
        {Value::boolean(true), JetType::Text, Value::text("True")},
        {Value::boolean(true), JetType::Long, Value::longValue(-1)},
        {Value::single(2.5f), JetType::Long, Value::longValue(2)},
        {Value::doubleValue(1.23456789), JetType::Currency, money(12346)},
        {money(25000), JetType::Integer, Value::integer(2)},
        {Value::longValue(3), JetType::Currency, money(30000)},
        {Value::date(Date{1.5}), JetType::Double, Value::doubleValue(1.5)},
        {Value::doubleValue(0.1), JetType::Memo, Value::memo("0.1")},
        {Value::null(), JetType::Long, Value::null()},
        {Value::text(""), JetType::Text, Value::text("")},
    };
    for (const auto& c : cases) {
        Value converted = convertValue(c.from, c.to);
        EXPECT_EQ(converted, c.expected) << valueToText(c.from) << " -> " << static_cast<int>(c.to);
    }
}

TEST(ConvertValue, RefusesWhatCannotConvert) {
    const std::pair<Value, JetType> mismatches[] = {
        {Value::text("abc"), JetType::Long},        {Value::text(""), JetType::Integer},
        {Value::text("1O"), JetType::Double},       {Value::text("yes"), JetType::Boolean},
        {Value::text("2/30/2018"), JetType::Date},  {Value::text("12.3.4"), JetType::Currency},
        {Value::text("1/5/1995"), JetType::Double}, {Value::text("not-a-guid"), JetType::Guid},
        {Value::text("inf"), JetType::Double},      {Value::text("nan"), JetType::Single},
        {Value::binary({1, 2}), JetType::Long},
    };
    for (const auto& [value, type] : mismatches) {
        // A conversion that returns instead of throwing is recorded as a failure; an exception of
        // a type other than EngineError escapes and fails the test.
        try {
            convertValue(value, type);
            ADD_FAILURE() << "converted " << valueToText(value);
        } catch (const EngineError& e) {
            EXPECT_EQ(e.number(), 3421) << valueToText(value);
        }
    }
    // True is -1, below Byte's range of 0 to 255, and 3e6 days is past 2958465, the last day the
    // date tests accept (12/31/9999).
    const std::pair<Value, JetType> overflows[] = {
        {Value::text("256"), JetType::Byte},
        {Value::text("-1"), JetType::Byte},
        {Value::text("32768"), JetType::Integer},
        {Value::doubleValue(3e9), JetType::Long},
        {Value::boolean(true), JetType::Byte},
        {Value::text("1E+39"), JetType::Single},
        {Value::text("922337203685477.5808"), JetType::Currency},
        {Value::doubleValue(1e300), JetType::Currency},
        {Value::doubleValue(3e6), JetType::Date},
    };
    for (const auto& [value, type] : overflows) {
        try {
            convertValue(value, type);
            ADD_FAILURE() << "converted " << valueToText(value);
        } catch (const EngineError& e) {
            EXPECT_EQ(e.number(), 3349) << valueToText(value);
        }
    }
}

TEST(NumberText, FormatsSignificantDigits) {
    // 99999.5 rounded to five digits is 100000, which needs six digits, so it falls to the E form;
    // negative zero prints without a sign.
    EXPECT_EQ(formatFloatingNumber(123.456, 4), "123.5");
    EXPECT_EQ(formatFloatingNumber(99999.5, 5), "1E+05");
    EXPECT_EQ(formatFloatingNumber(-0.0, 15), "0");
    EXPECT_EQ(formatFloatingNumber(1e-5, 15), "1E-05");
}

}  // namespace
}  // namespace tavrix::engine

// Every way a Double becomes Currency gives the Double's exact binary value rounded to four
// decimals, half to even only on an exact tie; Currency sums, products by whole numbers and
// averages stay exact. The expected values come from each Double's exact decimal expansion,
// which the C library prints in full, so they owe nothing to the engine's own arithmetic.

#include <cmath>
#include <cstdio>
#include <random>

#include "EngineTestSupport.h"

namespace tavrix::engine::testing {
namespace {

// The Double's exact decimal expansion rounded to ten-thousandths, half to even.
int64_t exactUnits(double number) {
    char digits[1500];  // a Double has at most 1074 decimals and 309 whole digits
    std::snprintf(digits, sizeof digits, "%.1100f", std::fabs(number));
    std::string text = digits;
    size_t point = text.find('.');
    __int128 units = 0;
    for (char c : text.substr(0, point + 5))
        if (c != '.') units = units * 10 + (c - '0');
    std::string rest = text.substr(point + 5);
    bool aboveHalf =
        rest[0] > '5' || (rest[0] == '5' && rest.find_first_not_of('0', 1) != std::string::npos);
    bool tie = rest[0] == '5' && !aboveHalf;
    if (aboveHalf || (tie && (units & 1))) ++units;
    return static_cast<int64_t>(number < 0 ? -units : units);
}

int64_t halfEvenQuotient(__int128 numerator, int64_t denominator) {
    __int128 magnitude = numerator < 0 ? -numerator : numerator;
    __int128 quotient = magnitude / denominator;
    __int128 twice = 2 * (magnitude % denominator);
    if (twice > denominator || (twice == denominator && (quotient & 1))) ++quotient;
    return static_cast<int64_t>(numerator < 0 ? -quotient : quotient);
}

// Doubles of every kind that matters: plain random ones over many magnitudes, exact ties
// (an odd number of 32nds is a tie at the fourth decimal), and the Doubles nearest to
// decimal ties such as 2.98125, which lie just above or just below them.
std::vector<double> sampleDoubles() {
    std::mt19937_64 random(20240611);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> magnitude(-6, 6);
    std::uniform_int_distribution<int64_t> whole(-5000000, 5000000);
    std::vector<double> samples = {13.25 * 30 * 0.75 / 100, 2.98125, 0.03125, -0.09375, 5e-5, 0.0};
    for (int i = 0; i < 200; ++i)
        samples.push_back(unit(random) * std::pow(10.0, magnitude(random)));
    for (int i = 0; i < 100; ++i) {
        double tie = static_cast<double>(whole(random)) + (2 * (i % 16) + 1) / 32.0;
        samples.push_back(tie);
    }
    for (int i = 0; i < 100; ++i) {
        double decimalTie = (static_cast<double>(whole(random)) * 10 + 5) / 100000.0;
        samples.push_back(decimalTie);
        samples.push_back(std::nextafter(decimalTie, 1e300));
        samples.push_back(std::nextafter(decimalTie, -1e300));
    }
    return samples;
}

class CurrencyConversionTest : public EngineTest {
  protected:
    // Column `column` of every row of `sql` in ten-thousandths, the rows ordered by id.
    std::vector<int64_t> unitsOf(const std::string& sql) {
        std::vector<int64_t> units;
        auto recordset = db->OpenRecordset(sql);
        for (; !recordset->Eof(); recordset->MoveNext()) {
            const Value& value = recordset->Fields().Item(0).Value();
            EXPECT_EQ(value.type(), JetType::Currency) << sql;
            units.push_back(value.type() == JetType::Currency ? value.asInt64() : 0);
        }
        return units;
    }
};

TEST_F(CurrencyConversionTest, EveryPathRoundsTheExactBinaryValue) {
    const std::vector<double> samples = sampleDoubles();
    db->Execute("CREATE TABLE t (id LONG, d DOUBLE, n LONG, c CURRENCY, p CURRENCY)");
    // d and n as they are; c from the Double by INSERT, p through a Currency parameter.
    auto insert =
        db->CreateQueryDef("",
                           "PARAMETERS pId Long, pD Double, pC Currency; "
                           "INSERT INTO t (id, d, n, c, p) VALUES (pId, pD, pId, pD, pC)");
    workspace().BeginTrans();  // one commit for all the rows
    for (size_t i = 0; i < samples.size(); ++i) {
        insert->Parameters().Item("pId").SetValue(Value::longValue(static_cast<int32_t>(i)));
        insert->Parameters().Item("pD").SetValue(Value::doubleValue(samples[i]));
        insert->Parameters().Item("pC").SetValue(Value::doubleValue(samples[i]));
        insert->Execute();
    }
    workspace().CommitTrans();

    std::vector<int64_t> expected, product, byWhole;
    __int128 sum = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        int64_t units = exactUnits(samples[i]);
        expected.push_back(units);
        // Currency times Double is a Double, worked out from the Currency's Double.
        product.push_back(exactUnits(static_cast<double>(units) / 10000.0 * samples[i]));
        byWhole.push_back(units * static_cast<int64_t>(i));
        sum += units;
    }
    EXPECT_EQ(unitsOf("SELECT CCur(d) FROM t ORDER BY id"), expected);
    EXPECT_EQ(unitsOf("SELECT c FROM t ORDER BY id"), expected);
    EXPECT_EQ(unitsOf("SELECT p FROM t ORDER BY id"), expected);
    EXPECT_EQ(unitsOf("SELECT CCur(c * d) FROM t ORDER BY id"), product);
    EXPECT_EQ(unitsOf("SELECT c * n FROM t ORDER BY id"), byWhole);
    const auto count = static_cast<int64_t>(samples.size());
    EXPECT_EQ(unitsOf("SELECT Sum(c) FROM t"), std::vector<int64_t>{static_cast<int64_t>(sum)});
    EXPECT_EQ(unitsOf("SELECT Avg(c) FROM t"), std::vector<int64_t>{halfEvenQuotient(sum, count)});
    EXPECT_EQ(unitsOf("SELECT Sum(c) - Sum(p) FROM t"), std::vector<int64_t>{0});
}

}  // namespace
}  // namespace tavrix::engine::testing

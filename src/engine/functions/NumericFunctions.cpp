// The numeric functions: Abs, Atn, Cos, Exp, Fix, Int, Log, Rnd, Sgn, Sin, Sqr, Tan, Hex, Oct.
// Null gives Null. Abs, Fix and Int keep their argument's type (a text reads as a Double).
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/functions/FunctionArguments.h"

namespace tavrix::engine::sql {

namespace {

// Applies f to a number, keeping the argument's numeric type; a Currency is worked on in
// ten-thousandths by onUnits, exactly.
template <typename F, typename G>
Value keepingType(const Value& v, std::string_view function, F f, G onUnits) {
    switch (v.type()) {
        case JetType::Empty:
            return Value::null();
        case JetType::Boolean:
        case JetType::Integer: {
            double r = f(static_cast<double>(v.asInt64()));
            if (r > 32767) return Value::longValue(static_cast<int32_t>(r));  // Abs(-32768)
            return Value::integer(static_cast<int16_t>(r));
        }
        case JetType::Byte:
            return Value::byte(static_cast<uint8_t>(f(static_cast<double>(v.asInt64()))));
        case JetType::Long: {
            double r = f(static_cast<double>(v.asInt64()));
            if (r > 2147483647.0) return Value::doubleValue(r);
            return Value::longValue(static_cast<int32_t>(r));
        }
        case JetType::Currency:
            return Value::currency(Currency{onUnits(v.asInt64())});
        case JetType::Single:
            return Value::single(static_cast<float>(f(v.asDouble())));
        case JetType::Date:
            return Value::date(Date{f(v.asDouble())});
        default:
            return Value::doubleValue(f(numberArgument(v, function)));
    }
}

constexpr int64_t kUnitsPerCurrency = 10000;

Value absFunction(Arguments args) {
    return keepingType(
        args[0], "Abs", [](double x) { return std::fabs(x); },
        [](int64_t units) { return units < 0 ? -units : units; });
}
Value fixFunction(Arguments args) {
    return keepingType(
        args[0], "Fix", [](double x) { return std::trunc(x); },
        [](int64_t units) { return units - units % kUnitsPerCurrency; });
}
Value intFunction(Arguments args) {
    return keepingType(
        args[0], "Int", [](double x) { return std::floor(x); },
        [](int64_t units) {
            int64_t whole = units / kUnitsPerCurrency;
            if (units % kUnitsPerCurrency < 0) --whole;
            return whole * kUnitsPerCurrency;
        });
}

// A Double function of one number; `valid` says which arguments it takes.
template <double (*F)(double), bool (*Valid)(double)>
Value real(Arguments args, std::string_view function) {
    if (args[0].isNull()) return Value::null();
    double x = numberArgument(args[0], function);
    if (!Valid(x)) invalidArgument(function);
    double r = F(x);
    if (!std::isfinite(r)) numericOverflow();
    return Value::doubleValue(r);
}

bool always(double) { return true; }
bool positive(double x) { return x > 0; }
bool nonNegative(double x) { return x >= 0; }
double atanOf(double x) { return std::atan(x); }
double cosOf(double x) { return std::cos(x); }
double expOf(double x) { return std::exp(x); }
double logOf(double x) { return std::log(x); }
double sinOf(double x) { return std::sin(x); }
double sqrtOf(double x) { return std::sqrt(x); }
double tanOf(double x) { return std::tan(x); }

Value atn(Arguments a) { return real<atanOf, always>(a, "Atn"); }
Value cos(Arguments a) { return real<cosOf, always>(a, "Cos"); }
Value exp(Arguments a) { return real<expOf, always>(a, "Exp"); }
Value log(Arguments a) { return real<logOf, positive>(a, "Log"); }
Value sin(Arguments a) { return real<sinOf, always>(a, "Sin"); }
Value sqr(Arguments a) { return real<sqrtOf, nonNegative>(a, "Sqr"); }
Value tan(Arguments a) { return real<tanOf, always>(a, "Tan"); }

Value sgn(Arguments args) {
    if (args[0].isNull()) return Value::null();
    double x = numberArgument(args[0], "Sgn");
    return Value::integer(static_cast<int16_t>(x > 0 ? 1 : x < 0 ? -1 : 0));
}

// Rnd keeps Jet's own generator, so that a seeded sequence repeats exactly: a 24-bit linear
// congruential generator that starts from 327680 in every session. Rnd() and Rnd(x > 0) step
// it, Rnd(0) gives the last number again, and Rnd(x < 0) restarts it from the bits of x as
// a Single, then steps it, so the same negative seed always gives the same number.
uint32_t stepRnd(uint32_t state) { return (state * 0x43FD43FDu + 0xC39EC3u) & 0xFFFFFFu; }

Value rnd(Arguments args) {
    thread_local uint32_t state = 0x50000;
    double x = given(args, 0) ? numberArgument(args[0], "Rnd") : 1;
    if (x < 0) {
        auto bits = std::bit_cast<uint32_t>(static_cast<float>(x));
        state = stepRnd((bits + (bits >> 24)) & 0xFFFFFFu);
    } else if (x > 0) {
        state = stepRnd(state);
    }
    return Value::single(static_cast<float>(state) / 16777216.0f);
}

// Hex and Oct: a negative Integer shows its 16-bit pattern, a negative Long its 32-bit one.
Value inBase(Arguments args, unsigned base, std::string_view function) {
    if (args[0].isNull()) return Value::null();
    long long n = wholeArgument(args[0], function);
    bool sixteenBit = args[0].type() == JetType::Integer || args[0].type() == JetType::Byte ||
                      args[0].type() == JetType::Boolean;
    unsigned long long pattern =
        static_cast<unsigned long long>(n) & (sixteenBit ? 0xFFFFull : 0xFFFFFFFFull);
    if (n >= 0) pattern = static_cast<unsigned long long>(n);
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out;
    do {
        out.insert(out.begin(), kDigits[pattern % base]);
        pattern /= base;
    } while (pattern != 0);
    return Value::text(std::move(out));
}

Value hex(Arguments args) { return inBase(args, 16, "Hex"); }
Value oct(Arguments args) { return inBase(args, 8, "Oct"); }

constexpr FunctionSpec kNumericFunctions[] = {
    {"Abs", 1, 1, absFunction, ResultRule::NumericOfFirst},
    {"Atn", 1, 1, atn, ResultRule::Fixed, JetType::Double},
    {"Cos", 1, 1, cos, ResultRule::Fixed, JetType::Double},
    {"Exp", 1, 1, exp, ResultRule::Fixed, JetType::Double},
    {"Fix", 1, 1, fixFunction, ResultRule::NumericOfFirst},
    {"Hex", 1, 1, hex, ResultRule::Fixed, JetType::Text},
    {"Int", 1, 1, intFunction, ResultRule::NumericOfFirst},
    {"Log", 1, 1, log, ResultRule::Fixed, JetType::Double},
    {"Oct", 1, 1, oct, ResultRule::Fixed, JetType::Text},
    {"Rnd", 0, 1, rnd, ResultRule::Fixed, JetType::Single, false},
    {"Sgn", 1, 1, sgn, ResultRule::Fixed, JetType::Integer},
    {"Sin", 1, 1, sin, ResultRule::Fixed, JetType::Double},
    {"Sqr", 1, 1, sqr, ResultRule::Fixed, JetType::Double},
    {"Tan", 1, 1, tan, ResultRule::Fixed, JetType::Double},
};

}  // namespace

std::span<const FunctionSpec> numericFunctions() { return kNumericFunctions; }

}  // namespace tavrix::engine::sql

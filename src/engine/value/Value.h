#pragma once
// Value: the engine's variant. It keeps Null apart from empty text and carries
// the Jet type of what it holds.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/base/JetType.h"

namespace tavrix::engine {

// Currency is exact: a 64-bit count of ten-thousandths.
struct Currency {
    int64_t tenThousandths = 0;
    friend bool operator==(Currency, Currency) = default;
};

// A Jet date: days since 1899-12-30, the fraction being the time of day.
struct Date {
    double days = 0;
    friend bool operator==(Date, Date) = default;
};

class Value {
  public:
    Value() = default;  // Null
    static Value null() { return Value(); }
    static Value boolean(bool b) { return Value(JetType::Boolean, int64_t{b ? -1 : 0}); }
    static Value byte(uint8_t v) { return Value(JetType::Byte, int64_t{v}); }
    static Value integer(int16_t v) { return Value(JetType::Integer, int64_t{v}); }
    static Value longValue(int32_t v) { return Value(JetType::Long, int64_t{v}); }
    static Value currency(Currency c) { return Value(JetType::Currency, c.tenThousandths); }
    static Value single(float v) { return Value(JetType::Single, double{v}); }
    static Value doubleValue(double v) { return Value(JetType::Double, v); }
    static Value date(Date d) { return Value(JetType::Date, d.days); }
    static Value text(std::string s) { return Value(JetType::Text, std::move(s)); }
    static Value memo(std::string s) { return Value(JetType::Memo, std::move(s)); }
    static Value guid(std::string s) { return Value(JetType::Guid, std::move(s)); }
    static Value binary(std::vector<uint8_t> b, JetType type = JetType::LongBinary) {
        return Value(type, std::move(b));
    }

    bool isNull() const { return type_ == JetType::Empty; }
    JetType type() const { return type_; }

    // Raw access by storage class; the caller checks type() first.
    // asInt64: Boolean, Byte, Integer, Long, Currency. asDouble: Single, Double, Date.
    // asString: Text, Memo, Guid. asBytes: Binary, LongBinary.
    int64_t asInt64() const { return std::get<int64_t>(data_); }
    double asDouble() const { return std::get<double>(data_); }
    const std::string& asString() const { return std::get<std::string>(data_); }
    const std::vector<uint8_t>& asBytes() const { return std::get<std::vector<uint8_t>>(data_); }

    bool asBool() const { return asInt64() != 0; }
    Currency asCurrency() const { return Currency{asInt64()}; }
    Date asDate() const { return Date{asDouble()}; }

    friend bool operator==(const Value&, const Value&) = default;

  private:
    using Data = std::variant<std::monostate, int64_t, double, std::string, std::vector<uint8_t>>;
    Value(JetType type, Data data) : type_(type), data_(std::move(data)) {}

    JetType type_ = JetType::Empty;
    Data data_;
};

// The one value-to-text conversion used wherever a value is shown (results grid,
// command-line output, parameters dialog). Null gives an empty text; callers that
// show Null differently test isNull() first.
std::string valueToText(const Value& value);

// The type's name as messages show it ("Date", "GUID"); "that type" for a code that is none.
std::string_view jetTypeName(JetType type);

// The numeric meaning of a number or a date (Currency in units, a date as its days); nullopt
// for a value of any other type. Text is left to the caller: conversions and functions read
// it by rules of their own.
std::optional<double> numericMeaning(const Value& value);

// Converts to the given type by Jet's rules: text is parsed (numbers, dates in
// every literal form, "True"/"False"), numbers are range-checked.
// Throws EngineError err::kConversionFailed when the value can't be converted,
// err::kNumericOverflow on overflow. Null converts to Null.
Value convertValue(const Value& value, JetType target);

}  // namespace tavrix::engine

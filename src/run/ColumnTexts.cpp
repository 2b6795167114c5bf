#include "run/ColumnTexts.h"

#include <bit>
#include <cstdint>

#include "catalogue/CellValues.h"

namespace tavrix::run {

namespace {

// Equal in every bit: 0 and -0, alike to ==, are kept apart, so a reused text is always the
// text the value itself would get.
bool SameValue(const engine::Value& a, const engine::Value& b) {
    if (a.type() != b.type()) return false;
    switch (a.type()) {
        case engine::JetType::Single:
        case engine::JetType::Double:
        case engine::JetType::Date:
            return std::bit_cast<uint64_t>(a.asDouble()) == std::bit_cast<uint64_t>(b.asDouble());
        default:
            return a == b;
    }
}

}  // namespace

QString CellText(const engine::Value& value) {
    return value.isNull() ? QStringLiteral("{null}") : catalogue::ValueText(value);
}

const QString& ColumnTexts::text(int col, const engine::Value& value) {
    Above& above = above_[static_cast<std::size_t>(col)];
    if (!above.known || !SameValue(above.value, value)) {
        above.value = value;
        above.text = CellText(value);
        above.known = true;
    }
    return above.text;
}

}  // namespace tavrix::run

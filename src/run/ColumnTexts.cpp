#include "run/ColumnTexts.h"

#include <bit>
#include <cstdint>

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

// Null has a text of its own; every other value the writer's.
void AppendCellText(const shared::ValueTexts& writer, const engine::Value& value, QString& out) {
    if (value.isNull())
        out.append(QStringLiteral("{null}"));
    else
        writer.append(value, out);
}

}  // namespace

QString CellText(const engine::Value& value) {
    QString text;
    AppendCellText(shared::ValueTexts(), value, text);
    return text;
}

void ColumnTexts::add(int col, engine::Value value, ui::CellTexts& cells) {
    Above& above = above_[static_cast<std::size_t>(col)];
    if (above.known && SameValue(above.value, value)) {
        cells.add(above.span);
        return;
    }
    above.span = cells.addWritten([&](QString& out) { AppendCellText(writer_, value, out); });
    above.value = std::move(value);
    above.known = true;
}

}  // namespace tavrix::run

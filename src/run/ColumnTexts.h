#pragma once
// The texts of a result's values, column by column, as the results window shows them: Null as
// "{null}", the rest as catalogue::ValueText writes them. A value equal to the one above it in
// its column takes the text already made, shared rather than made again: result columns often
// run with one value (flags, categories, dates, a joined row's fields), and a shared text costs
// neither the conversion nor memory.

#include <QString>
#include <vector>

#include "engine/value/Value.h"

namespace tavrix::run {

// A field's value as the results grid shows it.
QString CellText(const engine::Value& value);

class ColumnTexts {
  public:
    explicit ColumnTexts(int columns) : above_(static_cast<std::size_t>(columns)) {}

    // The text of value in column col; the value becomes the one above for the next call.
    const QString& text(int col, const engine::Value& value);

  private:
    struct Above {
        bool known = false;
        engine::Value value;
        QString text;
    };
    std::vector<Above> above_;
};

}  // namespace tavrix::run

#pragma once
// The texts of a result's values, column by column, as the results window shows them: Null as
// "{null}", the rest as shared::ValueTexts writes them. A value equal to the one above it in
// its column shares the text already made rather than making it again: result columns often
// run with one value (flags, categories, dates, a joined row's fields), and a shared text costs
// neither the conversion nor memory.

#include <QString>
#include <vector>

#include "engine/value/Value.h"
#include "shared/CellValues.h"
#include "ui/CellTexts.h"

namespace tavrix::run {

// A field's value as the results grid shows it.
QString CellText(const engine::Value& value);

class ColumnTexts {
  public:
    explicit ColumnTexts(int columns) : above_(static_cast<std::size_t>(columns)) {}

    // Adds to cells the cell showing value in column col; the value becomes the one above for
    // the next call.
    void add(int col, engine::Value value, ui::CellTexts& cells);

  private:
    struct Above {
        bool known = false;
        engine::Value value;
        ui::CellTexts::Span span;
    };
    shared::ValueTexts writer_;
    std::vector<Above> above_;
};

}  // namespace tavrix::run

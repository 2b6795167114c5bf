// The results window's texts down a column: a value repeated from the row above reuses its
// text, and every value still gets exactly its own text.

#include <gtest/gtest.h>

#include "run/ColumnTexts.h"

namespace tavrix::testing {
namespace {

using engine::Value;

TEST(ColumnTexts, EveryValueGetsItsOwnTextThroughRunsNullsAndTypeChanges) {
    const std::vector<Value> column = {
        Value::null(),
        Value::null(),
        Value::doubleValue(1.5),
        Value::doubleValue(1.5),
        Value::single(1.5f),
        Value::text("1.5"),
        Value::text("1.5"),
        Value::text(""),
        Value::null(),
        Value::longValue(-1),
        Value::boolean(true),
        Value::doubleValue(0.0),
        Value::doubleValue(-0.0),
        Value::date({36599.5}),
        Value::date({36599.5}),
    };
    run::ColumnTexts texts(2);
    ui::CellTexts cells;
    for (const Value& value : column) {
        texts.add(1, value, cells);
        EXPECT_EQ(cells.text(cells.size() - 1), run::CellText(value));
        // The other column keeps its own value above.
        texts.add(0, Value::longValue(7), cells);
        EXPECT_EQ(cells.text(cells.size() - 1), u"7");
    }
    EXPECT_EQ(run::CellText(Value::null()), "{null}");
}

}  // namespace
}  // namespace tavrix::testing

// Emitting a crosstab (TRANSFORM agg SELECT ... GROUP BY ... PIVOT p [IN (...)]): one
// grouped statement whose row headings and row-level aggregates are the SELECT list, with a
// column per pivot value after them. Each cell is the TRANSFORM expression with every
// aggregate in it limited to the rows of its pivot value (an aggregate FILTER); a cell
// without such rows is Null, whatever the aggregate would make of no rows.
#include "engine/emit/Emitter.h"
#include "engine/parse/TypeNames.h"
#include "engine/value/DateText.h"
#include "engine/value/TextCompare.h"

namespace tavrix::engine::sql {

namespace {

// The heading of an IN list value: as written for numbers, the text itself for texts.
std::string headingOf(const Expr& e) {
    switch (e.kind) {
        case ExprKind::Null:
            return "<>";
        case ExprKind::Date:
            return formatGeneralDate(e.number);
        case ExprKind::True:
            return "True";
        case ExprKind::False:
            return "False";
        default:
            return e.text;
    }
}

std::string headingOf(const Value& value) { return value.isNull() ? "<>" : valueToText(value); }

// Every aggregate but Count is Null over no rows, so a cell that is such an aggregate alone is
// Null where its pivot value has no rows without counting them: the count would cost a
// second test of the pivot value on every row.
bool nullWithoutRows(const Expr& transform) {
    return transform.kind == ExprKind::Call && transform.aggregate &&
           !equalsIgnoreCase(transform.text, "Count");
}

// "(left) IS right", Null-safe, case-insensitive for texts.
std::string isSame(const std::string& left, const std::string& right, bool text) {
    std::string sql = "(";
    sql.append(left).append(") IS ").append(right);
    if (text) sql.append(" COLLATE JETTEXT");
    return sql;
}

}  // namespace

// The condition that picks the rows of pivot column `column`.
std::string Emitter::pivotMatch(const SelectStatement& s, size_t column) {
    const Expr& pivot = *s.pivot;
    if (s.pivotIn.empty()) {
        std::string slot = "?";
        slot += std::to_string(parameterIndex_.size() + 1 + column);
        return isSame(value(pivot), slot, isTextType(pivot.type));
    }
    const Expr& listed = *s.pivotIn[column];
    if (listed.kind == ExprKind::Null) return isSame(value(pivot), "NULL", false);
    // Headings are texts: a listed value matches a pivot value of another kind by its text.
    if (isTextType(pivot.type) != isTextType(listed.type))
        return isSame(textOf(pivot), textOf(listed), true);
    Operands operands = comparable(pivot, listed);
    return isSame(operands.left, operands.right, operands.text);
}

void Emitter::emitCrosstab(const SelectStatement& s, CompiledQuery& out) {
    const SelectCore& c = s.parts[0];
    CoreSwitch scope(core_, &c);
    if (s.pivotIn.empty() && !pivotValues_) {
        // The columns are not known before the data is read: find the pivot values first.
        // Only the few distinct values are sorted: SQLite would sort every row for a
        // DISTINCT with its own ORDER BY.
        std::string sql = "SELECT * FROM (SELECT DISTINCT " + sortKey(*s.pivot);
        if (!c.from.empty()) sql += " FROM " + from(c);
        if (c.where) sql += " WHERE " + condition(*c.where);
        sql += ") ORDER BY 1";
        if (isTextType(s.pivot->type)) sql += " COLLATE JETTEXT";
        out.crosstab =
            CrosstabPlan{sql, s.pivot->type == JetType::Empty ? JetType::Text : s.pivot->type, {}};
        return;
    }
    std::vector<std::string> headings;
    if (pivotValues_)
        for (const Value& v : *pivotValues_) headings.push_back(headingOf(v));
    else
        for (const ExprPtr& listed : s.pivotIn) headings.push_back(headingOf(*listed));

    std::vector<ExtraColumn> cells;
    for (size_t k = 0; k < headings.size(); ++k) {
        std::string match = pivotMatch(s, k);
        aggregateFilter_ = match;
        std::string sql = value(*s.transform);
        aggregateFilter_.clear();
        if (!nullWithoutRows(*s.transform))
            sql = "CASE WHEN count(*) FILTER (WHERE " + match + ") > 0 THEN " + sql + " END";
        cells.push_back(
            ExtraColumn{std::move(sql), unusedColumnName(c, "__pivot" + std::to_string(k + 1))});
    }
    // Rows come sorted by their headings unless the query says otherwise.
    std::string order = orderByClause(c, s.orderBy);
    if (s.orderBy.empty())
        for (size_t i = 0; i < c.groupBy.size(); ++i)
            order += (i ? ", " : " ORDER BY ") + sortKey(*c.groupBy[i]);
    out.statements.push_back(core(c, false, cells) + order);

    for (const SelectItem& item : c.items)
        out.columns.push_back(
            OutputColumn{item.outputName, item.type == JetType::Empty ? JetType::Text : item.type});
    JetType cellType = s.transform->type == JetType::Empty ? JetType::Text : s.transform->type;
    for (std::string& heading : headings)
        out.columns.push_back(OutputColumn{std::move(heading), cellType});
}

}  // namespace tavrix::engine::sql

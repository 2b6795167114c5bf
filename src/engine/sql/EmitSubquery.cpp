// Emitting subqueries used in expressions: Exists, In (subquery), comparisons with Any and
// All, and a subquery used as a value, which may return one record at most.
#include "Emitter.h"
#include "TypeNames.h"

namespace tavrix::engine::sql {

namespace {

const SelectStatement& selectOf(const Expr& e) {
    return std::get<SelectStatement>(e.subquery->body);
}

// The one field of a subquery used as a value (the binder made sure there is one).
const SelectItem& onlyItem(const Expr& e) { return selectOf(e).parts[0].items[0]; }

// An aggregate query without GROUP BY gives one record at most, and so does one without FROM.
bool atMostOneRecord(const SelectStatement& s) {
    if (s.parts.size() != 1) return false;
    const SelectCore& c = s.parts[0];
    return (c.aggregate && c.groupBy.empty()) || c.from.empty();
}

}  // namespace

std::string Emitter::asSubquery(const std::function<std::string()>& emit) {
    outer_.push_back(core_);
    std::string filter;  // a crosstab cell's filter is not the subquery's
    filter.swap(aggregateFilter_);
    std::string sql = "(";  // appended, not "(" + ...: GCC 12 warns wrongly on that form
    sql += emit() + ")";
    filter.swap(aggregateFilter_);
    outer_.pop_back();
    return sql;
}

std::string Emitter::subquerySelect(const Expr& e) {
    return asSubquery([&] { return select(selectOf(e)); });
}

// SQLite would take the first record silently; Jet refuses a second one (3354), so the
// records are counted in a HAVING clause, which keeps the value itself at the top of the
// select list: a value nested in function calls at every level would run out of SQLite's
// parser depth long before Jet's nesting limit. Grouping by a constant puts every record in
// one group, whose bare field is the one record's value; no records, no group: Null. A
// plain query (no TOP, DISTINCT, grouping or union) is counted over its own rows, any other
// over the records it returns; with more than one the statement fails anyway, so counting
// them all costs nothing that matters.
std::string Emitter::scalarSubquery(const Expr& e) {
    const SelectStatement& s = selectOf(e);
    if (atMostOneRecord(s)) return subquerySelect(e);
    const SelectCore& c = s.parts[0];
    const std::string oneRecord = " GROUP BY NULL HAVING jet_one_record(count(*))";
    bool plain = s.parts.size() == 1 && !c.hasTop && c.quantifier == Quantifier::All &&
                 !c.aggregate && !c.having;
    if (plain)
        return asSubquery([&] {
            CoreSwitch scope(core_, &c);
            std::string sql = "SELECT " + value(*c.items[0].expr) + " FROM " + from(c);
            if (c.where) sql += " WHERE " + condition(*c.where);
            return sql += oneRecord;
        });
    std::string field = quoteIdentifier(c.items[0].sqlName);
    return "(SELECT " + field + " FROM " + subquerySelect(e) + oneRecord + ")";
}

// The value compared with a subquery's field, in that field's domain: an undeclared (text)
// parameter converted to its type, Currency and other numbers meeting in one unit, text
// compared with the JETTEXT collation. `right` is the field as the subquery names it.
Emitter::Operands Emitter::againstSubquery(const Expr& left, const SelectItem& item) {
    JetType type = item.type;
    Operands o;
    o.right = quoteIdentifier(item.sqlName);
    if (left.kind == ExprKind::Parameter && isTextType(left.type) && !isTextType(type) &&
        type != JetType::Empty) {
        o.left = "jet_convert(" + value(left) + ", " + std::to_string(static_cast<int>(left.type)) +
                 ", " + std::to_string(static_cast<int>(type)) + ")";
    } else if (isTextType(left.type) && isTextType(type)) {
        o.left = value(left);
        o.text = true;
    } else if (left.type == JetType::Empty || type == JetType::Empty) {
        o.left = value(left);
    } else if (type == JetType::Currency) {
        o.left = inCurrencyUnits(left);
    } else if (left.type == JetType::Currency) {
        o.left = value(left) + " / 10000.0";
    } else {
        o.left = numeric(left);
    }
    return o;
}

std::string Emitter::inSubquery(const Expr& e) {
    Operands o = againstSubquery(*e.args[0], onlyItem(e));
    std::string test =
        "(" + o.left + (o.text ? " COLLATE JETTEXT" : "") + " IN " + subquerySelect(e) + ")";
    return e.negated ? "(NOT " + test + ")" : test;
}

// x op Any (...) is true when one comparison is true, x op All (...) false when one is
// false; otherwise a Null among the records makes the answer Null, and no records at all
// make Any false and All true. x is compared with the subquery's smallest or largest value,
// the one that decides, in one pass over the subquery's records: reading them once per
// question would repeat the subquery's text, and a nested one's, at every level. = Any is
// In, <> All is Not In, <> Any is Not (= All).
std::string Emitter::quantified(const Expr& e) {
    Operands o = againstSubquery(*e.args[0], onlyItem(e));
    std::string x = o.left + (o.text ? " COLLATE JETTEXT" : "");
    std::string sub = subquerySelect(e);
    bool any = e.text == "ANY";
    if (e.op == Op::Eq && any) return "(" + x + " IN " + sub + ")";
    if (e.op == Op::Ne && !any) return "(NOT (" + x + " IN " + sub + "))";
    std::string field = o.right + (o.text ? " COLLATE JETTEXT" : "");
    std::string test;
    if (e.op == Op::Eq || e.op == Op::Ne) {
        test = "(" + x + " = min(" + field + ") AND " + x + " = max(" + field + "))";
        any = false;  // = All; <> Any is its negation
    } else {
        bool greater = e.op == Op::Gt || e.op == Op::Ge;
        std::string extreme = greater == any ? "min(" : "max(";
        test = "(" + x + sqlComparison(e.op) + extreme + field + "))";
    }
    std::string decided = any ? "WHEN " + test + " THEN 1" : "WHEN NOT " + test + " THEN 0";
    std::string sql = "(SELECT CASE WHEN count(*) = 0" + std::string(any ? " THEN 0 " : " THEN 1 ") +
                      decided + " WHEN count(*) > count(" + o.right + ") THEN NULL ELSE " + test +
                      " END FROM " + sub + ")";
    return e.op == Op::Ne ? "(NOT " + sql + ")" : sql;
}

}  // namespace tavrix::engine::sql

// Emitting subqueries used in expressions: Exists, In (subquery), comparisons with Any and
// All, and a subquery used as a value, which may return one record at most.
#include "engine/emit/Emitter.h"
#include "engine/parse/TypeNames.h"

namespace tavrix::engine::sql {

namespace {

const SelectStatement& selectOf(const Expr& e) {
    return std::get<SelectStatement>(e.subquery->body);
}

// The one field of a subquery used as a value (the binder made sure there is one).
const SelectItem& onlyItem(const Expr& e) { return selectOf(e).parts[0].items[0]; }

// One SELECT without TOP, DISTINCTROW, grouping or aggregates: its records are its rows, or
// with DISTINCT their distinct values.
bool isPlain(const SelectStatement& s) {
    const SelectCore& c = s.parts[0];
    return s.parts.size() == 1 && !c.hasTop && c.quantifier != Quantifier::DistinctRow &&
           !c.aggregate && !c.having;
}

// The name a DISTINCT subquery's field takes so its HAVING clause can count its values; '!'
// never appears in a Jet name, so no field of the query can hide it.
constexpr const char* kDistinctField = "\"!value\"";

// What decides a comparison with Any or All, as SQL: count(*), count(field), min, max.
struct RecordSummary {
    std::string records, values, least, greatest;
};

// An aggregate query without GROUP BY gives one record at most, and so does one without FROM.
bool atMostOneRecord(const SelectStatement& s) {
    if (s.parts.size() != 1) return false;
    const SelectCore& c = s.parts[0];
    return (c.aggregate && c.groupBy.empty()) || c.from.empty();
}

// Where the fields of an expression come from, as bits: kOwnFields for its own query's,
// kOuterFields for a query around it. nullopt for an expression that holds a subquery or a
// function call (whose value may differ from one evaluation to the next).
constexpr unsigned kOwnFields = 1, kOuterFields = 2;
std::optional<unsigned> fieldsOf(const Expr& e) {
    if (e.subquery || e.kind == ExprKind::Call) return std::nullopt;
    if (e.kind == ExprKind::AliasRef) return fieldsOf(*e.aliased);
    unsigned fields = 0;
    if (e.kind == ExprKind::Column) fields = e.outerLevel == 0 ? kOwnFields : kOuterFields;
    for (const ExprPtr& arg : e.args) {
        std::optional<unsigned> inner = fieldsOf(*arg);
        if (!inner) return std::nullopt;
        fields |= *inner;
    }
    return fields;
}

void conjuncts(const Expr& e, std::vector<const Expr*>& out) {
    if (e.kind == ExprKind::Binary && e.op == Op::And) {
        conjuncts(*e.args[0], out);
        conjuncts(*e.args[1], out);
    } else {
        out.push_back(&e);
    }
}

// Tables only, joined on conditions of their own fields.
bool onlyTables(const TableRef& ref) {
    if (!ref.isJoin) return !ref.derived;
    std::optional<unsigned> on = ref.on ? fieldsOf(*ref.on) : 0u;
    return on && !(*on & kOuterFields) && onlyTables(*ref.left) && onlyTables(*ref.right);
}

}  // namespace

// A subquery used as a value that looks its records up by one number from the record
// around it: `own = outer` in its WHERE, every other condition on its own fields alone.
std::optional<Emitter::KeyLookup> Emitter::keyLookup(const Expr& e) const {
    const SelectStatement& s = selectOf(e);
    if (!isPlain(s) || !e.refersOutside) return std::nullopt;
    const SelectCore& c = s.parts[0];
    if (c.quantifier != Quantifier::All || !c.groupBy.empty() || !c.where ||
        !fieldsOf(*c.items[0].expr))
        return std::nullopt;
    for (const auto& ref : c.from)
        if (!onlyTables(*ref)) return std::nullopt;
    for (const BoundSource& source : c.sources)
        if (source.query) return std::nullopt;
    std::vector<const Expr*> terms;
    conjuncts(*c.where, terms);
    std::optional<KeyLookup> lookup;
    for (const Expr* term : terms) {
        std::optional<unsigned> fields = fieldsOf(*term);
        if (!fields) return std::nullopt;
        if (!(*fields & kOuterFields)) continue;
        if (lookup || term->kind != ExprKind::Binary || term->op != Op::Eq) return std::nullopt;
        const Expr& a = *term->args[0];
        const Expr& b = *term->args[1];
        if (!isNumberOrDateType(a.type) || !isNumberOrDateType(b.type)) return std::nullopt;
        if (*fieldsOf(a) == kOwnFields && *fieldsOf(b) == kOuterFields)
            lookup = KeyLookup{term, true, {}};
        else if (*fieldsOf(a) == kOuterFields && *fieldsOf(b) == kOwnFields)
            lookup = KeyLookup{term, false, {}};
        else
            return std::nullopt;
    }
    if (lookup)
        for (const Expr* term : terms)
            if (term != lookup->equality) lookup->others.push_back(term);
    return lookup;
}

// Counting every record for every record around it reads them all each time, where the
// first would do but for a key that more than one record has. Those keys are found once
// for the statement (SQLite keeps an uncorrelated IN list, indexed); a record whose key is
// not among them reads as far as the first match, and the others are counted as ever.
std::string Emitter::lookedUp(const Expr& e, const KeyLookup& key, const std::string& counted) {
    const SelectCore& c = selectOf(e).parts[0];
    std::string sharedKey, firstMatch;
    asSubquery([&] {
        CoreSwitch scope(core_, &c);
        Operands o = comparable(*key.equality->args[0], *key.equality->args[1]);
        const std::string& own = key.ownOnLeft ? o.left : o.right;
        const std::string& outer = key.ownOnLeft ? o.right : o.left;
        std::string source = " FROM " + from(c);
        std::string others;
        for (const Expr* term : key.others)
            others += (others.empty() ? " WHERE " : " AND ") + condition(*term);
        sharedKey = "(" + outer + " IN (SELECT " + own + source + others +
                    " GROUP BY 1 HAVING count(*) > 1))";
        firstMatch = "(SELECT (" + value(*c.items[0].expr) + ")" + source + " WHERE " +
                     condition(*c.where) + ")";
        return std::string();
    });
    return "(CASE WHEN " + sharedKey + " THEN " + counted + " ELSE " + firstMatch + " END)";
}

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
// one group, whose bare field is the one record's value; no records, no group: Null. With
// more than one record the statement fails anyway, so counting them all costs nothing that
// matters. A DISTINCT one counts values as DISTINCT tells them apart: text without regard
// to case, and Null as one more. A subquery that gives one record at most, by its form or
// by the unique key its WHERE pins, needs no count.
std::string Emitter::scalarSubquery(const Expr& e) {
    const SelectStatement& s = selectOf(e);
    if (e.oneRecordAtMost || atMostOneRecord(s)) return subquerySelect(e);
    bool distinct = isPlain(s) && s.parts[0].quantifier == Quantifier::Distinct;
    std::string field = kDistinctField;
    std::string records = distinct ? "count(DISTINCT " + field +
                                         " COLLATE JETTEXT) + (count(*) > count(" + field + "))"
                                   : "count(*)";
    std::string counted = overRecords(
        e, [&](const std::string& value) { return distinct ? value + " AS " + field : value; },
        " GROUP BY NULL HAVING jet_one_record(" + records + ")");
    if (std::optional<KeyLookup> key = keyLookup(e)) return lookedUp(e, *key, counted);
    return counted;
}

// SELECT <select(field)> over the records of a subquery, then `tail`. A plain subquery is
// read through its own FROM and WHERE, its field an expression there, so it adds a single
// level of nesting; any other is read as a derived table, one level more.
std::string Emitter::overRecords(const Expr& e,
                                 const std::function<std::string(const std::string&)>& select,
                                 const std::string& tail) {
    const SelectStatement& s = selectOf(e);
    if (!isPlain(s)) {
        std::string field = quoteIdentifier(onlyItem(e).sqlName);
        return "(SELECT " + select(field) + " FROM " + subquerySelect(e) + tail + ")";
    }
    return asSubquery([&] {
        const SelectCore& c = s.parts[0];
        CoreSwitch scope(core_, &c);
        std::string field = "(";  // appended: GCC 12 warns wrongly on "(" + ...
        field += value(*c.items[0].expr) + ")";
        std::string sql = "SELECT " + select(field);
        if (!c.from.empty()) sql += " FROM " + from(c);
        if (c.where) sql += " WHERE " + condition(*c.where);
        return sql += tail;
    });
}

// The value compared with a subquery's field, in that field's domain: an undeclared (text)
// parameter converted to its type, Currency and other numbers meeting in one unit, text
// compared with the JETTEXT collation (`right` is left empty: the caller writes the field).
Emitter::Operands Emitter::againstSubquery(const Expr& left, const SelectItem& item) {
    JetType type = item.type;
    Operands o;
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
// the one that decides, in one pass over the subquery's records that counts them and their
// values and finds the two: reading them once per question would repeat the subquery's
// text, and a nested one's, at every level. = Any is In, <> All is Not In, <> Any is
// Not (= All).
std::string Emitter::quantified(const Expr& e) {
    Operands o = againstSubquery(*e.args[0], onlyItem(e));
    std::string x = o.left + (o.text ? " COLLATE JETTEXT" : "");
    bool any = e.text == "ANY";
    if ((e.op == Op::Eq && any) || (e.op == Op::Ne && !any)) {
        std::string test = "(" + x + " IN " + subquerySelect(e) + ")";
        return any ? test : "(NOT " + test + ")";
    }
    bool equality = e.op == Op::Eq || e.op == Op::Ne;
    if (equality) any = false;  // = All; <> Any is its negation
    auto decide = [&](const RecordSummary& r) {
        std::string test;
        if (equality) {
            test = "(" + x + " = " + r.least + " AND " + x + " = " + r.greatest + ")";
        } else {
            bool greater = e.op == Op::Gt || e.op == Op::Ge;
            test = "(" + x + sqlComparison(e.op) + (greater == any ? r.least : r.greatest) + ")";
        }
        std::string decided = any ? "WHEN " + test + " THEN 1" : "WHEN NOT " + test + " THEN 0";
        return "CASE WHEN " + r.records + " = 0" + (any ? " THEN 0 " : " THEN 1 ") + decided +
               " WHEN " + r.records + " > " + r.values + " THEN NULL ELSE " + test + " END";
    };
    auto summary = [&](const std::string& value) {
        std::string field = value + (o.text ? " COLLATE JETTEXT" : "");
        return RecordSummary{"count(*)", "count(" + value + ")", "min(" + field + ")",
                             "max(" + field + ")"};
    };
    std::string sql;
    if (e.refersOutside) {
        // Read again for every record around it anyway: x joins the one pass.
        sql = overRecords(
            e, [&](const std::string& value) { return decide(summary(value)); }, "");
    } else {
        // The same for every record around it: summed up once for the whole statement, in a
        // WITH clause (see withSummaries), where its nesting does not add to the statement's.
        ++summaryBodyDepth_;
        std::string columns = overRecords(
            e,
            [&](const std::string& value) {
                RecordSummary r = summary(value);
                return r.records + " AS \"!records\", " + r.values + " AS \"!values\", " + r.least +
                       " AS \"!least\", " + r.greatest + " AS \"!greatest\"";
            },
            "");
        --summaryBodyDepth_;
        // Named after the summaries of the subqueries inside it, which come first.
        std::string name = "\"!summary" + std::to_string(summaries_.size() + 1) + "\"";
        summaries_.push_back(name + " AS MATERIALIZED " + columns);
        if (summaryBodyDepth_ > 0) {
            // Within another summary's body each reference would multiply with the others.
            sql = "(SELECT " +
                  decide({"\"!records\"", "\"!values\"", "\"!least\"", "\"!greatest\""}) +
                  " FROM " + name + ")";
        } else {
            // Each summary read by a subquery of its own that refers to nothing around it,
            // which SQLite runs once for the statement; one subquery reading them together
            // would refer to x and run again for every record.
            auto read = [&](const char* column) {
                return std::string("(SELECT \"") + column + "\" FROM " + name + ")";
            };
            sql = "(";  // appended: GCC 12 warns wrongly on "(" + ...
            sql += decide({read("!records"), read("!values"), read("!least"), read("!greatest")});
            sql += ")";
        }
    }
    return e.op == Op::Ne ? "(NOT " + sql + ")" : sql;
}

}  // namespace tavrix::engine::sql

/*
 * Turns one bound SELECT into a statement for the database server its tables share, or returns
 * nullopt so that SQLite runs it. serverSelectSql checks that the statement has one part and no
 * transform, then a Writer walks its core. Writer::plan checks the sources, writes the result
 * items, GROUP BY, FROM, WHERE and ORDER BY in that order, and gives up as soon as any step
 * returns nullopt. Each parameter met along the way is appended to the Writer's arguments and
 * becomes $k by its position. The plan is then encoded as text and passed to jet_server_select,
 * with those arguments after it.
 */
#include "engine/emit/ServerStatement.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "engine/contract/Quote.h"
#include "engine/emit/Emitter.h"
#include "engine/parse/Ast.h"
#include "engine/value/TextCompare.h"

namespace tavrix::engine::sql {

namespace {

// kField separates the five fields of an encoded plan, and kItem separates the server table names
// inside the second field.
constexpr char kField = '\x1f';
constexpr char kItem = '\x1e';

// Keeps every piece, empty ones too: "a\x1fb\x1f" gives "a", "b" and "", and an empty text gives
// one empty piece. When no separator is left, substr with npos takes the rest of the text.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

bool isExactNumber(JetType type) {
    return type == JetType::Integer || type == JetType::Long || type == JetType::Currency;
}
bool isNumber(JetType type) { return isExactNumber(type) || type == JetType::Double; }

// A comparison's operand the server reads exactly as SQLite does.
struct Operand {
    std::string sql;
    // Integer literals are typed Long, other literals Double, and columns and parameters keep
    // their own types.
    JetType type = JetType::Empty;
    bool isColumn = false;
    // Set only for integer literals and their negations, so -5 still counts as whole when compared
    // with Currency.
    bool isWhole = false;  // a whole-number literal
};

// Writes the server's statement for one SELECT, or finds that it cannot.
class Writer {
  public:
    // Keeps references to the core and the callback, so the Writer must not outlive either of
    // them; serverSelectSql keeps all three on its stack.
    Writer(const SelectCore& core, const std::function<std::string(const Expr&)>& placeholder)
        : core_(core), placeholder_(placeholder) {}

    std::optional<ServerStatementPlan> plan(const SelectStatement& s);
    const std::vector<std::string>& arguments() const { return arguments_; }

  private:
    // Only columns of this query level (outerLevel 0) are written, and a correlated column
    // refuses. Source 2's field Price becomes the quoted "t2" joined by a dot to the quoted
    // "Price".
    std::optional<std::string> column(const Expr& e) const;
    std::optional<Operand> operand(const Expr& e);
    std::optional<std::string> condition(const Expr& e);
    std::optional<std::string> comparison(const Expr& e);
    std::optional<std::string> inList(const Expr& e);
    std::optional<std::string> aggregate(const Expr& e) const;
    std::optional<std::string> tables(const TableRef& ref);
    std::optional<int> orderColumn(const Expr& e) const;

    const SelectCore& core_;
    const std::function<std::string(const Expr&)>& placeholder_;
    std::vector<std::string> arguments_;  // the SQLite placeholders of $1, $2 ...
};

std::optional<std::string> Writer::column(const Expr& e) const {
    if (e.kind != ExprKind::Column || e.outerLevel != 0) return std::nullopt;
    return quoteIdentifier("t" + std::to_string(e.source)) + "." +
           quoteIdentifier(core_.sources[e.source].columns[e.column].name);
}

// Accepts numeric columns, number literals, negated number literals and Integer, Long or Double
// parameters; anything else refuses.
std::optional<Operand> Writer::operand(const Expr& e) {
    switch (e.kind) {
        case ExprKind::Column:
            if (!isNumber(e.type)) return std::nullopt;
            if (auto sql = column(e)) return Operand{*sql, e.type, true, false};
            return std::nullopt;
        case ExprKind::Number: {
            if (e.isInteger) return Operand{std::to_string(e.integer), JetType::Long, false, true};
            // An infinity or NaN has no literal to write, so the comparison stays with SQLite.
            if (!std::isfinite(e.number)) return std::nullopt;
            char buffer[32];
            // to_chars writes the shortest text that reads back as the same double, so 0.1 becomes
            // '0.1'::float8; 32 bytes hold any such text.
            auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, e.number);
            return Operand{"'" + std::string(buffer, end) + "'::float8", JetType::Double, false,
                           false};
        }
        case ExprKind::Unary: {
            // Only a negated number literal is accepted; a negated column or parameter refuses.
            // The negation keeps the inner operand's type and isWhole.
            if (e.op != Op::Neg || e.args[0]->kind != ExprKind::Number) return std::nullopt;
            auto inner = operand(*e.args[0]);
            if (inner) inner->sql = "(-" + inner->sql + ")";
            return inner;
        }
        case ExprKind::Parameter: {
            // A Currency parameter is rounded to ten-thousandths by Jet: it stays with SQLite.
            if (e.type != JetType::Integer && e.type != JetType::Long && e.type != JetType::Double)
                return std::nullopt;
            // Arguments are numbered in the order they are met, so the same parameter used twice
            // takes two slots. The nth becomes $n, which lines up with the nth argument that
            // serverSelectSql puts after the plan.
            arguments_.push_back(placeholder_(e));
            return Operand{"$" + std::to_string(arguments_.size()) + "::float8", e.type, false,
                           false};
        }
        default:
            return std::nullopt;
    }
}

// Currency compares exactly with Currency, integer fields and whole numbers only: Jet rounds
// any other number to ten-thousandths first.
bool comparable(const Operand& a, const Operand& b) {
    // With no Currency on either side, any two numeric operands compare.
    if (a.type != JetType::Currency && b.type != JetType::Currency) return true;
    auto exactWithCurrency = [](const Operand& o) {
        // Passes a whole literal or an Integer, Long or Currency column. A Currency column
        // therefore compares with 3 but not with 2.5, a Double column or any parameter.
        return o.isWhole || (o.isColumn && isExactNumber(o.type));
    };
    return exactWithCurrency(a) && exactWithCurrency(b);
}

std::optional<std::string> Writer::comparison(const Expr& e) {
    // Any Binary that is not And or Or arrives here, and a non-comparison operator refuses.
    if (!isComparison(e.op)) return std::nullopt;
    auto left = operand(*e.args[0]);
    // The right operand is tried only when the left one succeeded.
    auto right = left ? operand(*e.args[1]) : std::nullopt;
    if (!right || !comparable(*left, *right)) return std::nullopt;
    return "(" + left->sql + sqlComparison(e.op) + right->sql + ")";
}

std::optional<std::string> Writer::inList(const Expr& e) {
    if (e.subquery) return std::nullopt;
    auto left = operand(*e.args[0]);
    // The left side must be a numeric column of this level, and the listed values may only be
    // literals or negated literals. A column X with values 1 and -2 is written as X followed by IN
    // (1, (-2)).
    if (!left || !left->isColumn) return std::nullopt;
    std::string values;
    for (size_t i = 1; i < e.args.size(); ++i) {
        if (e.args[i]->kind != ExprKind::Number && e.args[i]->kind != ExprKind::Unary)
            return std::nullopt;
        auto value = operand(*e.args[i]);
        if (!value || !comparable(*left, *value)) return std::nullopt;
        values += (i > 1 ? ", " : "") + value->sql;
    }
    return "(" + left->sql + (e.negated ? " NOT IN (" : " IN (") + values + "))";
}

std::optional<std::string> Writer::condition(const Expr& e) {
    switch (e.kind) {
        case ExprKind::Binary: {
            // And and Or recurse on both sides, and any other binary operator is treated as a
            // comparison.
            if (e.op != Op::And && e.op != Op::Or) return comparison(e);
            auto left = condition(*e.args[0]);
            auto right = left ? condition(*e.args[1]) : std::nullopt;
            if (!right) return std::nullopt;
            return "(" + *left + (e.op == Op::And ? " AND " : " OR ") + *right + ")";
        }
        case ExprKind::Unary: {
            if (e.op != Op::Not) return std::nullopt;
            auto inner = condition(*e.args[0]);
            if (!inner) return std::nullopt;
            return "(NOT " + *inner + ")";
        }
        case ExprKind::IsNull: {
            // column() does not check the type, so Is Null is sent for a field of any type.
            auto sql = column(*e.args[0]);
            if (!sql) return std::nullopt;
            return "(" + *sql + (e.negated ? " IS NOT NULL)" : " IS NULL)");
        }
        case ExprKind::In:
            return inList(e);
        case ExprKind::Column:  // a Yes/No field as the condition: True (-1) holds
            if (e.type != JetType::Boolean) return std::nullopt;
            return column(e);
        default:
            return std::nullopt;
    }
}

std::optional<std::string> Writer::aggregate(const Expr& e) const {
    // Only a single-argument aggregate call qualifies. Its name is folded character by character,
    // so Count and COUNT both match "count".
    if (e.kind != ExprKind::Call || !e.aggregate || e.args.size() != 1) return std::nullopt;
    const Expr& arg = *e.args[0];
    std::string name;
    for (char c : e.text) name += foldCase(c);
    if (arg.kind == ExprKind::Star) {
        // Of the aggregates, only count takes *.
        if (name == "count") return "count(*)";
        return std::nullopt;
    }
    auto sql = column(arg);
    if (!sql) return std::nullopt;
    // Counting non-null values does not depend on the field's type, so any field is allowed.
    if (name == "count") return "count(" + *sql + ")";
    // Sums of Double and Single depend on the order they are added in.
    if (name == "sum" && isExactNumber(arg.type)) return "sum(" + *sql + ")";
    // The lowercased name is what the server is sent.
    if ((name == "min" || name == "max") && isNumber(arg.type)) return name + "(" + *sql + ")";
    // Jet's average of whole numbers is a Double: their sum (exact below 2^53) divided.
    if (name == "avg" && (arg.type == JetType::Integer || arg.type == JetType::Long))
        return "avg(" + *sql + "::float8)";
    return std::nullopt;
}

std::optional<std::string> Writer::tables(const TableRef& ref) {
    // A base table is written as kTableMark, its source index and kTableMark, aliased t<index>.
    // Its index is its place in core_.sources, which is also its place in plan.sources, because
    // plan pushes them in that order.
    if (!ref.isJoin) {
        if (ref.source < 0 || ref.derived) return std::nullopt;
        return ServerStatementPlan::kTableMark + std::to_string(ref.source) +
               ServerStatementPlan::kTableMark + " AS " +
               quoteIdentifier("t" + std::to_string(ref.source));
    }
    // Only inner joins with an ON condition are sent. The condition follows the WHERE rules, so
    // its parameters are numbered before WHERE's.
    if (ref.join != JoinKind::Inner || !ref.on) return std::nullopt;
    auto left = tables(*ref.left);
    auto right = left ? tables(*ref.right) : std::nullopt;
    auto on = right ? condition(*ref.on) : std::nullopt;
    if (!on) return std::nullopt;
    return *left + " INNER JOIN " + *right + " ON " + *on;
}

// The result column an ORDER BY term sorts by: a field the result gives, or an aggregate it
// gives, of a type whose order the server shares.
std::optional<int> Writer::orderColumn(const Expr& e) const {
    // An alias reference sorts by the expression it names.
    const Expr& key = e.kind == ExprKind::AliasRef && e.aliased ? *e.aliased : e;
    if (!isNumber(key.type)) return std::nullopt;
    for (size_t i = 0; i < core_.items.size(); ++i) {
        const Expr& item = *core_.items[i].expr;
        // The same expression node, such as an aggregate item, matches directly. Otherwise the
        // same field of the same source at level 0 matches, and the first such item is the one
        // used.
        if (&item == &key) return static_cast<int>(i);
        if (key.kind == ExprKind::Column && item.kind == ExprKind::Column &&
            item.source == key.source && item.column == key.column && item.outerLevel == 0 &&
            key.outerLevel == 0)
            return static_cast<int>(i);
    }
    return std::nullopt;
}

std::optional<ServerStatementPlan> Writer::plan(const SelectStatement& s) {
    const SelectCore& c = core_;
    // DISTINCT, TOP, HAVING and a need for rowids all keep the statement with SQLite.
    if (c.quantifier != Quantifier::All || c.hasTop || c.having || c.keepsRowid)
        return std::nullopt;
    ServerStatementPlan plan;
    for (const BoundSource& source : c.sources) {
        // A saved query as a source, or a table with no server, refuses. Every table must give the
        // same conninfo, so tables on two servers refuse.
        if (source.query || source.server.empty()) return std::nullopt;
        if (!plan.conninfo.empty() && source.server != plan.conninfo) return std::nullopt;
        plan.conninfo = source.server;
        plan.sources.push_back(source.serverSource);
    }
    // A SELECT without tables has no server to go to.
    if (plan.sources.empty()) return std::nullopt;

    std::string select, grouping;
    bool aggregates = false;
    for (size_t i = 0; i < c.items.size(); ++i) {
        const SelectItem& item = c.items[i];
        if (item.kind != SelectItem::Kind::Expression || !item.expr) return std::nullopt;
        auto sql = column(*item.expr);
        // Any item that is not a plain field counts as an aggregate. If it is not one either, the
        // next line refuses.
        if (!sql) {
            sql = aggregate(*item.expr);
            aggregates = true;
        }
        if (!sql) return std::nullopt;
        // The items are named c0, c1 ... here, and serverSelectSql renames them.
        select += (i ? ", " : "") + *sql + " AS " + quoteIdentifier("c" + std::to_string(i));
        // An item typed Empty is reported as Text.
        plan.columnTypes.push_back(item.type == JetType::Empty ? JetType::Text : item.type);
    }
    for (const ExprPtr& key : c.groupBy) {
        auto sql = column(*key);
        // Jet groups text without regard to case, and dates by its own days.
        if (!sql || (!isExactNumber(key->type) && key->type != JetType::Boolean))
            return std::nullopt;
        grouping += (grouping.empty() ? " GROUP BY " : ", ") + *sql;
    }
    // A statement over one table that neither joins nor sums is served as well by the table's
    // own scan, which keeps its rowids for the records' updates.
    if (c.sources.size() < 2 && !aggregates && c.groupBy.empty()) return std::nullopt;

    std::string from;
    for (const auto& ref : c.from) {
        auto sql = tables(*ref);
        if (!sql) return std::nullopt;
        // Separate FROM entries become CROSS JOINs.
        from += (from.empty() ? "" : " CROSS JOIN ") + *sql;
    }
    std::string where;
    if (c.where) {
        auto sql = condition(*c.where);
        if (!sql) return std::nullopt;
        where = " WHERE " + *sql;
    }
    // ORDER BY is not written into the sql. It is kept as result-column indexes with their
    // direction in plan.order.
    for (const OrderItem& item : s.orderBy) {
        auto column = orderColumn(*item.expr);
        if (!column) return std::nullopt;
        plan.order.emplace_back(*column, item.descending);
    }
    plan.sql = "SELECT " + select + " FROM " + from + where + grouping;
    return plan;
}

}  // namespace

// Writes conninfo, the kItem-joined source names, comma-separated type codes, order terms such as
// "2d,0a" and sql, separated by kField.
std::string ServerStatementPlan::encode() const {
    std::string text = conninfo + kField;
    for (size_t i = 0; i < sources.size(); ++i)
        text += (i ? std::string(1, kItem) : "") + sources[i];
    text += kField;
    for (size_t i = 0; i < columnTypes.size(); ++i) {
        if (i) text += ',';
        text += std::to_string(static_cast<int>(columnTypes[i]));
    }
    text += kField;
    for (size_t i = 0; i < order.size(); ++i) {
        if (i) text += ',';
        text += std::to_string(order[i].first);
        text += order[i].second ? 'd' : 'a';
    }
    return text + kField + sql;
}

ServerStatementPlan ServerStatementPlan::decode(std::string_view text) {
    std::vector<std::string_view> fields = split(text, kField);
    // A text that does not split into exactly five fields is refused.
    if (fields.size() != 5) throw std::invalid_argument("not a server statement plan");
    ServerStatementPlan plan;
    plan.conninfo = fields[0];
    for (std::string_view source : split(fields[1], kItem)) plan.sources.emplace_back(source);
    for (std::string_view type : split(fields[2], ','))
        plan.columnTypes.push_back(static_cast<JetType>(std::stoi(std::string(type))));
    // An empty order field means no terms, because split would give one empty term. stoi reads a
    // term's digits and stops at its 'a' or 'd'.
    if (!fields[3].empty())
        for (std::string_view term : split(fields[3], ','))
            plan.order.emplace_back(std::stoi(std::string(term)), term.back() == 'd');
    plan.sql = fields[4];
    return plan;
}

std::optional<std::string> serverSelectSql(
    const SelectStatement& s, const std::function<std::string(const Expr&)>& placeholder) {
    // A statement of several parts, or one with a transform, stays with SQLite.
    if (s.parts.size() != 1 || s.transform) return std::nullopt;
    const SelectCore& core = s.parts[0];
    Writer writer(core, placeholder);
    std::optional<ServerStatementPlan> plan = writer.plan(s);
    if (!plan) return std::nullopt;
    std::string sql = "SELECT ";
    for (size_t i = 0; i < core.items.size(); ++i)
        sql += (i ? ", " : "") + quoteIdentifier("c" + std::to_string(i)) + " AS " +
               quoteIdentifier(core.items[i].sqlName);
    // The encoded plan is the first argument and the parameters follow in order, for example
    // jet_server_select('<plan>', ?1, ?2) for two parameters.
    sql += " FROM jet_server_select(" + quoteTextLiteral(plan->encode());
    for (const std::string& argument : writer.arguments()) sql += ", " + argument;
    return sql + ")";
}

}  // namespace tavrix::engine::sql

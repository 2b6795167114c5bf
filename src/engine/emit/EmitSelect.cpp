// Emitting SELECT: the select core, joins, saved queries as subqueries, TOP with its ties,
// DISTINCTROW, unions and their ORDER BY.
#include <cstdio>
#include <set>

#include "engine/emit/Emitter.h"
#include "engine/parse/TypeNames.h"
#include "engine/value/TextCompare.h"

namespace tavrix::engine::sql {

std::string unusedColumnName(const SelectCore& c, const std::string& base) {
    std::string name = base;
    for (;;) {
        bool taken = false;
        for (const SelectItem& item : c.items)
            taken = taken || equalsIgnoreCase(item.sqlName, name);
        if (!taken) return name;
        name += "_";
    }
}

namespace {

std::string keyName(const SelectCore& c, size_t i) {
    return unusedColumnName(c, "__key" + std::to_string(i + 1));
}

void collectSources(const Expr& e, std::set<int>& sources) {
    if (e.kind == ExprKind::Column) sources.insert(e.source);
    if (e.kind == ExprKind::AliasRef) collectSources(*e.aliased, sources);
    for (const ExprPtr& arg : e.args) collectSources(*arg, sources);
}

// The output columns of a core, for a select around it.
std::string itemNames(const SelectCore& c) {
    std::string names;
    for (size_t i = 0; i < c.items.size(); ++i)
        names += (i ? ", " : "") + quoteIdentifier(c.items[i].sqlName);
    return names;
}

}  // namespace

std::string Emitter::select(const SelectStatement& s) {
    if (s.parts.size() == 1) {
        const SelectCore& c = s.parts[0];
        if (c.hasTop) return topCore(c, s.orderBy);
        // Aggregates without GROUP BY give one row, so there is nothing to sort; SQLite
        // still has to see the sort keys' aggregates to make the query an aggregate one.
        if (c.aggregate && c.groupBy.empty() && !s.orderBy.empty())
            return "SELECT " + itemNames(c) + " FROM (" +
                   core(c, false, sortKeyColumns(c, s.orderBy)) + ")";
        return core(c, false) + orderByClause(c, s.orderBy);
    }
    bool removesDuplicates = false;
    for (bool all : s.unionAll) removesDuplicates = removesDuplicates || !all;
    std::string sql;
    for (size_t i = 0; i < s.parts.size(); ++i) {
        if (i) sql += s.unionAll[i - 1] ? " UNION ALL " : " UNION ";
        const SelectCore& part = s.parts[i];
        sql += part.hasTop ? "SELECT * FROM (" + topCore(part, {}) + ")"
                           : core(part, removesDuplicates);
    }
    for (size_t i = 0; i < s.orderBy.size(); ++i) {
        const OrderItem& o = s.orderBy[i];
        bool text = isTextType(s.parts[0].items[o.unionColumn].type);
        sql += (i ? ", " : " ORDER BY ") + std::to_string(o.unionColumn + 1) +
               (text ? " COLLATE JETTEXT" : "") + (o.descending ? " DESC" : "");
    }
    return sql;
}

std::string Emitter::orderByClause(const SelectCore& c, const std::vector<OrderItem>& orderBy) {
    CoreSwitch scope(core_, &c);
    std::string sql;
    for (size_t i = 0; i < orderBy.size(); ++i)
        sql += (i ? ", " : " ORDER BY ") + sortKey(*orderBy[i].expr) +
               (orderBy[i].descending ? " DESC" : "");
    return sql;
}

std::string Emitter::core(const SelectCore& c, bool collateText,
                          const std::vector<ExtraColumn>& extraColumns) {
    CoreSwitch scope(core_, &c);
    bool distinct = c.quantifier == Quantifier::Distinct;
    std::string sql = distinct ? "SELECT DISTINCT " : "SELECT ";
    std::string names;  // the output columns, for a select around this one
    auto addColumn = [&](const std::string& value, const std::string& name) {
        if (!names.empty()) {
            names += ", ";
            sql += ", ";
        }
        names += quoteIdentifier(name);
        sql += value + " AS " + quoteIdentifier(name);
    };
    for (const SelectItem& item : c.items) {
        std::string v = value(*item.expr);
        // Duplicates are told apart case-insensitively, as Jet does.
        if ((collateText || distinct) && isTextType(item.type)) v += " COLLATE JETTEXT";
        addColumn(v, item.sqlName);
    }
    for (const ExtraColumn& extra : extraColumns) addColumn(extra.value, extra.name);
    if (c.keepsRowid) addColumn(alias(0) + ".rowid", kRowidColumn);
    // SQLite takes HAVING only with GROUP BY; without one, the condition is a column of
    // the single aggregate row, tested by a select around it.
    bool havingAround = c.having && c.groupBy.empty();
    std::string having = quoteIdentifier(unusedColumnName(c, "__having"));
    if (havingAround) sql += ", " + condition(*c.having) + " AS " + having;
    if (!c.from.empty()) sql += " FROM " + from(c);
    if (c.where) sql += " WHERE " + condition(*c.where);
    for (size_t i = 0; i < c.groupBy.size(); ++i)
        sql += (i ? ", " : " GROUP BY ") + sortKey(*c.groupBy[i]);
    if (c.quantifier == Quantifier::DistinctRow) sql += distinctRowGrouping(c);
    if (!havingAround) {
        if (c.having) sql += " HAVING " + condition(*c.having);
        return sql;
    }
    return "SELECT " + names + " FROM (" + sql + ") WHERE " + having;
}

// The sort keys as columns named __key1, __key2, ..., for a select around the core.
std::vector<Emitter::ExtraColumn> Emitter::sortKeyColumns(const SelectCore& c,
                                                          const std::vector<OrderItem>& orderBy) {
    CoreSwitch scope(core_, &c);
    std::vector<ExtraColumn> keys;
    for (size_t i = 0; i < orderBy.size(); ++i)
        keys.push_back(ExtraColumn{sortKey(*orderBy[i].expr), keyName(c, i)});
    return keys;
}

// TOP n keeps the rows that tie with the last one; TOP n PERCENT rounds the count up.
std::string Emitter::topCore(const SelectCore& c, const std::vector<OrderItem>& orderBy) {
    std::string count = std::to_string(static_cast<long long>(c.top));
    if (!c.topPercent && orderBy.empty()) return core(c, false) + " LIMIT " + count;
    std::string rank = quoteIdentifier(unusedColumnName(c, "__rank"));
    std::string total = quoteIdentifier(unusedColumnName(c, "__total"));
    std::string window = "row_number() OVER ()";
    if (!orderBy.empty()) {
        window = "rank() OVER (ORDER BY ";
        for (size_t i = 0; i < orderBy.size(); ++i)
            window += (i ? ", " : "") + quoteIdentifier(keyName(c, i)) +
                      (isTextType(orderBy[i].expr->type) ? " COLLATE JETTEXT" : "") +
                      (orderBy[i].descending ? " DESC" : "");
        window += ")";
    }
    std::string ranked = "SELECT *, " + window + " AS " + rank;
    if (c.topPercent) ranked += ", count(*) OVER () AS " + total;
    ranked += " FROM (" + core(c, false, sortKeyColumns(c, orderBy)) + ")";
    std::string cut = rank + " <= " + count;
    if (c.topPercent) {
        char percent[40];
        std::snprintf(percent, sizeof percent, "%.17g", c.top);
        cut = "(" + rank + " - 1) < " + total + " * " + percent + " / 100.0";
    }
    std::string sql = "SELECT " + itemNames(c) + " FROM (" + ranked + ") WHERE " + cut;
    if (!orderBy.empty()) sql += " ORDER BY " + rank;
    return sql;
}

// DISTINCTROW drops rows that repeat the same records of the tables the output comes
// from; when every table contributes, each row is distinct already.
std::string Emitter::distinctRowGrouping(const SelectCore& c) {
    if (c.aggregate) return {};
    std::set<int> used;
    for (const SelectItem& item : c.items) collectSources(*item.expr, used);
    if (used.empty() || used.size() == c.sources.size()) return {};
    for (int s : used)
        if (c.sources[s].query) return {};
    std::string sql = " GROUP BY ";
    bool first = true;
    for (int s : used) {
        sql += (first ? "" : ", ") + rowidOf(s);
        first = false;
    }
    return sql;
}

std::string Emitter::from(const SelectCore& c) {
    std::string sql;
    for (size_t i = 0; i < c.from.size(); ++i) sql += (i ? ", " : "") + tableRef(*c.from[i]);
    return sql;
}

namespace {
bool innerJoinsOnly(const TableRef& ref) {
    return !ref.isJoin ||
           (ref.join == JoinKind::Inner && innerJoinsOnly(*ref.left) && innerJoinsOnly(*ref.right));
}
}  // namespace

// SQLite makes a join in parentheses a subquery, and the rowids of its tables (which
// DISTINCTROW and changes through a join go by) cannot be seen outside it. So a join is
// written without parentheses wherever that keeps its meaning: a join whose right side alone
// is a join with its sides swapped (LEFT for RIGHT and back), so the inner join comes first;
// an inner join of inner joins on its right as one run of inner joins whose last ON holds
// every condition. Only a join of two joins with an outer one on the right stays nested; in
// a DISTINCTROW select its tables give their rowids as a column.
std::string Emitter::tableRef(const TableRef& ref) {
    if (!ref.isJoin) return source(ref.source);
    if (ref.left->isJoin && ref.right->isJoin && ref.join == JoinKind::Inner &&
        innerJoinsOnly(*ref.right)) {
        std::string sql = tableRef(*ref.left);
        std::string conditions;
        appendInnerTables(*ref.right, sql, conditions);
        return sql + " ON " + conditions + " AND " + condition(*ref.on);
    }
    bool swap = ref.right->isJoin && !ref.left->isJoin;
    const TableRef& first = swap ? *ref.right : *ref.left;
    const TableRef& second = swap ? *ref.left : *ref.right;
    JoinKind kind = ref.join;
    if (swap && kind != JoinKind::Inner)
        kind = kind == JoinKind::Left ? JoinKind::Right : JoinKind::Left;
    const char* join = kind == JoinKind::Inner  ? " INNER JOIN "
                       : kind == JoinKind::Left ? " LEFT JOIN "
                                                : " RIGHT JOIN ";
    if (second.isJoin && core_->quantifier == Quantifier::DistinctRow) exposeRowids(second);
    std::string right = tableRef(second);
    if (second.isJoin) right = "(" + right + ")";
    return tableRef(first) + join + right + " ON " + condition(*ref.on);
}

void Emitter::appendInnerTables(const TableRef& ref, std::string& sql, std::string& conditions) {
    if (!ref.isJoin) {
        sql += " INNER JOIN " + source(ref.source);
        return;
    }
    appendInnerTables(*ref.left, sql, conditions);
    appendInnerTables(*ref.right, sql, conditions);
    conditions += (conditions.empty() ? "" : " AND ") + condition(*ref.on);
}

void Emitter::exposeRowids(const TableRef& ref) {
    if (!ref.isJoin) {
        if (!core_->sources[ref.source].query) rowidColumns_.emplace(core_, ref.source);
        return;
    }
    exposeRowids(*ref.left);
    exposeRowids(*ref.right);
}

std::string Emitter::rowidOf(int index) const {
    return alias(index) +
           (rowidColumns_.count({core_, index}) ? "." + quoteIdentifier(kRowidColumn) : ".rowid");
}

std::string Emitter::source(int index) {
    const BoundSource& s = core_->sources[index];
    std::string as = " AS " + alias(index);
    if (!s.query && rowidColumns_.count({core_, index}))
        return "(SELECT rowid AS " + quoteIdentifier(kRowidColumn) + ", * FROM " + s.sqlTable +
               ")" + as;
    if (!s.query) return s.sqlTable + as;
    // A saved query or a subquery in FROM sees nothing of the query around it.
    std::vector<const SelectCore*> around;
    around.swap(outer_);
    std::string subquery = "(";
    subquery += select(std::get<SelectStatement>(s.query->body));
    around.swap(outer_);
    return subquery += ")" + as;
}

}  // namespace tavrix::engine::sql

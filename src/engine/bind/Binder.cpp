/*
 * Binds a parsed statement by sending its body to the bind method for its kind, and records the
 * parameters it uses along the way. Those are declared names, names used without a declaration
 * (each with its earliest position) and names inherited from saved queries. parameters() merges
 * the three lists in that order, ignoring case. The free helpers work over bound trees: they
 * detect aggregates and subqueries, decide whether a SELECT's records can be changed, find columns
 * by name, check Jet object names and compare two expressions structurally.
 */
#include "engine/bind/Binder.h"

#include <algorithm>

#include "engine/parse/SqlError.h"
#include "engine/value/TextCompare.h"

namespace tavrix::engine::sql {

Binder::Binder(const CatalogueView& catalogue, std::vector<std::string> expanding)
    : catalogue_(catalogue), expanding_(std::move(expanding)) {}

void Binder::bind(Statement& statement) {
    // The declarations are copied before visiting, so useParameter and parameterType already see
    // them while the body is bound.
    declared_ = statement.declared;
    // Each body type matches at most one if constexpr branch, and a body type that is not listed
    // binds nothing.
    std::visit(
        [this](auto& body) {
            using T = std::decay_t<decltype(body)>;
            if constexpr (std::is_same_v<T, SelectStatement>) bindSelect(body);
            if constexpr (std::is_same_v<T, InsertStatement>) bindInsert(body);
            if constexpr (std::is_same_v<T, UpdateStatement>) bindUpdate(body);
            if constexpr (std::is_same_v<T, DeleteStatement>) bindDelete(body);
            if constexpr (std::is_same_v<T, CreateTableStatement>) bindCreateTable(body);
            if constexpr (std::is_same_v<T, CreateIndexStatement>) bindCreateIndex(body);
            if constexpr (std::is_same_v<T, DropStatement>) bindDrop(body);
            if constexpr (std::is_same_v<T, AlterTableStatement>) bindAlterTable(body);
        },
        statement.body);
}

// A declared name is never recorded as undeclared. A repeated undeclared name keeps one entry with
// its smallest position: uses at 40 and then at 12 leave 12. parameters() then lists that name by
// its first place in the text.
void Binder::useParameter(const std::string& name, int pos) {
    for (const ParameterDecl& d : declared_)
        if (equalsIgnoreCase(d.name, name)) return;
    for (Used& u : undeclared_) {
        if (equalsIgnoreCase(u.name, name)) {
            u.pos = std::min(u.pos, pos);
            return;
        }
    }
    undeclared_.push_back(Used{name, pos});
}

// Keeps the first entry for each name, ignoring case, so a later saved query's entry of the same
// name and its type are dropped.
void Binder::inherit(const std::vector<ParameterInfo>& inner) {
    for (const ParameterInfo& p : inner) {
        bool known = std::any_of(inherited_.begin(), inherited_.end(), [&](const ParameterInfo& q) {
            return equalsIgnoreCase(q.name, p.name);
        });
        if (!known) inherited_.push_back(p);
    }
}

// A declared type wins over an inherited one, and a name that is neither declared nor inherited is
// typed Text.
JetType Binder::parameterType(const std::string& name) const {
    for (const ParameterDecl& d : declared_)
        if (equalsIgnoreCase(d.name, name)) return d.type;
    for (const ParameterInfo& p : inherited_)
        if (equalsIgnoreCase(p.name, name)) return p.type;
    return JetType::Text;
}

std::vector<ParameterInfo> Binder::parameters() const {
    std::vector<ParameterInfo> list;
    auto present = [&list](const std::string& name) {
        return std::any_of(list.begin(), list.end(),
                           [&](const ParameterInfo& p) { return equalsIgnoreCase(p.name, name); });
    };
    for (const ParameterDecl& d : declared_) list.push_back(ParameterInfo{d.name, d.type});
    // The undeclared list is stable-sorted by position, so entries at equal positions keep the
    // order they were recorded in.
    std::vector<Used> used = undeclared_;
    std::stable_sort(used.begin(), used.end(),
                     [](const Used& a, const Used& b) { return a.pos < b.pos; });
    // useParameter never records a declared name here, so this needs no duplicate check. The type
    // is the inherited one when a saved query has it, else Text.
    for (const Used& u : used) list.push_back(ParameterInfo{u.name, parameterType(u.name)});
    // An inherited name already listed under any casing is skipped: an inherited [Start] after a
    // used [start] adds nothing.
    for (const ParameterInfo& p : inherited_)
        if (!present(p.name)) list.push_back(p);
    return list;
}

bool containsAggregate(const Expr& e) {
    if (e.kind == ExprKind::Call && e.aggregate) return true;
    // Following the alias makes a reference to an alias of SUM(x) count as an aggregate.
    if (e.kind == ExprKind::AliasRef) return containsAggregate(*e.aliased);
    for (const ExprPtr& arg : e.args)
        if (containsAggregate(*arg)) return true;
    return false;
}

bool containsSubquery(const Expr& e) {
    if (e.subquery) return true;
    for (const ExprPtr& arg : e.args)
        if (containsSubquery(*arg)) return true;
    return false;
}

namespace {
const SelectCore* plainSelectCore(const Statement& statement) {
    const auto* select = std::get_if<SelectStatement>(&statement.body);
    // Only a SELECT without a transform can qualify, and only its first core is examined.
    if (statement.type != QueryType::Select || !select || select->transform) return nullptr;
    const SelectCore& core = select->parts[0];
    // A core is plain when it neither removes duplicates, aggregates nor groups.
    bool plain = core.quantifier != Quantifier::Distinct && !core.aggregate && core.groupBy.empty();
    return plain ? &core : nullptr;
}
}  // namespace

bool isUpdatableQuery(const Statement& statement) {
    const SelectCore* core = plainSelectCore(statement);
    if (!core) return false;
    // Derived sources are checked recursively, so a query used at any depth must itself be
    // updatable.
    for (const BoundSource& source : core->sources)
        if (source.query && !isUpdatableQuery(*source.query)) return false;
    return true;
}

const SelectCore* oneTableCore(const Statement& statement) {
    const SelectCore* core = plainSelectCore(statement);
    // The core must have exactly one source, that source must be a stored table rather than a
    // query, and it must have no TOP.
    bool oneTable = core && core->sources.size() == 1 && !core->sources[0].query && !core->hasTop;
    return oneTable ? core : nullptr;
}

int findColumn(const std::vector<ColumnDef>& columns, std::string_view name) {
    for (size_t i = 0; i < columns.size(); ++i)
        if (equalsIgnoreCase(columns[i].name, name)) return static_cast<int>(i);
    return -1;
}

void checkObjectName(const NameRef& name) {
    const std::string& n = name.name;
    // A valid name has 1 to 64 characters, no leading space, no period, exclamation mark, bracket
    // or grave accent, and no byte below 0x20. It also may not start with "sqlite_" in any casing,
    // so "SQLite_x" is refused. The length test keeps shorter names from being compared with that
    // prefix.
    bool bad = n.empty() || n.size() > 64 || n.front() == ' ' ||
               n.find_first_of(".![]`") != std::string::npos ||
               std::any_of(n.begin(), n.end(),
                           [](char c) { return static_cast<unsigned char>(c) < 0x20; }) ||
               (n.size() >= 7 && equalsIgnoreCase(std::string_view(n).substr(0, 7), "sqlite_"));
    if (bad)
        raise(err::kInvalidName,
              "'" + n +
                  "' is not a valid name: a name has 1 to 64 characters, does not begin "
                  "with a space and contains no control characters, periods, exclamation marks, "
                  "brackets or grave accents.",
              name.pos);
}

namespace {
const Expr& unwrapAlias(const Expr& e) {
    const Expr* x = &e;
    while (x->kind == ExprKind::AliasRef) x = x->aliased;
    return *x;
}
}  // namespace

bool sameExpression(const Expr& left, const Expr& right) {
    const Expr& a = unwrapAlias(left);
    const Expr& b = unwrapAlias(right);
    // Subqueries match only when both sides are the very same node.
    if (a.subquery || b.subquery) return &a == &b;  // two subqueries are never compared
    // The kind, operator, negation and argument count must all agree before any per-kind test.
    if (a.kind != b.kind || a.op != b.op || a.negated != b.negated ||
        a.args.size() != b.args.size())
        return false;
    switch (a.kind) {
        case ExprKind::Number:
        case ExprKind::Date:
            return a.number == b.number;
        case ExprKind::Text:
            // Text literals are compared exactly, with case.
            return a.text == b.text;
        case ExprKind::Parameter:
        case ExprKind::Call:
            // Parameter and function names are compared ignoring case, then their arguments are
            // compared below.
            if (!equalsIgnoreCase(a.text, b.text)) return false;
            break;
        case ExprKind::Column:
            // Columns match by source index, column index and outer level, so the same field
            // reached through different sources differs.
            return a.source == b.source && a.column == b.column && a.outerLevel == b.outerLevel;
        default:
            break;
    }
    for (size_t i = 0; i < a.args.size(); ++i)
        if (!sameExpression(*a.args[i], *b.args[i])) return false;
    return true;
}

}  // namespace tavrix::engine::sql

#include "engine/bind/UniqueKeys.h"

#include "engine/bind/Binder.h"
#include "engine/value/TextCompare.h"

namespace tavrix::engine::sql {

namespace {

using Keys = std::vector<std::vector<std::string>>;

// The unique keys of a source, as lists of its own column names. A query over one table
// keeps those of its table's keys whose fields it passes on; any other query has none.
std::optional<Keys> sourceKeys(const BoundSource& source, const CatalogueView& catalogue) {
    // A stored table's keys come straight from the catalogue, and are nullopt when unknown.
    if (!source.query) return catalogue.findUniqueKeys(source.storedName);
    const SelectCore* core = oneTableCore(*source.query);
    // A query that is not over one table yields an empty key list, not nullopt, so it can never be
    // the "one" side of a join.
    if (!core) return Keys{};
    std::optional<Keys> tableKeys = catalogue.findUniqueKeys(core->sources[0].storedName);
    if (!tableKeys) return std::nullopt;
    Keys keys;
    // Each key of the underlying table is renamed to the query's output columns. A field counts as
    // passed when some select item is a bare reference to it, and output column i takes that
    // item's name. A key is kept only when all its fields pass, so key (A, B) with only A selected
    // is dropped.
    for (const std::vector<std::string>& key : *tableKeys) {
        std::vector<std::string> passed;
        for (const std::string& field : key)
            for (size_t i = 0; i < core->items.size(); ++i) {
                const Expr& e = *core->items[i].expr;
                if (e.kind == ExprKind::Column &&
                    equalsIgnoreCase(core->sources[0].columns[e.column].name, field)) {
                    passed.push_back(source.columns[i].name);
                    break;
                }
            }
        if (passed.size() == key.size()) keys.push_back(std::move(passed));
    }
    return keys;
}

// Calls `each` with the two sides of every = comparison of a condition's And chain.
template <class Each>
void forEachEquality(const Expr& e, Each&& each) {
    // Only AND and = nodes are walked, so equalities under OR or NOT are never used.
    if (e.kind != ExprKind::Binary) return;
    if (e.op == Op::And) {
        forEachEquality(*e.args[0], each);
        forEachEquality(*e.args[1], each);
    } else if (e.op == Op::Eq) {
        each(*e.args[0], *e.args[1]);
    }
}

bool holdsAKey(const Keys& keys, const std::vector<std::string>& fields) {
    for (const std::vector<std::string>& key : keys) {
        // An empty key is never held. Otherwise each key field must appear, ignoring case,
        // somewhere in fields, and repeats in fields make no difference.
        bool all = !key.empty();
        for (const std::string& field : key) {
            bool found = false;
            for (const std::string& f : fields) found = found || equalsIgnoreCase(f, field);
            all = all && found;
        }
        if (all) return true;
    }
    return false;
}

// A value fixed for each run of a query: not read from the query's own records.
bool fixedForTheQuery(const Expr& e) {
    switch (e.kind) {
        case ExprKind::Column:
            // A field of an enclosing query is fixed for each run, while a field of the query's
            // own records (level 0) is not.
            return e.outerLevel > 0;
        case ExprKind::Parameter:
        case ExprKind::Number:
        case ExprKind::Text:
        case ExprKind::Date:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool pinsAUniqueKey(const SelectCore& core, const CatalogueView& catalogue) {
    // Only a query over one stored table with a WHERE clause can pin a key.
    if (core.sources.size() != 1 || core.sources[0].query || !core.where) return false;
    std::vector<std::string> pinned;
    // Both argument orders are tried, so X = 5 and 5 = X both pin X. Two fields of the same table
    // equated with each other pin nothing.
    auto pin = [&](const Expr& field, const Expr& value) {
        if (field.kind == ExprKind::Column && field.outerLevel == 0 && fixedForTheQuery(value))
            pinned.push_back(core.sources[0].columns[field.column].name);
    };
    forEachEquality(*core.where, [&](const Expr& a, const Expr& b) {
        pin(a, b);
        pin(b, a);
    });
    if (pinned.empty()) return false;
    std::optional<Keys> keys = catalogue.findUniqueKeys(core.sources[0].storedName);
    // Unknown keys count as not pinned.
    return keys && holdsAKey(*keys, pinned);
}

std::optional<std::string> whyJoinsNotUpdatable(const SelectCore& scope,
                                                const std::vector<TableRef*>& joins,
                                                const CatalogueView& catalogue, int deletedFrom) {
    size_t n = scope.sources.size();
    // Without joins or with fewer than two sources there is nothing to refuse.
    if (joins.empty() || n < 2) return std::nullopt;
    std::vector<Keys> keys;
    for (const BoundSource& source : scope.sources) {
        std::optional<Keys> k = sourceKeys(source, catalogue);
        // One source with unknown keys makes the whole answer unknown.
        if (!k) return std::nullopt;
        keys.push_back(std::move(*k));
    }
    // equated[a][b]: the fields of b equated with a field of a.
    std::vector<std::vector<std::vector<std::string>>> equated(
        n, std::vector<std::vector<std::string>>(n));
    auto equate = [&](const Expr& a, const Expr& b) {
        // Only equalities between fields of two different sources of this same query relate those
        // sources.
        if (a.kind != ExprKind::Column || b.kind != ExprKind::Column || a.outerLevel != 0 ||
            b.outerLevel != 0 || a.source == b.source)
            return;
        equated[a.source][b.source].push_back(scope.sources[b.source].columns[b.column].name);
        equated[b.source][a.source].push_back(scope.sources[a.source].columns[a.column].name);
    };
    for (const TableRef* join : joins) forEachEquality(*join->on, equate);
    // toOne[a][b]: each record of a meets one record of b at most.
    std::vector<std::vector<bool>> toOne(n, std::vector<bool>(n, false));
    for (size_t a = 0; a < n; ++a)
        for (size_t b = 0; b < n; ++b) {
            if (a == b || equated[a][b].empty()) continue;
            // Example: in Orders.CustID = Customers.ID with ID as Customers' primary key,
            // equated[Orders][Customers] is {ID}. That holds a key, so each order meets one
            // customer at most.
            toOne[a][b] = holdsAKey(keys[b], equated[a][b]);
            // The join is refused when neither side's equated fields hold one of that side's keys.
            if (!toOne[a][b] && !holdsAKey(keys[a], equated[b][a]))
                return "'" + scope.sources[a].jetName + "' and '" + scope.sources[b].jetName +
                       "' are joined on fields that are unique in neither of them; give one of "
                       "them a primary key or unique index on the joined fields";
        }
    for (size_t root = 0; root < n; ++root) {
        // For a DELETE, only the table being deleted from may be the root.
        if (deletedFrom >= 0 && root != static_cast<size_t>(deletedFrom)) continue;
        std::vector<bool> reached(n, false);
        std::vector<size_t> next{root};
        reached[root] = true;
        size_t count = 1;
        // A depth-first walk along "many"-to-"one" steps. The root qualifies when it reaches every
        // source, counting itself.
        while (!next.empty()) {
            size_t a = next.back();
            next.pop_back();
            for (size_t b = 0; b < n; ++b)
                if (toOne[a][b] && !reached[b]) {
                    reached[b] = true;
                    ++count;
                    next.push_back(b);
                }
        }
        if (count == n) return std::nullopt;
    }
    if (deletedFrom >= 0)
        return "'" + scope.sources[deletedFrom].jetName +
               "' is not on the \"many\" side of every join, so the query's records are not "
               "its records";
    return "its joins have more than one \"many\" side (no one table's records decide which "
           "records of the others they meet)";
}

}  // namespace tavrix::engine::sql

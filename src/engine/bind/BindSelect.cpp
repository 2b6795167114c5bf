// Binding SELECT: sources (tables and saved queries), the select list and its output
// names, the clauses, ORDER BY of plain and union queries, and the grouping rules.
#include "engine/bind/Binder.h"
#include "engine/contract/Quote.h"
#include "engine/parse/Parser.h"
#include "engine/parse/SqlError.h"
#include "engine/parse/TypeNames.h"
#include "engine/value/TextCompare.h"

namespace tavrix::engine::sql {

// Binds every SELECT of the statement first, then checks the union parts against the first part.
// It then binds ORDER BY and TRANSFORM, applies the grouping and DISTINCT rules, and finally
// resolves any INTO target.
void Binder::bindSelect(SelectStatement& select) {
    for (SelectCore& core : select.parts) bindCore(core);
    // This is a mutable reference, so a first-part column of type Empty takes its type from the
    // later parts, in order. For SELECT NULL UNION SELECT 5, column 0 takes the second part's
    // type. A later Empty part can overwrite it again with Empty, until a part with a real type
    // comes along.
    std::vector<SelectItem>& first = select.parts[0].items;
    for (size_t p = 1; p < select.parts.size(); ++p) {
        const SelectCore& part = select.parts[p];
        if (part.items.size() != first.size())
            raise(err::kUnionColumnCount,
                  "The SELECT statements of a union query return different numbers of columns.",
                  part.pos);
        for (size_t i = 0; i < first.size(); ++i)
            if (first[i].type == JetType::Empty) first[i].type = part.items[i].type;
    }
    // ORDER BY is bound only after every part is bound. The union form matches ORDER BY against
    // the first part's output names, which nameOutputs sets inside bindCore.
    bindOrderBy(select);
    // TRANSFORM is bound after ORDER BY and before the grouping checks. Its test of undeclared_
    // therefore sees the parameters of every clause bound so far.
    if (select.transform) bindTransform(select);
    // With one SELECT, ORDER BY expressions must obey grouping and DISTINCT. In a union they name
    // output columns by index, so each part is checked with an empty ORDER BY.
    if (select.parts.size() == 1) {
        checkGrouping(select.parts[0], select.orderBy);
        checkDistinctOrder(select.parts[0], select.orderBy);
    } else {
        for (const SelectCore& core : select.parts) checkGrouping(core, {});
    }
    SelectCore& head = select.parts[0];
    // Only the first part can carry INTO.
    if (const std::optional<NameRef>& into = head.into) {
        checkObjectName(*into);
        // A local target must not clash with any table or query name. An external target is
        // resolved by the catalogue, and its error is re-raised with the same number and text at
        // the INTO name.
        if (!head.intoConnect) {
            requireNewName(*into);
        } else {
            try {
                head.intoExternal = catalogue_.findExternalNewTable(*head.intoConnect, into->name);
            } catch (const EngineError& e) {
                raise(e.number(), e.description(), into->pos);
            }
        }
    }
}

// Sources are bound first, so that names can resolve against them. Stars are expanded next, which
// fixes the item list. Each SELECT item is bound with its own index in Scope, while the later
// clauses get the full item count.
void Binder::bindCore(SelectCore& core) {
    bindFrom(core);
    expandStars(core);
    for (size_t i = 0; i < core.items.size(); ++i)
        bindExpr(*core.items[i].expr, Scope{&core, i, "the SELECT list", true});
    size_t all = core.items.size();
    if (core.where) bindExpr(*core.where, Scope{&core, all, "the WHERE clause", false});
    for (ExprPtr& g : core.groupBy) bindExpr(*g, Scope{&core, all, "the GROUP BY clause", false});
    if (core.having) bindExpr(*core.having, Scope{&core, all, "the HAVING clause", true});
    // A core is aggregate if it has GROUP BY, an aggregate in HAVING, or an aggregate in any item.
    // A HAVING without aggregates and without GROUP BY leaves it non-aggregate. bindOrderBy can
    // still set the flag later.
    core.aggregate = !core.groupBy.empty() || (core.having && containsAggregate(*core.having));
    for (const SelectItem& item : core.items)
        core.aggregate = core.aggregate || containsAggregate(*item.expr);
    // Output naming must follow binding, because each item's type and size come from its bound
    // expression.
    nameOutputs(core);
}

// Every source of every FROM entry is added before any ON clause is bound. An ON clause can
// therefore name any table of the FROM list.
void Binder::bindFrom(SelectCore& core) {
    std::vector<TableRef*> joins;
    for (std::unique_ptr<TableRef>& ref : core.from) addSources(core, *ref, joins);
    for (TableRef* join : joins) bindExpr(*join->on, Scope{&core, 0, "a JOIN's ON clause", false});
}

// Walks a FROM entry recursively and gives each leaf a source index. A join pushes itself after
// its left and right children, so nested joins land in the list before the joins that contain
// them.
void Binder::addSources(SelectCore& core, TableRef& ref, std::vector<TableRef*>& joins) {
    if (ref.derived) {
        ref.source = addDerived(core, ref);
        return;
    }
    if (!ref.isJoin) {
        ref.source = addSource(core, ref.name, ref.alias, ref.externalConnect);
        return;
    }
    addSources(core, *ref.left, joins);
    addSources(core, *ref.right, joins);
    joins.push_back(&ref);
}

// Catalogue errors for an external table are re-raised at the name's position, keeping their
// number and description.
TableShape Binder::externalTable(const NameRef& name, const std::string& connect) const {
    try {
        return catalogue_.findExternalTable(connect, name.name);
    } catch (const EngineError& e) {
        raise(e.number(), e.description(), name.pos);
    }
}

// Resolves a name first as a table (external when a connect string is given, else local) and then
// as a saved query. A saved query is parsed and bound by a fresh Binder whose chain includes this
// query's name. Its first SELECT's items then become the source's columns.
int Binder::addSource(SelectCore& core, const NameRef& name, const std::optional<NameRef>& alias,
                      const std::optional<std::string>& externalConnect) {
    BoundSource source;
    std::optional<TableShape> shape =
        externalConnect ? externalTable(name, *externalConnect) : catalogue_.findTable(name.name);
    if (shape) {
        source.storedName = shape->name;
        source.sqlTable = tableReference(*shape);
        source.server = shape->server;
        source.serverSource = shape->serverSource;
        source.columns = std::move(shape->columns);
        for (const ColumnDef& c : source.columns) source.sqlNames.push_back(c.name);
    } else {
        std::string stored;
        std::optional<std::string> sql = catalogue_.findQuerySql(name.name, &stored);
        if (!sql)
            raise(err::kInputTableNotFound,
                  "The input table or query '" + name.name +
                      "' cannot be found; check that it exists and that its name is spelt "
                      "correctly.",
                  name.pos);
        // stored is the catalogue's spelling of the query name. The written name is used only when
        // the catalogue gives none.
        if (stored.empty()) stored = name.name;
        // Cycle detection: if Q1 uses Q2 and Q2 uses Q1, binding Q1 inside Q2 finds Q1 already in
        // the chain, compared ignoring case.
        for (const std::string& outer : expanding_)
            if (equalsIgnoreCase(outer, stored))
                raise(err::kCircularReference,
                      "The query '" + stored + "' refers to itself through the queries it uses.",
                      name.pos);
        // The chain is checked before this name is pushed, so it may hold at most
        // kMaxSavedQueryNesting names before one more level is entered.
        if (expanding_.size() >= static_cast<size_t>(kMaxSavedQueryNesting))
            raise(err::kQueryTooComplex,
                  "The query is too complex: saved queries nest more than " +
                      std::to_string(kMaxSavedQueryNesting) + " deep.",
                  name.pos);
        // A copy is taken, so this binder's own chain is unchanged for its sibling sources.
        std::vector<std::string> expanding = expanding_;
        expanding.push_back(stored);
        Binder inner(catalogue_, std::move(expanding));
        auto statement = std::make_unique<Statement>();
        try {
            *statement = parseStatement(*sql);
            inner.bind(*statement);
        } catch (const EngineError& e) {
            // Positions inside the saved query refer to its own text. The error is therefore moved
            // to the reference in this query, and its text is prefixed with the query's name.
            raise(e.number(), "In the query '" + stored + "': " + e.description(), name.pos);
        }
        // Only SELECT and union statements can act as a source, because queryAsSource reads a
        // SelectStatement body.
        if (statement->type != QueryType::Select && statement->type != QueryType::Union)
            raise(err::kInputTableNotFound,
                  "The query '" + stored +
                      "' does not return records in a form a query can select from.",
                  name.pos);
        inherit(inner.parameters());
        source = queryAsSource(std::move(statement));
        source.storedName = stored;
    }
    // jetName is the alias if there is one, else the stored name. It is the name used for
    // qualifying columns and for the duplicate check in placeSource.
    source.jetName = alias ? alias->name : source.storedName;
    return placeSource(core, std::move(source), alias ? alias->pos : name.pos);
}

// A subquery in FROM: bound like a saved query, but in this query's text, so its parameters
// are this query's own (declared here, or undeclared in order of appearance).
int Binder::addDerived(SelectCore& core, TableRef& ref) {
    // Copying declared_ lets the subquery see this query's PARAMETERS declarations. Its undeclared
    // uses are then re-registered here in the subquery's order, and the parameters it inherited
    // from saved queries are passed on.
    Statement& statement = *ref.derived;
    statement.declared = declared_;
    Binder inner(catalogue_, expanding_);
    inner.bind(statement);
    for (const Used& used : inner.undeclared_) useParameter(used.name, used.pos);
    inherit(inner.inherited_);
    BoundSource source = queryAsSource(std::move(ref.derived));
    // Jet's own name for a subquery without an alias.
    source.storedName = ref.alias ? ref.alias->name : "%$##@_Alias";
    source.jetName = source.storedName;
    return placeSource(core, std::move(source), ref.alias ? ref.alias->pos : ref.pos);
}

// Columns come from the first SELECT's items only, which also covers a union. outputName names the
// column definition, while sqlName keeps the generated SQL name used to reach it.
BoundSource Binder::queryAsSource(std::unique_ptr<Statement> statement) {
    BoundSource source;
    const SelectStatement& select = std::get<SelectStatement>(statement->body);
    for (const SelectItem& item : select.parts[0].items) {
        source.columns.push_back(makeColumnDef(item.outputName, item.type, item.size));
        source.sqlNames.push_back(item.sqlName);
    }
    source.query = std::move(statement);
    return source;
}

// Two sources with the same jetName, compared ignoring case, are rejected. The returned index is
// what ref.source and Expr::source hold.
int Binder::placeSource(SelectCore& core, BoundSource source, int pos) {
    for (const BoundSource& other : core.sources)
        if (equalsIgnoreCase(other.jetName, source.jetName))
            raise(err::kFromSyntax,
                  "The name '" + source.jetName +
                      "' stands for two tables in the FROM clause; give one of them an alias.",
                  pos);
    core.sources.push_back(std::move(source));
    return static_cast<int>(core.sources.size()) - 1;
}

// Rebuilds the item list. Expression items are kept as they are. T.* expands only the source whose
// jetName is T, while a bare * expands every source in FROM order.
void Binder::expandStars(SelectCore& core) {
    std::vector<SelectItem> expanded;
    for (SelectItem& item : core.items) {
        if (item.kind == SelectItem::Kind::Expression) {
            expanded.push_back(std::move(item));
            continue;
        }
        if (core.sources.empty())
            raise(err::kQueryNeedsTable, "Selecting * needs a table or query in the FROM clause.",
                  item.pos);
        bool matched = false;
        for (size_t s = 0; s < core.sources.size(); ++s) {
            const BoundSource& source = core.sources[s];
            if (item.kind == SelectItem::Kind::SourceColumns &&
                !equalsIgnoreCase(source.jetName, item.qualifier))
                continue;
            matched = true;
            for (size_t c = 0; c < source.columns.size(); ++c) {
                SelectItem column;
                column.pos = item.pos;
                column.fromStar = true;
                // Each generated column is already bound: its source and column indices, type and
                // size are filled in here, so bindCore's later bindExpr starts from a resolved
                // column. Its span covers just the star.
                column.expr = std::make_unique<Expr>();
                Expr& e = *column.expr;
                e.kind = ExprKind::Column;
                e.pos = item.pos;
                e.end = item.pos + 1;
                e.text = source.columns[c].name;
                e.parts = {e.text};
                e.source = static_cast<int>(s);
                e.column = static_cast<int>(c);
                e.type = source.columns[c].type;
                e.size = source.columns[c].size;
                expanded.push_back(std::move(column));
            }
        }
        // Only T.* can fail here. A bare * always matches once the empty-sources case has been
        // rejected.
        if (!matched)
            raise(err::kInputTableNotFound,
                  "The table or query '" + item.qualifier + "' of '" + item.qualifier +
                      ".*' is not in the FROM clause.",
                  item.pos);
    }
    core.items = std::move(expanded);
}

// Runs three passes: it first sets each item's type, size and name, then qualifies duplicate
// column names, and finally makes the SQL names unique.
void Binder::nameOutputs(SelectCore& core) {
    int unnamed = 1000;
    for (SelectItem& item : core.items) {
        const Expr& e = *item.expr;
        item.type = e.type;
        // A size of 0 means the expression left it unset, so the type's default field size is
        // used.
        item.size = e.size ? e.size : fieldSize(e.type, 0);
        if (item.alias)
            item.outputName = item.alias->name;
        else if (e.kind == ExprKind::Column)
            item.outputName = core.sources[e.source].columns[e.column].name;
        else
            item.outputName = "Expr" + std::to_string(unnamed++);
    }
    // A column name taken twice is qualified by its table.
    std::vector<bool> twice(core.items.size(), false);
    // This pair loop marks every item whose name equals the name of another item, ignoring case.
    for (size_t i = 0; i < core.items.size(); ++i)
        for (size_t j = 0; j < core.items.size(); ++j)
            if (i != j && equalsIgnoreCase(core.items[i].outputName, core.items[j].outputName))
                twice[i] = true;
    for (size_t i = 0; i < core.items.size(); ++i) {
        SelectItem& item = core.items[i];
        // Only unaliased columns are qualified. ID taken from both T and U becomes T.ID and U.ID,
        // while aliased or computed items keep their names.
        if (twice[i] && !item.alias && item.expr->kind == ExprKind::Column)
            item.outputName = core.sources[item.expr->source].jetName + "." + item.outputName;
    }
    // Each sqlName must differ from every earlier sqlName. Three items named X become X, X_1 and
    // X_2. outputName itself is left unchanged.
    for (size_t i = 0; i < core.items.size(); ++i) {
        std::string candidate = core.items[i].outputName;
        for (int suffix = 1;; ++suffix) {
            bool taken = false;
            for (size_t j = 0; j < i; ++j)
                taken = taken || equalsIgnoreCase(core.items[j].sqlName, candidate);
            if (!taken) break;
            candidate = core.items[i].outputName + "_" + std::to_string(suffix);
        }
        core.items[i].sqlName = candidate;
    }
}

// In a single SELECT, ORDER BY binds in the core's scope, so an aggregate there (ORDER BY Sum(x))
// also makes the core aggregate.
void Binder::bindOrderBy(SelectStatement& select) {
    if (select.parts.size() == 1) {
        SelectCore& core = select.parts[0];
        for (OrderItem& o : select.orderBy) {
            bindExpr(*o.expr, Scope{&core, core.items.size(), "the ORDER BY clause", true});
            core.aggregate = core.aggregate || containsAggregate(*o.expr);
        }
        return;
    }
    // A union sorts by the columns of its first SELECT, named as it names them.
    const std::vector<SelectItem>& items = select.parts[0].items;
    // Only unbound Name expressions can match. The loop stops at the first item matched either by
    // column name (with an optional qualifier equal to the source's jetName) or by the item's
    // output name equal to the whole text. Any other expression raises the error.
    for (OrderItem& o : select.orderBy) {
        const Expr& e = *o.expr;
        if (e.kind == ExprKind::Name) {
            for (size_t i = 0; i < items.size() && o.unionColumn < 0; ++i) {
                const Expr& item = *items[i].expr;
                bool byColumn =
                    item.kind == ExprKind::Column && equalsIgnoreCase(item.text, e.parts.back()) &&
                    (e.parts.size() == 1 ||
                     equalsIgnoreCase(select.parts[0].sources[item.source].jetName, e.parts[0]));
                if (byColumn || equalsIgnoreCase(items[i].outputName, e.text))
                    o.unionColumn = static_cast<int>(i);
            }
        }
        if (o.unionColumn < 0)
            raise(err::kOrderBySyntax,
                  "A union query can only be sorted by the columns of its first SELECT.", e.pos);
    }
}

// These checks run only for aggregate cores. A star item fails before its expression is checked,
// and HAVING and ORDER BY expressions must pass the same test as the items.
void Binder::checkGrouping(const SelectCore& core, const std::vector<OrderItem>& orderBy) const {
    if (!core.aggregate) return;
    for (const SelectItem& item : core.items) {
        if (item.fromStar)
            raise(err::kStarInGroupedQuery,
                  "Columns selected with * cannot be grouped; name them in the SELECT list.",
                  item.pos);
        checkGrouped(*item.expr, core);
    }
    if (core.having) checkGrouped(*core.having, core);
    for (const OrderItem& o : orderBy) checkGrouped(*o.expr, core);
}

// An expression equal to a GROUP BY expression passes whole. Aggregate calls pass without looking
// inside them, and a bare column of this level fails. Everything else passes only if all its
// arguments pass. With GROUP BY a, the item a+1 passes through its argument a, while b fails.
void Binder::checkGrouped(const Expr& e, const SelectCore& core) const {
    for (const ExprPtr& g : core.groupBy)
        if (sameExpression(e, *g)) return;
    switch (e.kind) {
        // A non-aggregate call falls through to the argument loop, so Left(a,1) needs a to be
        // grouped.
        case ExprKind::Call:
            if (e.aggregate) return;
            break;
        case ExprKind::Column:
            if (e.outerLevel > 0) return;  // one value for each run of the subquery
            raise(err::kNotInAggregate,
                  "The query does not include the expression '" + e.text +
                      "' in an aggregate function or in its GROUP BY clause.",
                  e.pos);
        // An alias reference is judged by the expression it stands for.
        case ExprKind::AliasRef:
            checkGrouped(*e.aliased, core);
            return;
        default:
            break;
    }
    for (const ExprPtr& arg : e.args) checkGrouped(*arg, core);
}

// Under DISTINCT, each ORDER BY expression must equal some selected expression, as judged by
// sameExpression.
void Binder::checkDistinctOrder(const SelectCore& core,
                                const std::vector<OrderItem>& orderBy) const {
    if (core.quantifier != Quantifier::Distinct) return;
    for (const OrderItem& o : orderBy) {
        bool selected = false;
        for (const SelectItem& item : core.items)
            selected = selected || sameExpression(*item.expr, *o.expr);
        if (!selected)
            raise(err::kOrderByConflictsWithDistinct,
                  "The ORDER BY clause conflicts with DISTINCT: a DISTINCT query can only be "
                  "sorted by columns it selects.",
                  o.expr->pos);
    }
}

// The crosstab rules are applied to the first core. TRANSFORM must hold an aggregate, GROUP BY is
// required, and HAVING and * are refused. PIVOT binds against the sources, while the IN values
// bind with an empty Scope and so with no sources at all.
void Binder::bindTransform(SelectStatement& select) {
    SelectCore& core = select.parts[0];
    bindExpr(*select.transform, Scope{&core, core.items.size(), "TRANSFORM", true});
    if (!containsAggregate(*select.transform) || core.groupBy.empty())
        raise(err::kTransformSyntax,
              "A crosstab query needs an aggregate after TRANSFORM and a GROUP BY clause.",
              select.transform->pos);
    checkGrouped(*select.transform, core);
    if (core.having)
        raise(err::kTransformSyntax, "A crosstab query cannot have a HAVING clause.",
              core.having->pos);
    for (const SelectItem& item : core.items)
        if (item.fromStar)
            raise(err::kTransformSyntax, "A crosstab query cannot select *.", item.pos);
    bindExpr(*select.pivot, Scope{&core, core.items.size(), "the PIVOT clause", false});
    for (ExprPtr& value : select.pivotIn) bindExpr(*value, Scope{});
    // Every parameter a crosstab uses must be declared. The first undeclared one found so far is
    // reported.
    if (!undeclared_.empty())
        raise(err::kUnknownFieldName,
              "The crosstab query uses '" + undeclared_.front().name +
                  "', which is neither a field nor a declared parameter.",
              undeclared_.front().pos);
}

}  // namespace tavrix::engine::sql

// SELECT, UNION, ORDER BY and the FROM clause with its joins; TRANSFORM's PIVOT tail.
#include "engine/parse/Parser.h"
#include "engine/parse/SqlError.h"

namespace tavrix::engine::sql {

// Reads one or more SELECT cores joined by UNION [ALL] into s.parts, with one unionAll flag per
// UNION, so unionAll always has one entry fewer than parts. Only the first core gets allowInto;
// every later part passes false, so INTO after a UNION fails there.
SelectStatement Parser::selectStatement(bool allowInto) {
    SelectStatement s;
    s.parts.push_back(selectCore(allowInto));
    for (;;) {
        // orderBy appends to s.orderBy; when a UNION follows, the next steps discard what it
        // added.
        if (peek().isWord("ORDER")) orderBy(s);
        if (!peek().isWord("UNION")) break;
        // Jet keeps an ORDER BY that ends a union's part before the last; it does not order
        // the union's rows, which only an ORDER BY after the last part does.
        s.orderBy.clear();
        take();
        s.unionAll.push_back(takeWord("ALL"));
        // Each part after UNION must start with SELECT, because selectCore consumes its first
        // token without checking it.
        if (!peek().isWord("SELECT")) fail(err::kSelectSyntax, peek());
        s.parts.push_back(selectCore(false));
    }
    // Later parts cannot carry INTO, so only the first part needs checking.
    if (s.parts.size() > 1 && s.parts[0].into)
        raise(err::kSelectSyntax, "A union query cannot make a table with INTO.",
              s.parts[0].into->pos);
    return s;
}

// The caller must stand on SELECT, since take() consumes it unchecked. Reading stops after HAVING;
// ORDER BY and UNION are left to selectStatement.
SelectCore Parser::selectCore(bool allowInto) {
    SelectCore c;
    c.pos = take().pos;
    if (takeWord("DISTINCT"))
        c.quantifier = Quantifier::Distinct;
    else if (takeWord("DISTINCTROW"))
        c.quantifier = Quantifier::DistinctRow;
    else
        takeWord("ALL");
    if (peek().isWord("TOP")) {
        c.topPos = take().pos;
        const Token& count = peek();
        if (count.kind != TokenKind::Number) fail(err::kSelectSyntax, count);
        take();
        c.hasTop = true;
        c.top = std::strtod(count.text.c_str(), nullptr);
        c.topPercent = takeWord("PERCENT");
        // Integral means the text has no point or exponent. TOP 10 passes, TOP 1e3 fails even
        // though it is whole, TOP 2.5 fails, but TOP 2.5 PERCENT passes. TOP 0 fails either way,
        // and TOP 150 PERCENT fails on the upper bound.
        bool integral = count.text.find_first_of(".eE") == std::string::npos;
        if (c.top <= 0 || (c.topPercent ? c.top > 100 : (!integral || c.top > 9.2e18)))
            raise(err::kSelectSyntax,
                  "TOP needs a whole number of records above 0, or a percentage from 0 to 100.",
                  count.pos);
    }
    selectItems(c);
    if (peek().isWord("INTO")) {
        // INTO is refused in union parts, derived tables and a crosstab's SELECT, which all pass
        // allowInto as false.
        if (!allowInto) fail(err::kSelectSyntax, peek());
        take();
        c.into = name(err::kSelectSyntax);
        c.intoConnect = externalDatabase();
    }
    // FROM is optional, so a SELECT of constants alone parses.
    if (takeWord("FROM")) c.from = fromList();
    if (takeWord("WHERE")) c.where = clauseExpression(err::kWhereSyntax);
    if (takeWord("GROUP")) {
        expectWord("BY", err::kGroupBySyntax);
        do {
            c.groupBy.push_back(clauseExpression(err::kGroupBySyntax));
        } while (takeSymbol(","));
    }
    if (takeWord("HAVING")) c.having = clauseExpression(err::kHavingSyntax);
    return c;
}

void Parser::selectItems(SelectCore& core) {
    do {
        SelectItem item;
        item.pos = peek().pos;
        if (takeSymbol("*")) {
            item.kind = SelectItem::Kind::AllColumns;
        } else if (atName() && peek(1).isSymbol(".") && peek(2).isSymbol("*")) {
            item.kind = SelectItem::Kind::SourceColumns;
            item.qualifier = take().text;
            take();
            take();
        } else {
            if (!atExpressionStart()) fail(err::kSelectSyntax, peek());
            item.expr = topExpression();
            // An alias needs AS here; a bare name after the expression is not read as an alias.
            if (takeWord("AS")) item.alias = name(err::kSelectSyntax);
        }
        core.items.push_back(std::move(item));
    } while (takeSymbol(","));
}

std::vector<std::unique_ptr<TableRef>> Parser::fromList() {
    std::vector<std::unique_ptr<TableRef>> list;
    do {
        list.push_back(joinChain());
    } while (takeSymbol(","));
    // A name or invalid token left after the list means the list ended early. For example, in FROM
    // a b c, a is read with alias b, and c then fails here.
    if (atName() || peek().kind == TokenKind::Invalid) fail(err::kFromSyntax, peek());
    return list;
}

// One table, or two joined; a third join must be nested in parentheses.
std::unique_ptr<TableRef> Parser::joinChain() {
    std::unique_ptr<TableRef> left = tableReference();
    // The lambda only peeks, so it can be reused after ON to detect a second join without
    // consuming it.
    auto joinKind = [this]() -> std::optional<JoinKind> {
        if (peek().isWord("INNER")) return JoinKind::Inner;
        if (peek().isWord("LEFT")) return JoinKind::Left;
        if (peek().isWord("RIGHT")) return JoinKind::Right;
        return std::nullopt;
    };
    std::optional<JoinKind> kind = joinKind();
    if (!kind) {
        if (peek().isWord("JOIN")) fail(err::kJoinSyntax, peek());
        return left;
    }
    auto join = std::make_unique<TableRef>();
    join->isJoin = true;
    join->join = *kind;
    // The join's position is that of its INNER, LEFT or RIGHT keyword.
    join->pos = take().pos;
    if (*kind != JoinKind::Inner) takeWord("OUTER");
    expectWord("JOIN", err::kJoinSyntax);
    join->left = std::move(left);
    join->right = tableReference();
    expectWord("ON", err::kJoinSyntax);
    join->on = topExpression();
    // A second join word fails. Write (a INNER JOIN b ON x) INNER JOIN c ON y instead; the
    // parenthesised join is reached through tableReference's recursion.
    if (joinKind() || peek().isWord("JOIN")) fail(err::kJoinSyntax, peek());
    return join;
}

std::unique_ptr<TableRef> Parser::tableReference() {
    if (peek().isSymbol("(")) {
        // The guard counts one nesting level for the whole parenthesised reference, including a
        // derived table, and gives it back on return or throw.
        NestingGuard guard(*this, peek().pos);
        int open = take().pos;
        if (peek().isWord("SELECT")) return derivedTable(open);
        std::unique_ptr<TableRef> inner = joinChain();
        expectSymbol(")", err::kJoinSyntax);
        return inner;
    }
    auto ref = std::make_unique<TableRef>();
    ref->pos = peek().pos;
    ref->name = name(err::kFromSyntax);
    ref->externalConnect = externalDatabase();
    // Reserved words such as WHERE, INNER or ON are never taken as an alias, because atName
    // rejects them.
    if (takeWord("AS"))
        ref->alias = name(err::kFromSyntax);
    else if (atName())
        ref->alias = name(err::kFromSyntax);
    // IN may come before or after the alias. It is tried again only if it was not found before; a
    // second IN is left to the caller.
    if (!ref->externalConnect) ref->externalConnect = externalDatabase();
    return ref;
}

// After a table's name or alias in FROM, or INSERT INTO's table: IN 'path', or IN ''
// [;DATABASE=path], the Connect form.
std::optional<std::string> Parser::externalDatabase() {
    if (!takeWord("IN")) return std::nullopt;
    if (peek().kind != TokenKind::Text) fail(err::kFromSyntax, peek());
    std::string path = take().text;
    // A non-empty path becomes a Connect string; for example, IN 'data.db' yields
    // ";DATABASE=data.db". An empty path must be followed by a bracketed token, whose text is
    // returned as it is.
    if (!path.empty()) return ";DATABASE=" + path;
    if (peek().kind != TokenKind::BracketName) fail(err::kFromSyntax, peek());
    return take().text;
}

// FROM (SELECT ...) [AS] alias, after its opening parenthesis.
std::unique_ptr<TableRef> Parser::derivedTable(int open) {
    auto ref = std::make_unique<TableRef>();
    ref->pos = open;
    ref->derived = std::make_unique<Statement>();
    SelectStatement select = selectStatement(false);
    // More than one part makes the derived query a union.
    ref->derived->type = select.parts.size() > 1 ? QueryType::Union : QueryType::Select;
    ref->derived->body = std::move(select);
    expectSymbol(")", err::kFromSyntax);
    if (takeWord("AS") || atName()) ref->alias = name(err::kFromSyntax);
    return ref;
}

// The caller stands on ORDER, and take() consumes it unchecked. Items are appended, not replacing
// any already present.
void Parser::orderBy(SelectStatement& select) {
    take();
    expectWord("BY", err::kOrderBySyntax);
    do {
        OrderItem item;
        item.expr = clauseExpression(err::kOrderBySyntax);
        if (takeWord("DESC"))
            item.descending = true;
        else
            takeWord("ASC");
        select.orderBy.push_back(std::move(item));
    } while (takeSymbol(","));
}

// Runs after a TRANSFORM's SELECT has been read; PIVOT must come next.
void Parser::transformTail(SelectStatement& select) {
    expectWord("PIVOT", err::kTransformSyntax);
    // The expression reader takes "p IN (v1, ...)" as one In test: that is the column list.
    select.pivot = topExpression();
    if (select.pivot->kind == ExprKind::In && select.pivot->subquery)
        raise(err::kTransformSyntax, "The column list of PIVOT ... IN cannot be a subquery.",
              select.pivot->pos);
    // For PIVOT p IN (1, 2), args is [p, 1, 2], so the pivot becomes p and pivotIn becomes [1, 2].
    // NOT IN leaves the whole negated test as the pivot, with pivotIn empty.
    if (select.pivot->kind == ExprKind::In && !select.pivot->negated) {
        std::vector<ExprPtr>& parts = select.pivot->args;
        select.pivotIn.assign(std::make_move_iterator(parts.begin() + 1),
                              std::make_move_iterator(parts.end()));
        ExprPtr pivot = std::move(parts.front());
        select.pivot = std::move(pivot);
    }
}

}  // namespace tavrix::engine::sql

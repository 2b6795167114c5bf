// INSERT INTO, UPDATE and DELETE.
#include "engine/parse/Parser.h"
#include "engine/parse/SqlError.h"

namespace tavrix::engine::sql {

// INSERT INTO t [(c, ...)] VALUES (e, ...) | INSERT INTO t [(c, ...)] SELECT ...
InsertStatement Parser::insertStatement() {
    take();
    expectWord("INTO", err::kInsertSyntax);
    InsertStatement s;
    s.table = name(err::kInsertSyntax);
    s.externalConnect = externalDatabase();
    if (takeSymbol("(")) {
        s.columns = nameList(err::kInsertSyntax);
        expectSymbol(")", err::kInsertSyntax);
    }
    if (takeWord("VALUES")) {
        expectSymbol("(", err::kInsertSyntax);
        do {
            if (!atExpressionStart()) fail(err::kInsertSyntax, peek());
            s.values.push_back(topExpression());
        } while (takeSymbol(","));
        expectSymbol(")", err::kInsertSyntax);
    } else if (peek().isWord("SELECT")) {
        s.select = std::make_unique<SelectStatement>(selectStatement(false));
    } else {
        fail(err::kInsertSyntax, peek());
    }
    return s;
}

// UPDATE source SET [t.]c = e, ... [WHERE e]
UpdateStatement Parser::updateStatement() {
    take();
    UpdateStatement s;
    s.source = joinChain();
    expectWord("SET", err::kUpdateSyntax);
    do {
        Assignment a;
        a.pos = peek().pos;
        a.target.push_back(name(err::kUpdateSyntax).name);
        while (takeSymbol(".") || takeSymbol("!"))
            a.target.push_back(name(err::kUpdateSyntax).name);
        expectSymbol("=", err::kUpdateSyntax);
        if (!atExpressionStart()) fail(err::kUpdateSyntax, peek());
        a.value = topExpression();
        s.assignments.push_back(std::move(a));
    } while (takeSymbol(","));
    if (takeWord("WHERE")) s.where = clauseExpression(err::kWhereSyntax);
    return s;
}

// DELETE [DISTINCTROW] [* | t.* | t.field, ...] FROM sources [WHERE e]
DeleteStatement Parser::deleteStatement() {
    DeleteStatement s;
    s.pos = take().pos;
    // DISTINCTROW lets Jet delete through any join: it deletes whole records.
    s.distinctRow = takeWord("DISTINCTROW");
    if (!takeSymbol("*") && atName() && peek(1).isSymbol(".")) {
        // Whole records go either way: a list of fields (as the query designer saves it)
        // only names the table they are deleted from, like t.* does.
        do {
            if (!atName() || !peek(1).isSymbol(".")) fail(err::kDeleteSyntax, peek());
            const Token& table = take();
            take();
            if (!s.target) s.target = NameRef{table.text, table.pos};
            if (takeSymbol("*")) continue;
            if (!atName()) fail(err::kDeleteSyntax, peek());
            take();
        } while (takeSymbol(","));
    }
    expectWord("FROM", err::kDeleteSyntax);
    s.from = fromList();
    if (takeWord("WHERE")) s.where = clauseExpression(err::kWhereSyntax);
    return s;
}

}  // namespace tavrix::engine::sql

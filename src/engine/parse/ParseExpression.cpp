// Expressions, by precedence climbing over Jet's operator levels.

#include "engine/functions/Functions.h"
#include "engine/parse/NumberLiteral.h"
#include "engine/parse/Parser.h"
#include "engine/parse/SqlError.h"
#include "engine/value/DateText.h"

namespace tavrix::engine::sql {

namespace {

// Jet's precedence, low to high.
enum Precedence {
    // Higher values bind tighter. kImp starts at 1, so expression(0) admits every operator.
    kImp = 1,
    kEqv,
    kXor,
    kOr,
    kAnd,
    kNot,
    kComparison,
    kConcat,
    kAddSub,
    kMod,
    kIntDiv,
    kMulDiv,
    kNeg,
    kPow,
};

struct BinaryOperator {
    Op op;
    int precedence;
};

// Symbols match by text and words case-insensitively, so [And] in brackets is a name, not an
// operator. Comparisons are not in these tables; expression reads them through comparisonTail.
std::optional<BinaryOperator> binaryOperator(const Token& t) {
    if (t.kind == TokenKind::Symbol) {
        static const std::pair<std::string_view, BinaryOperator> kSymbols[] = {
            {"^", {Op::Pow, kPow}},        {"*", {Op::Mul, kMulDiv}}, {"/", {Op::Div, kMulDiv}},
            {"\\", {Op::IntDiv, kIntDiv}}, {"+", {Op::Add, kAddSub}}, {"-", {Op::Sub, kAddSub}},
            {"&", {Op::Concat, kConcat}},
        };
        for (const auto& [text, op] : kSymbols)
            if (t.text == text) return op;
        return std::nullopt;
    }
    static const std::pair<std::string_view, BinaryOperator> kWords[] = {
        {"MOD", {Op::Mod, kMod}}, {"AND", {Op::And, kAnd}}, {"OR", {Op::Or, kOr}},
        {"XOR", {Op::Xor, kXor}}, {"EQV", {Op::Eqv, kEqv}}, {"IMP", {Op::Imp, kImp}},
    };
    for (const auto& [text, op] : kWords)
        if (t.isWord(text)) return op;
    return std::nullopt;
}

std::optional<Op> comparisonOperator(const Token& t) {
    static const std::pair<std::string_view, Op> kComparisons[] = {
        {"=", Op::Eq}, {"<>", Op::Ne}, {"<", Op::Lt}, {"<=", Op::Le}, {">", Op::Gt}, {">=", Op::Ge},
    };
    for (const auto& [text, op] : kComparisons)
        if (t.isSymbol(text)) return op;
    return std::nullopt;
}

// NOT starts a comparison only before LIKE, BETWEEN or IN; any other NOT ends the operand.
bool startsComparisonTail(const Token& t, const Token& next) {
    if (comparisonOperator(t) || t.isWord("LIKE") || t.isWord("IS") || t.isWord("BETWEEN") ||
        t.isWord("IN"))
        return true;
    return t.isWord("NOT") && (next.isWord("LIKE") || next.isWord("BETWEEN") || next.isWord("IN"));
}

}  // namespace

ExprPtr Parser::node(ExprKind kind, int pos, int end) {
    auto e = std::make_unique<Expr>();
    e->kind = kind;
    e->pos = pos;
    e->end = end;
    return e;
}

// A parent is one level higher than its tallest child, and the limit is checked at the parent's
// position. The parent's end grows to cover the child but its pos never moves, so a node starts at
// its own first token or at its left operand.
void Parser::adopt(Expr& parent, ExprPtr child) {
    if (child->height + 1 > parent.height) parent.height = child->height + 1;
    if (parent.height > kMaxExpressionHeight)
        raise(err::kQueryTooComplex,
              "The query is too complex: an expression has more than " +
                  std::to_string(kMaxExpressionHeight) + " levels of operators.",
              parent.pos);
    if (child->end > parent.end) parent.end = child->end;
    parent.args.push_back(std::move(child));
}

// The node starts with left's span, and adopt stretches its end over right.
ExprPtr Parser::binary(Op op, ExprPtr left, ExprPtr right) {
    ExprPtr e = node(ExprKind::Binary, left->pos, left->end);
    e->op = op;
    adopt(*e, std::move(left));
    adopt(*e, std::move(right));
    return e;
}

// Invalid counts as a start, so clauseExpression does not fail on it with the clause's number and
// the expression parser meets it instead. A reserved word starts an expression only as NOT, NULL,
// a truth constant or a reserved function name.
bool Parser::atExpressionStart() const {
    const Token& t = peek();
    switch (t.kind) {
        case TokenKind::Number:
        case TokenKind::Text:
        case TokenKind::Date:
        case TokenKind::BracketName:
        case TokenKind::Invalid:
            return true;
        case TokenKind::Symbol:
            return t.text == "(" || t.text == "-" || t.text == "+";
        case TokenKind::Word:
            return !atReservedWord() || t.isWord("NOT") || t.isWord("NULL") || atTruthConstant() ||
                   atReservedFunctionName();
        case TokenKind::End:
            return false;
    }
    return false;
}

// True, False and their synonyms Yes, No, On and Off; in brackets each is a name.
bool Parser::atTruthConstant() const {
    const Token& t = peek();
    return t.isWord("TRUE") || t.isWord("YES") || t.isWord("ON") || t.isWord("FALSE") ||
           t.isWord("NO") || t.isWord("OFF");
}

// Left, Right and Asc are reserved words of the statement syntax and names of functions:
// followed by a parenthesis they are the function.
bool Parser::atReservedFunctionName() const {
    return peek().kind == TokenKind::Word && peek(1).isSymbol("(") && findFunction(peek().text);
}

// expressionStart_ is restored afterwards, so an expression read inside a subquery leaves the
// outer one's start in place. A token after the expression that could begin another operand means
// two operands stand side by side, as in "a b" or "1 2", and is reported as a missing operator.
ExprPtr Parser::topExpression() {
    int saved = expressionStart_;
    expressionStart_ = peek().pos;
    ExprPtr e = expression(0);
    const Token& next = peek();
    bool operandFollows = next.kind == TokenKind::Number || next.kind == TokenKind::Text ||
                          next.kind == TokenKind::Date || next.kind == TokenKind::BracketName ||
                          next.kind == TokenKind::Invalid || next.isSymbol("(") ||
                          (next.kind == TokenKind::Word && !atReservedWord());
    if (operandFollows) failExpression("missing operator", next);
    expressionStart_ = saved;
    return e;
}

ExprPtr Parser::clauseExpression(int number) {
    if (!atExpressionStart()) fail(number, peek());
    return topExpression();
}

// Read at concatenation precedence, so no comparison and no And or Or joins the value, though a
// leading Not is still read.
ExprPtr Parser::valueExpression() {
    if (!atExpressionStart()) fail(err::kFieldDefinitionSyntax, peek());
    return expression(kConcat);
}

ExprPtr Parser::expression(int minPrecedence) {
    NestingGuard guard(*this, peek().pos);
    ExprPtr left;
    const Token& first = peek();
    // Not's operand is read at kNot: Not a = b is Not (a = b), because comparison binds tighter,
    // while Not a And b stops before And. A minus reads at kNeg, so -2 ^ 2 is -(2 ^ 2); a unary
    // plus makes no node.
    if (first.isWord("NOT")) {
        take();
        left = node(ExprKind::Unary, first.pos, first.end);
        left->op = Op::Not;
        adopt(*left, expression(kNot));
    } else if (first.isSymbol("-")) {
        take();
        left = node(ExprKind::Unary, first.pos, first.end);
        left->op = Op::Neg;
        adopt(*left, expression(kNeg));
    } else if (first.isSymbol("+")) {
        take();
        left = expression(kNeg);
    } else {
        left = primary();
    }
    for (;;) {
        // Comparisons are tried before binary operators, and only at levels that allow them. The
        // result becomes the new left, so a = b = c reads (a = b) = c.
        if (kComparison >= minPrecedence && startsComparisonTail(peek(), peek(1))) {
            left = comparisonTail(std::move(left));
            continue;
        }
        std::optional<BinaryOperator> op = binaryOperator(peek());
        if (!op || op->precedence < minPrecedence) return left;
        take();
        // Reading the right side one level higher makes every binary operator left-associative: 8
        // - 3 - 2 is (8 - 3) - 2, and 2 ^ 3 ^ 2 is (2 ^ 3) ^ 2.
        ExprPtr right = expression(op->precedence + 1);
        left = binary(op->op, std::move(left), std::move(right));
    }
}

ExprPtr Parser::comparisonTail(ExprPtr left) {
    if (std::optional<Op> op = comparisonOperator(peek())) {
        take();
        const Token& quantifier = peek();
        // The quantifier is taken only before ( SELECT; otherwise ANY, SOME or ALL is left to the
        // right operand.
        bool any = quantifier.isWord("ANY") || quantifier.isWord("SOME");
        if ((any || quantifier.isWord("ALL")) && peek(1).isSymbol("(") &&
            peek(2).isWord("SELECT")) {
            take();
            ExprPtr e = node(ExprKind::Quantified, left->pos, left->end);
            e->op = *op;
            e->text = any ? "ANY" : "ALL";
            adopt(*e, std::move(left));
            readSubquery(*e);
            return e;
        }
        // The right operand is read at kConcat, so in a = b And c it stops before And.
        return binary(*op, std::move(left), expression(kConcat));
    }
    // This NOT is the one before LIKE, BETWEEN or IN; for IS, the NOT after IS is read instead.
    bool negated = takeWord("NOT");
    ExprPtr e;
    if (takeWord("LIKE")) {
        e = node(ExprKind::Like, left->pos, left->end);
        adopt(*e, std::move(left));
        adopt(*e, expression(kConcat));
    } else if (takeWord("IS")) {
        e = node(ExprKind::IsNull, left->pos, left->end);
        negated = takeWord("NOT");
        const Token& null = peek();
        if (!takeWord("NULL")) failExpression("Is must be followed by Null or Not Null", null);
        e->end = null.end;
        adopt(*e, std::move(left));
    } else if (takeWord("BETWEEN")) {
        e = node(ExprKind::Between, left->pos, left->end);
        adopt(*e, std::move(left));
        // The bounds are read at kConcat, so the And between them is not taken as a logical And.
        adopt(*e, expression(kConcat));
        if (!takeWord("AND")) failExpression("Between needs And", peek());
        adopt(*e, expression(kConcat));
    } else if (takeWord("IN")) {
        e = node(ExprKind::In, left->pos, left->end);
        adopt(*e, std::move(left));
        // With a subquery the negation is set and the node returned here, with no list to read.
        if (atSubquery()) {
            readSubquery(*e);
            e->negated = negated;
            return e;
        }
        if (!takeSymbol("(")) failExpression("In needs a list in parentheses", peek());
        // List items are read at the lowest level, since the parentheses bound them.
        do {
            adopt(*e, expression(0));
        } while (takeSymbol(","));
        const Token& close = peek();
        if (!takeSymbol(")")) failExpression("missing closing parenthesis", close);
        e->end = close.end;
    } else {
        failExpression("missing operator", tokens_[at_]);
    }
    e->negated = negated;
    return e;
}

ExprPtr Parser::primary() {
    const Token& t = peek();
    if (atSubquery()) {
        ExprPtr e = node(ExprKind::Subquery, t.pos, t.end);
        readSubquery(*e);
        return e;
    }
    // EXISTS counts only before ( SELECT; the node starts at EXISTS, and readSubquery stretches it
    // to the closing parenthesis.
    if (t.isWord("EXISTS") && peek(1).isSymbol("(") && peek(2).isWord("SELECT")) {
        take();
        ExprPtr e = node(ExprKind::Exists, t.pos, t.end);
        readSubquery(*e);
        return e;
    }
    // The inner node is returned with no node of its own, widened to span the parentheses.
    if (t.isSymbol("(")) {
        take();
        ExprPtr inner = expression(0);
        const Token& close = peek();
        if (!takeSymbol(")")) failExpression("missing closing parenthesis", close);
        inner->pos = t.pos;
        inner->end = close.end;
        return inner;
    }
    if (t.kind == TokenKind::Number || t.kind == TokenKind::Text || t.kind == TokenKind::Date ||
        atTruthConstant() || t.isWord("NULL"))
        return literal();
    if (atName() || atReservedFunctionName()) return nameOrCall();
    failExpression("missing operand", t);
}

bool Parser::atSubquery() const { return peek().isSymbol("(") && peek(1).isWord("SELECT"); }

// "(SELECT ...)" into e's subquery; e ends at the closing parenthesis.
void Parser::readSubquery(Expr& e) {
    // The opening parenthesis is taken here, so callers leave it unread. The count goes up before
    // selectStatement and down after it, so the limit counts subqueries nested inside subqueries,
    // not ones side by side. A select of more than one part is typed Union.
    const Token& open = take();
    if (++subqueryNesting_ > kMaxSubqueryNesting)
        raise(err::kQueryTooComplex,
              "The query is too complex: subqueries nest more than " +
                  std::to_string(kMaxSubqueryNesting) + " deep.",
              open.pos);
    e.subquery = std::make_unique<Statement>();
    SelectStatement select = selectStatement(false);
    e.subquery->type = select.parts.size() > 1 ? QueryType::Union : QueryType::Select;
    e.subquery->body = std::move(select);
    --subqueryNesting_;
    const Token& close = peek();
    if (!takeSymbol(")")) failExpression("missing closing parenthesis", close);
    e.end = close.end;
}

// Reached only for a literal token, a truth constant or NULL, so a token that matches none of the
// branches is a number.
ExprPtr Parser::literal() {
    const Token& t = take();
    if (t.isWord("TRUE") || t.isWord("YES") || t.isWord("ON"))
        return node(ExprKind::True, t.pos, t.end);
    if (t.isWord("FALSE") || t.isWord("NO") || t.isWord("OFF"))
        return node(ExprKind::False, t.pos, t.end);
    if (t.isWord("NULL")) return node(ExprKind::Null, t.pos, t.end);
    if (t.kind == TokenKind::Text) {
        ExprPtr e = node(ExprKind::Text, t.pos, t.end);
        e->text = t.text;
        return e;
    }
    if (t.kind == TokenKind::Date) {
        std::optional<double> days = parseDateText(t.text);
        if (!days) failExpression("not a valid date", t);
        ExprPtr e = node(ExprKind::Date, t.pos, t.end);
        e->number = *days;
        return e;
    }
    // All readings are kept: the text as written, the integer with isInteger, and the double.
    std::optional<NumberLiteral> number = readNumberLiteral(t.text);
    if (!number) failExpression("the number is too large", t);
    ExprPtr e = node(ExprKind::Number, t.pos, t.end);
    e->text = t.text;
    e->isInteger = number->isInteger;
    e->integer = number->integer;
    e->number = number->number;
    return e;
}

ExprPtr Parser::nameOrCall() {
    const Token& first = take();
    // Only an unbracketed word followed by ( is a call. [Len](x) reads as the name Len, and the (
    // left after it makes topExpression report a missing operator.
    if (first.kind == TokenKind::Word && peek().isSymbol("(")) {
        take();
        ExprPtr call = node(ExprKind::Call, first.pos, first.end);
        call->text = first.text;
        if (!peek().isSymbol(")")) {
            do {
                // * is an argument only when it is the whole argument, as in Count(*); anywhere
                // else it is multiplication.
                if (peek().isSymbol("*") && peek(1).isSymbol(")")) {
                    const Token& star = take();
                    adopt(*call, node(ExprKind::Star, star.pos, star.end));
                } else {
                    adopt(*call, expression(0));
                }
            } while (takeSymbol(","));
        }
        const Token& close = peek();
        if (!takeSymbol(")")) failExpression("missing closing parenthesis", close);
        call->end = close.end;
        return call;
    }
    ExprPtr e = node(ExprKind::Name, first.pos, first.end);
    e->parts.push_back(first.text);
    // laterNameParts reads any further parts after . or !; false means a separator with no name
    // after it.
    if (!laterNameParts(e->parts, e->separators))
        failExpression("a name must follow . or !", peek());
    e->end = tokens_[at_ - 1].end;
    // A reference of several parts keeps its brackets and bangs as its name.
    e->text =
        e->parts.size() == 1 ? e->parts[0] : std::string(sql_.substr(e->pos, e->end - e->pos));
    return e;
}

}  // namespace tavrix::engine::sql

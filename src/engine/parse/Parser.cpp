/*
 * Turns one SQL string into a Statement. The constructor tokenizes all the text at once, and a
 * cursor then walks the token vector through peek, take and the takeWord, takeSymbol and expect
 * helpers that every statement reader builds on. statement() reads an optional PARAMETERS list and
 * dispatches on the first word to the SELECT, TRANSFORM, INSERT, UPDATE, DELETE, CREATE, DROP or
 * ALTER readers, setting the query type. It then allows one semicolon and requires the end token.
 * Syntax errors go through fail and failExpression, which quote the offending source text and
 * throw through raise. NestingGuard bounds recursion with a counter shared on the parser.
 */
#include "engine/parse/Parser.h"

#include <algorithm>

#include "engine/parse/ParameterName.h"
#include "engine/parse/SqlError.h"
#include "engine/parse/TypeNames.h"
#include "engine/value/TextCompare.h"

namespace tavrix::engine::sql {

namespace {

// Words that end or structure a clause and so can never be an unbracketed name.
constexpr std::string_view kReservedWords[] = {
    "ALL",         "AND",       "AS",    "ASC",        "BETWEEN", "BY",     "DESC",   "DISTINCT",
    "DISTINCTROW", "EQV",       "FALSE", "FROM",       "GROUP",   "HAVING", "IMP",    "IN",
    "INNER",       "INTO",      "IS",    "JOIN",       "LIKE",    "MOD",    "NOT",    "NULL",
    "ON",          "OR",        "ORDER", "PARAMETERS", "PIVOT",   "RIGHT",  "SELECT", "SET",
    "TOP",         "TRANSFORM", "TRUE",  "UNION",      "VALUES",  "WHERE",  "XOR",    "LEFT",
};

// Maps a clause's error number to the opening of its message; fail appends where the error lies.
// Any number not listed falls back to a plain "Syntax error".
const char* clauseWording(int number) {
    switch (number) {
        case err::kInvalidStatement:
            return "The statement is not valid SQL; expected DELETE, INSERT, PROCEDURE, SELECT "
                   "or UPDATE";
        case err::kFromSyntax:
            return "Syntax error in the FROM clause";
        case err::kGroupBySyntax:
            return "Syntax error in the GROUP BY clause";
        case err::kHavingSyntax:
            return "Syntax error in the HAVING clause";
        case err::kWhereSyntax:
            return "Syntax error in the WHERE clause";
        case err::kInsertSyntax:
            return "Syntax error in the INSERT INTO statement";
        case err::kJoinSyntax:
            return "Syntax error in the JOIN operation";
        case err::kOrderBySyntax:
            return "Syntax error in the ORDER BY clause";
        case err::kParametersSyntax:
            return "Syntax error in the PARAMETERS declaration";
        case err::kSelectSyntax:
            return "The SELECT statement has a misspelt or missing word, or wrong punctuation";
        case err::kCharactersAfterEnd:
            return "There are characters after the end of the statement";
        case err::kTransformSyntax:
            return "Syntax error in the TRANSFORM statement";
        case err::kUpdateSyntax:
            return "Syntax error in the UPDATE statement";
        case err::kDeleteSyntax:
            return "Syntax error in the DELETE statement";
        case err::kCreateTableSyntax:
            return "Syntax error in the CREATE TABLE statement";
        case err::kCreateIndexSyntax:
            return "Syntax error in the CREATE INDEX statement";
        case err::kFieldDefinitionSyntax:
            return "Syntax error in the field definition";
        case err::kConstraintSyntax:
            return "Syntax error in the CONSTRAINT clause";
        case err::kAlterTableSyntax:
            return "Syntax error in the ALTER TABLE statement";
        case err::kDropSyntax:
            return "Syntax error in the DROP statement";
        default:
            return "Syntax error";
    }
}

// Text over 60 characters keeps its first 60 plus "...", so an 80-character tail is quoted as 63
// characters.
std::string shortened(std::string_view text) {
    constexpr size_t kMax = 60;
    if (text.size() <= kMax) return std::string(text);
    return std::string(text.substr(0, kMax)) + "...";
}

}  // namespace

Statement parseStatement(std::string_view sql) { return Parser(sql).statement(); }

// sql_ is a view, so the caller's text must outlive the Parser; nearText and failExpression slice
// it for messages.
Parser::Parser(std::string_view sql) : sql_(sql), tokens_(tokenize(sql)) {}

// An index past the vector yields the last token, so lookahead such as peek(2) stays in bounds
// near the end.
const Token& Parser::peek(int ahead) const {
    size_t i = at_ + static_cast<size_t>(ahead);
    return i < tokens_.size() ? tokens_[i] : tokens_.back();
}

// The cursor never moves past the last token, so taking repeatedly at the end keeps returning that
// same token.
const Token& Parser::take() {
    const Token& t = peek();
    if (at_ + 1 < tokens_.size()) ++at_;
    return t;
}

bool Parser::takeWord(std::string_view keyword) {
    if (!peek().isWord(keyword)) return false;
    take();
    return true;
}

bool Parser::takeSymbol(std::string_view symbol) {
    if (!peek().isSymbol(symbol)) return false;
    take();
    return true;
}

// fail never returns, so the expect helpers either consume the token or throw.
void Parser::expectWord(std::string_view keyword, int number) {
    if (!takeWord(keyword)) fail(number, peek());
}

void Parser::expectSymbol(std::string_view symbol, int number) {
    if (!takeSymbol(symbol)) fail(number, peek());
}

// Only unbracketed words are checked, so a bracketed [Order] is never reserved and atName accepts
// it.
bool Parser::atReservedWord() const {
    if (peek().kind != TokenKind::Word) return false;
    for (std::string_view w : kReservedWords)
        if (peek().isWord(w)) return true;
    return false;
}

bool Parser::atName() const {
    return peek().kind == TokenKind::BracketName ||
           (peek().kind == TokenKind::Word && !atReservedWord());
}

NameRef Parser::name(int number) {
    if (!atName()) fail(number, peek());
    const Token& t = take();
    return NameRef{t.text, t.pos};
}

// For a.b!c the caller passes parts as [a]; the loop adds b and c, and separators becomes ".!".
// For a.( the dot is consumed and false is returned, leaving the parser on "(".
bool Parser::laterNameParts(std::vector<std::string>& parts, std::string& separators) {
    while (peek().isSymbol(".") || peek().isSymbol("!")) {
        const Token& part = peek(1);
        if (part.kind != TokenKind::Word && part.kind != TokenKind::BracketName) {
            take();
            return false;
        }
        separators += take().text;
        parts.push_back(take().text);
    }
    return true;
}

// Quotes the source between the token's start and end, as it was written, rather than the token's
// text.
std::string Parser::nearText(const Token& token) const {
    return shortened(sql_.substr(token.pos, token.end - token.pos));
}

void Parser::fail(int number, const Token& at) const {
    // An invalid token that opens with [ gets the bracketing error, whatever clause number the
    // caller passed.
    if (at.kind == TokenKind::Invalid && !at.text.empty() && at.text[0] == '[')
        raise(err::kInvalidBracketing,
              "The name '" + nearText(at) +
                  "' is bracketed wrongly: a name in brackets must "
                  "end with ] and may not contain [.",
              at.pos);
    std::string message = clauseWording(number);
    // At the end there is nothing to quote. A characters-after-end error quotes the whole
    // remaining text; any other error quotes only the token.
    if (at.kind == TokenKind::End)
        message += " at the end of the statement.";
    else if (number == err::kCharactersAfterEnd)
        message += ": '" + shortened(sql_.substr(at.pos)) + "'.";
    else
        message += " near '" + nearText(at) + "'.";
    raise(number, std::move(message), at.pos);
}

void Parser::failExpression(const char* detail, const Token& at) const {
    // An unterminated bracket goes through fail for its own error. An unterminated quote or #
    // replaces the caller's detail with a clearer one.
    if (at.kind == TokenKind::Invalid && !at.text.empty()) {
        char c = at.text[0];
        if (c == '[') fail(err::kExpressionSyntax, at);
        if (c == '\'' || c == '"') detail = "text without its closing quote";
        if (c == '#') detail = "date without its closing #";
    }
    // Quotes from where the current expression began through the bad token. With expressionStart_
    // at 10 and a token spanning 15 to 18, positions 10 to 18 are shown; the minimum covers a
    // token before that start.
    int start = expressionStart_ < at.pos ? expressionStart_ : at.pos;
    std::string_view text = sql_.substr(start, at.end - start);
    raise(
        err::kExpressionSyntax,
        std::string("Syntax error (") + detail + ") in query expression '" + shortened(text) + "'.",
        at.pos);
}

NestingGuard::NestingGuard(Parser& parser, int pos) : parser_(parser) {
    // The counter is lowered again before raising, because a throwing constructor never runs its
    // destructor and the count would otherwise stay raised. With a limit of 100, entering the
    // 101st level raises.
    if (++parser_.nesting_ > kMaxNesting) {
        --parser_.nesting_;
        raise(err::kQueryTooComplex,
              "The query is too complex: it nests parentheses, operators or joins more than " +
                  std::to_string(kMaxNesting) + " deep.",
              pos);
    }
}

Statement Parser::statement() {
    Statement s;
    // PARAMETERS is accepted only before the statement word, and its declarations go into
    // s.declared.
    if (peek().isWord("PARAMETERS")) parameters(s);
    const Token& first = peek();
    if (first.isWord("SELECT")) {
        // Only the top-level SELECT may make a table. A union is checked before INTO, and INTO on
        // a union was already refused inside selectStatement.
        SelectStatement select = selectStatement(true);
        if (select.parts.size() > 1)
            s.type = QueryType::Union;
        else if (select.parts[0].into)
            s.type = QueryType::MakeTable;
        s.body = std::move(select);
    } else if (first.isWord("TRANSFORM")) {
        take();
        // The aggregate comes before the SELECT but is stored on it afterwards as
        // select.transform.
        ExprPtr aggregate = topExpression();
        // The alias names nothing in the result (the pivot values name the columns).
        if (takeWord("AS")) name(err::kTransformSyntax);
        if (!peek().isWord("SELECT")) fail(err::kTransformSyntax, peek());
        SelectStatement select = selectStatement(false);
        if (select.parts.size() > 1)
            raise(err::kTransformSyntax, "A crosstab query cannot be a union.", first.pos);
        select.transform = std::move(aggregate);
        transformTail(select);
        s.type = QueryType::Crosstab;
        s.body = std::move(select);
    } else if (first.isWord("INSERT")) {
        s.type = QueryType::Append;
        s.body = insertStatement();
    } else if (first.isWord("UPDATE")) {
        s.type = QueryType::Update;
        s.body = updateStatement();
    } else if (first.isWord("DELETE")) {
        s.type = QueryType::Delete;
        s.body = deleteStatement();
    } else if (first.isWord("CREATE")) {
        // createStatement builds a whole Statement; only its body is kept, and the type is set
        // here.
        Statement ddl = createStatement();
        s.type = QueryType::DataDefinition;
        s.body = std::move(ddl.body);
    } else if (first.isWord("DROP")) {
        s.type = QueryType::DataDefinition;
        s.body = dropStatement();
    } else if (first.isWord("ALTER")) {
        s.type = QueryType::DataDefinition;
        s.body = alterStatement();
    } else {
        fail(err::kInvalidStatement, first);
    }
    // After one optional semicolon, any token other than the end raises the characters-after-end
    // error, quoting the rest of the text.
    takeSymbol(";");
    if (peek().kind != TokenKind::End) fail(err::kCharactersAfterEnd, peek());
    return s;
}

// PARAMETERS name type [, name type] ... ;
void Parser::parameters(Statement& statement) {
    take();
    for (;;) {
        if (!atName()) fail(err::kParametersSyntax, peek());
        const Token& nameToken = take();
        ParameterDecl decl;
        decl.pos = nameToken.pos;
        std::vector<std::string> parts{nameToken.text};
        std::string separators;
        // A multi-part name such as a!b.c is joined with its separators by parameterName before
        // being stored.
        if (!laterNameParts(parts, separators)) fail(err::kParametersSyntax, peek());
        decl.name = parameterName(parts, separators);
        if (peek().kind != TokenKind::Word) fail(err::kParametersSyntax, peek());
        // The type must be a word that parameterTypeByName knows; anything else fails on that
        // word.
        std::optional<JetType> type = parameterTypeByName(peek().text);
        if (!type) fail(err::kParametersSyntax, peek());
        take();
        decl.type = *type;
        if (takeSymbol("(")) {  // Text (50): the size is accepted and not kept
            if (peek().kind != TokenKind::Number) fail(err::kParametersSyntax, peek());
            take();
            expectSymbol(")", err::kParametersSyntax);
        }
        // Record sources of subforms declare a name again; the first declaration stands.
        bool again = std::any_of(
            statement.declared.begin(), statement.declared.end(),
            [&](const ParameterDecl& other) { return equalsIgnoreCase(other.name, decl.name); });
        // Names are compared ignoring case, so a later [X] after [x] is dropped and the first
        // declaration's type is kept.
        if (!again) statement.declared.push_back(std::move(decl));
        if (takeSymbol(",")) continue;
        // The list must end with a semicolon before the statement begins.
        expectSymbol(";", err::kParametersSyntax);
        return;
    }
}

}  // namespace tavrix::engine::sql

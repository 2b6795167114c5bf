#pragma once
// The recursive-descent parser of Jet SQL. One Parser reads one statement; its members are
// split by statement kind over ParseExpression.cpp, ParseSelect.cpp, ParseModify.cpp and
// ParseDdl.cpp. Syntax errors carry Jet's number for the clause, name the offending text
// and give its position.

#include <string_view>
#include <vector>

#include "engine/parse/Ast.h"
#include "engine/parse/Lexer.h"

namespace tavrix::engine::sql {

// Parses a whole statement: optional PARAMETERS, the statement, an optional semicolon.
Statement parseStatement(std::string_view sql);

// Parses a field's default value as the catalogue keeps it: the expression of a DEFAULT
// clause, or the text older design tools store with a leading "=" ("=Date()").
ExprPtr parseDefaultValue(std::string_view text);

class Parser {
  public:
    explicit Parser(std::string_view sql);
    Statement statement();
    // A default value and nothing after it.
    ExprPtr wholeDefaultValue();

  private:
    friend class NestingGuard;

    // Tokens
    const Token& peek(int ahead = 0) const;
    const Token& take();
    bool takeWord(std::string_view keyword);
    bool takeSymbol(std::string_view symbol);
    void expectWord(std::string_view keyword, int number);
    void expectSymbol(std::string_view symbol, int number);
    bool atReservedWord() const;
    bool atReservedFunctionName() const;  // ParseExpression.cpp
    bool atTruthConstant() const;         // ParseExpression.cpp
    bool atName() const;                  // an unbracketed non-reserved word or a bracketed name
    NameRef name(int number);
    // The parts after a name's first, each after its . or !; false when a separator is not
    // followed by a name (the parser then stands on what follows it).
    bool laterNameParts(std::vector<std::string>& parts, std::string& separators);
    std::string nearText(const Token& token) const;
    [[noreturn]] void fail(int number, const Token& at) const;
    [[noreturn]] void failExpression(const char* detail, const Token& at) const;

    // PARAMETERS
    void parameters(Statement& statement);

    // Expressions (ParseExpression.cpp)
    ExprPtr topExpression();
    // The expression a clause begins with; a clause without one is that clause's error.
    ExprPtr clauseExpression(int number);
    ExprPtr expression(int minPrecedence);
    // An expression without comparisons or logic, as a DEFAULT clause takes: what follows it
    // (NOT NULL, a constraint) is not read as part of it.
    ExprPtr valueExpression();
    ExprPtr comparisonTail(ExprPtr left);
    bool atExpressionStart() const;
    ExprPtr primary();
    ExprPtr nameOrCall();
    ExprPtr literal();
    bool atSubquery() const;  // at "(" SELECT
    void readSubquery(Expr& e);
    ExprPtr node(ExprKind kind, int pos, int end);
    ExprPtr binary(Op op, ExprPtr left, ExprPtr right);
    void adopt(Expr& parent, ExprPtr child);

    // SELECT (ParseSelect.cpp)
    SelectStatement selectStatement(bool allowInto);
    SelectCore selectCore(bool allowInto);
    void selectItems(SelectCore& core);
    std::vector<std::unique_ptr<TableRef>> fromList();
    std::unique_ptr<TableRef> joinChain();
    std::unique_ptr<TableRef> tableReference();
    std::optional<std::string> externalDatabase();
    std::unique_ptr<TableRef> derivedTable(int open);
    void orderBy(SelectStatement& select);
    void transformTail(SelectStatement& select);

    // INSERT, UPDATE, DELETE (ParseModify.cpp)
    InsertStatement insertStatement();
    UpdateStatement updateStatement();
    DeleteStatement deleteStatement();

    // CREATE, DROP (ParseDdl.cpp)
    Statement createStatement();
    CreateTableStatement createTable();
    ColumnSpec columnSpec();
    std::string defaultValueText();
    TableConstraint tableConstraint();
    Cascades referenceActions();
    std::vector<NameRef> nameList(int number);
    CreateIndexStatement createIndex(bool unique);
    DropStatement dropStatement();
    AlterTableStatement alterStatement();

    std::string_view sql_;
    std::vector<Token> tokens_;
    size_t at_ = 0;
    int nesting_ = 0;
    int subqueryNesting_ = 0;
    int expressionStart_ = 0;  // where the expression being read began, for 3075's text
};

// Counts the parser's recursion (parenthesised and unary nesting) and stops runaway depth
// with a clear error before the stack is at risk.
class NestingGuard {
  public:
    NestingGuard(Parser& parser, int pos);
    ~NestingGuard() { --parser_.nesting_; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;

  private:
    Parser& parser_;
};

// Limits that keep every later pass's recursion shallow.
inline constexpr int kMaxNesting = 100;
inline constexpr int kMaxExpressionHeight = 400;
inline constexpr int kMaxSubqueryNesting = 8;

}  // namespace tavrix::engine::sql

#include "engine/parse/LiteralShape.h"

#include "engine/parse/Lexer.h"
#include "engine/parse/NumberLiteral.h"
#include "engine/value/DateText.h"

namespace tavrix::engine::sql {

namespace {

// The value a literal token is bound as, and the letter the key gives its Jet type; nullopt
// when it cannot be lifted.
struct Lifted {
    Value value;
    char type;
};

std::optional<Lifted> lift(const Token& token) {
    switch (token.kind) {
        case TokenKind::Text:
            return Lifted{Value::text(token.text), 't'};
        case TokenKind::Date:
            if (auto days = parseDateText(token.text)) return Lifted{Value::date(Date{*days}), 'd'};
            return std::nullopt;
        case TokenKind::Number: {
            auto number = readNumberLiteral(token.text);
            if (!number || !bindsAsWritten(*number)) return std::nullopt;
            if (!number->isInteger) return Lifted{Value::doubleValue(number->number), 'r'};
            char type = numberLiteralType(*number) == JetType::Integer ? 'i' : 'l';
            return Lifted{Value::longValue(static_cast<int32_t>(number->integer)), type};
        }
        default:
            return std::nullopt;
    }
}

bool isLiteral(const Token& token) {
    return token.kind == TokenKind::Text || token.kind == TokenKind::Date ||
           token.kind == TokenKind::Number;
}

// The index of the VALUES keyword that opens the statement's value list, at the top level.
std::optional<size_t> valuesKeyword(const std::vector<Token>& tokens) {
    int depth = 0;
    for (size_t i = 0; i + 1 < tokens.size(); ++i) {
        if (tokens[i].isSymbol("(")) ++depth;
        if (tokens[i].isSymbol(")")) --depth;
        if (depth == 0 && tokens[i].isWord("VALUES") && tokens[i + 1].isSymbol("(")) return i;
    }
    return std::nullopt;
}

}  // namespace

std::optional<LiteralShape> insertValuesShape(std::string_view jetSql) {
    std::vector<Token> tokens = tokenize(jetSql);
    if (tokens.empty() || !tokens[0].isWord("INSERT")) return std::nullopt;
    auto values = valuesKeyword(tokens);
    if (!values) return std::nullopt;

    LiteralShape shape;
    shape.key.push_back('\0');
    int depth = 0;  // within the value list: 1 at its own level
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        if (token.kind == TokenKind::Invalid) return std::nullopt;
        if (i > *values && token.isSymbol("(")) ++depth;
        if (i > *values && token.isSymbol(")")) --depth;
        // A value of the list that is one literal token: between the list's own parenthesis
        // or commas.
        bool listValue = depth == 1 && i > *values + 1 && isLiteral(token) &&
                         i + 1 < tokens.size() &&
                         (tokens[i - 1].isSymbol(",") || tokens[i - 1].isSymbol("(")) &&
                         (tokens[i + 1].isSymbol(",") || tokens[i + 1].isSymbol(")"));
        if (listValue) {
            auto lifted = lift(token);
            if (!lifted) return std::nullopt;
            shape.key += '?';
            shape.key += lifted->type;
            shape.values.push_back(std::move(lifted->value));
            shape.positions.push_back(token.pos);
        } else {
            // Kind and length first, so no text can read as two tokens.
            shape.key += static_cast<char>('A' + static_cast<int>(token.kind));
            shape.key += std::to_string(token.text.size());
            shape.key += ':';
            shape.key += token.text;
        }
    }
    if (shape.values.empty()) return std::nullopt;
    return shape;
}

}  // namespace tavrix::engine::sql

#pragma once
// The Jet SQL lexer: turns the statement text into tokens with their positions, byte offsets in
// the UTF-8 text.
// It never fails: text it cannot read becomes an Invalid token, and the parser reports it
// with the number that fits the clause it was met in.

#include <string>
#include <string_view>
#include <vector>

namespace tavrix::engine::sql {

enum class TokenKind {
    Word,         // an unbracketed name or keyword
    BracketName,  // [any text]; text holds what is between the brackets
    Number,       // text holds the digits as written
    Text,         // 'text' or "text"; text holds the value with doubled quotes undone
    Date,         // #...#; text holds what is between the signs
    Symbol,       // ( ) , ; . ! * + - / \ ^ & = <> < <= > >=
    Invalid,      // unterminated text, name or date, or a character Jet SQL does not use
    End,
};

struct Token {
    TokenKind kind = TokenKind::End;
    int pos = 0;  // first character
    int end = 0;  // one past the last character
    std::string text;

    bool isSymbol(std::string_view s) const { return kind == TokenKind::Symbol && text == s; }
    // Case-insensitive keyword test; bracketed names are never keywords.
    bool isWord(std::string_view keyword) const;
};

std::vector<Token> tokenize(std::string_view sql);

// The token that starts at byte offset pos of sql, as tokenize reads it; the End token at or
// past the end. Tells how far the text an error position points at reaches.
Token tokenAt(std::string_view sql, int pos);

// Lexing one line at a time, for the SQL window's highlighting. A text, a bracketed name or a
// date may run over several lines: OpenToken tells which one a line starts or ends inside.
enum class OpenToken : unsigned char { None, SingleQuoted, DoubleQuoted, Bracketed, Date };

struct LineTokens {
    // Without the End token. A text, name or date left open at the line's end, and the rest of
    // one the line starts inside, are tokens of the kind they have once closed.
    std::vector<Token> tokens;
    OpenToken openAtEnd = OpenToken::None;
};

LineTokens tokenizeLine(std::string_view line, OpenToken openAtStart);

}  // namespace tavrix::engine::sql

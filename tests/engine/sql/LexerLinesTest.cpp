// The lexer read line by line (the SQL window's highlighting) and from an error's position.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/parse/Lexer.h"

namespace tavrix::engine::sql::testing {
namespace {

struct Span {
    TokenKind kind;
    int pos;
    int end;
    bool operator==(const Span&) const = default;
};

// The tokens of text read a line at a time, each open construct handed on to the next line,
// put back together: a token that runs over line ends becomes one span again.
std::vector<Span> byLines(const std::string& text) {
    std::vector<Span> spans;
    OpenToken open = OpenToken::None;
    size_t lineStart = 0;
    for (;;) {
        const size_t lineEnd = std::min(text.find('\n', lineStart), text.size());
        const bool continues = open != OpenToken::None;
        LineTokens line =
            tokenizeLine(std::string_view(text).substr(lineStart, lineEnd - lineStart), open);
        for (size_t i = 0; i < line.tokens.size(); ++i) {
            const Token& t = line.tokens[i];
            const int base = static_cast<int>(lineStart);
            if (i == 0 && continues) {
                EXPECT_EQ(t.pos, 0);
                spans.back().end = base + t.end;
            } else {
                spans.push_back({t.kind, base + t.pos, base + t.end});
            }
        }
        open = line.openAtEnd;
        if (lineEnd >= text.size()) break;
        lineStart = lineEnd + 1;
    }
    return spans;
}

std::vector<Span> whole(const std::string& text) {
    std::vector<Span> spans;
    for (const Token& t : tokenize(text))
        if (t.kind != TokenKind::End) spans.push_back({t.kind, t.pos, t.end});
    return spans;
}

TEST(LexerLines, ReadLineByLineGiveTheTokensOfTheWholeText) {
    const char* texts[] = {
        "SELECT [Order ID], Name\r\nFROM Orders\r\nWHERE d > #1/2/1997# AND x = 'it''s';",
        "SELECT 'two\r\nlines' AS t, \"and\r\n\r\nthree\" AS u",
        "SELECT [a name\r\nover lines] FROM t",
        "SELECT * FROM t WHERE d = #1/2/\r\n1997#",
        "SELECT 'ends with a doubled quote ''\r\n''' & 'x'\r\n'y'",
        "SELECT 'é and ü'\r\nFROM [Café] WHERE n = 1.5e3",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(byLines(text), whole(text));
    }
}

TEST(LexerLines, AConstructLeftOpenGoesOnInTheNextLineWithItsKind) {
    const struct {
        const char* line;
        OpenToken open;
        TokenKind lastKind;
    } cases[] = {
        {"SELECT 'open", OpenToken::SingleQuoted, TokenKind::Text},
        {"SELECT \"open", OpenToken::DoubleQuoted, TokenKind::Text},
        {"SELECT [open", OpenToken::Bracketed, TokenKind::BracketName},
        {"WHERE d = #1/2", OpenToken::Date, TokenKind::Date},
        {"SELECT 'closed'", OpenToken::None, TokenKind::Text},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const LineTokens line = tokenizeLine(c.line, OpenToken::None);
        EXPECT_EQ(line.openAtEnd, c.open);
        EXPECT_EQ(line.tokens.back().kind, c.lastKind);
        // A line inside the construct that does not close it keeps it open.
        if (c.open != OpenToken::None) {
            EXPECT_EQ(tokenizeLine("still inside", c.open).openAtEnd, c.open);
        }
    }
    // Read as a whole text, the same construct is an error to the end.
    EXPECT_EQ(tokenize("SELECT 'open").at(1).kind, TokenKind::Invalid);
}

TEST(LexerLines, TokenAtReadsTheTokenAnErrorPositionPointsAt) {
    const std::string sql = "SELECT [Order ID], 'a b' FROM\r\nt WHERE 'open";
    const struct {
        int pos;
        TokenKind kind;
        int end;
    } cases[] = {
        {0, TokenKind::Word, 6},
        {7, TokenKind::BracketName, 17},
        {19, TokenKind::Text, 24},
        {33, TokenKind::Word, 38},
        {39, TokenKind::Invalid, static_cast<int>(sql.size())},
        {static_cast<int>(sql.size()), TokenKind::End, static_cast<int>(sql.size())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pos);
        const Token t = tokenAt(sql, c.pos);
        EXPECT_EQ(t.kind, c.kind);
        EXPECT_EQ(t.pos, c.pos);
        EXPECT_EQ(t.end, c.end);
    }
}

}  // namespace
}  // namespace tavrix::engine::sql::testing

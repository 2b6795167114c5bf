/*
 * Splits Jet SQL text into tokens carrying byte offsets (pos, end) into that text. next looks at
 * the first byte and hands off to the number, word, bracketed-name, quoted-text, date or symbol
 * readers, each advancing the shared cursor at_. tokenize reads the whole text and appends an end
 * token, and tokenAt reads the single token at an offset. tokenizeLine reads one line, resumes a
 * construct left open by the previous line and reports one this line leaves open. Outside line
 * mode an unterminated construct becomes one Invalid token running to the end.
 */
#include "engine/parse/Lexer.h"

#include <algorithm>
#include <iterator>

#include "engine/value/TextCompare.h"

namespace tavrix::engine::sql {

// Only Word tokens match, compared case-insensitively, so a bracketed [Select] is never the
// keyword.
bool Token::isWord(std::string_view keyword) const {
    return kind == TokenKind::Word && equalsIgnoreCase(text, keyword);
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Letters, digits, underscore and every byte of a multi-byte UTF-8 character.
bool isWordChar(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    // Every byte from 0x80 up counts, so a non-ASCII letter is a word character; inWord still
    // stops at Unicode spaces.
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || isDigit(c) || c == '_' || u >= 0x80;
}

// How many bytes of white space start at `at`: the ASCII blanks and line ends, and in UTF-8 every
// Unicode space separator, the line and paragraph separators and NEL. 0 when none does.
size_t whiteSpaceAt(std::string_view sql, size_t at) {
    // Past the end this yields 0, which matches no case, so a multi-byte space cut off by the end
    // of the text is not taken as space.
    const auto byte = [&](size_t i) {
        return at + i < sql.size() ? static_cast<unsigned char>(sql[at + i]) : 0u;
    };
    switch (byte(0)) {
        case ' ':
        case '\t':
        case '\r':
        case '\n':
        case '\f':
        case '\v':
            return 1;
        case 0xC2:  // U+0085 NEL, U+00A0 no-break space
            return byte(1) == 0x85 || byte(1) == 0xA0 ? 2 : 0;
        case 0xE1:  // U+1680 Ogham space mark
            return byte(1) == 0x9A && byte(2) == 0x80 ? 3 : 0;
        case 0xE2:
            // U+2000..U+200A, U+2028 line and U+2029 paragraph separator, U+202F
            if (byte(1) == 0x80) {
                const unsigned third = byte(2);
                // A third byte of 0x80..0x8A is U+2000..U+200A; 0xA8, 0xA9 and 0xAF are U+2028,
                // U+2029 and U+202F.
                return (third >= 0x80 && third <= 0x8A) || third == 0xA8 || third == 0xA9 ||
                               third == 0xAF
                           ? 3
                           : 0;
            }
            return byte(1) == 0x81 && byte(2) == 0x9F ? 3 : 0;  // U+205F
        // U+3000 ideographic space
        case 0xE3:
            return byte(1) == 0x80 && byte(2) == 0x80 ? 3 : 0;
        default:
            return 0;
    }
}

class Lexer {
  public:
    explicit Lexer(std::string_view sql, bool lineMode = false) : sql_(sql), lineMode_(lineMode) {}

    std::vector<Token> run() {
        std::vector<Token> tokens = restOfText();
        Token end;
        // The end token is a default Token with pos and end both at the text's length, so an empty
        // text yields just this one token.
        end.pos = end.end = static_cast<int>(sql_.size());
        tokens.push_back(end);
        return tokens;
    }

    Token tokenAt(size_t pos) {
        // Reading starts exactly at pos, so a pos inside a token reads from the middle of it; a
        // pos at or past the end gives the end token.
        at_ = pos;
        skipSpace();
        if (at_ >= sql_.size()) {
            Token end;
            end.pos = end.end = static_cast<int>(sql_.size());
            return end;
        }
        return next();
    }

    LineTokens line(OpenToken openAtStart) {
        LineTokens result;
        // The resumed token starts at offset 0 of this line.
        if (openAtStart != OpenToken::None) result.tokens.push_back(resume(openAtStart));
        std::vector<Token> rest = restOfText();
        result.tokens.insert(result.tokens.end(), std::make_move_iterator(rest.begin()),
                             std::make_move_iterator(rest.end()));
        // Each call uses a fresh Lexer, so openAtEnd stays None unless this line's last token was
        // left unterminated.
        result.openAtEnd = open_;
        return result;
    }

  private:
    std::vector<Token> restOfText() {
        std::vector<Token> tokens;
        for (;;) {
            skipSpace();
            if (at_ >= sql_.size()) break;
            tokens.push_back(next());
        }
        return tokens;
    }

    // The rest of a text, name or date the line starts inside: read as if just past its sign.
    Token resume(OpenToken open) {
        switch (open) {
            case OpenToken::SingleQuoted:
                return quotedText(0, '\'');
            case OpenToken::DoubleQuoted:
                return quotedText(0, '"');
            case OpenToken::Bracketed:
                return bracketName(0);
            default:  // OpenToken::Date; None has nothing to resume and is never asked for
                return date(0);
        }
    }

    void skipSpace() {
        while (const size_t length = whiteSpaceAt(sql_, at_)) at_ += length;
    }

    // A word ends at white space, also at a space character beyond ASCII.
    bool inWord() const {
        return at_ < sql_.size() && isWordChar(sql_[at_]) && whiteSpaceAt(sql_, at_) == 0;
    }

    Token make(TokenKind kind, size_t start, std::string text) {
        Token t;
        t.kind = kind;
        t.pos = static_cast<int>(start);
        t.end = static_cast<int>(at_);
        t.text = std::move(text);
        return t;
    }

    // An unterminated construct swallows the rest of the text, as it would in Jet.
    Token invalidToEnd(size_t start) {
        // The Invalid token's text is everything from start, opening sign included.
        at_ = sql_.size();
        return make(TokenKind::Invalid, start, std::string(sql_.substr(start)));
    }

    // Read line by line, a construct the line does not close goes on in the next line.
    Token unterminated(size_t start, TokenKind kind, OpenToken open) {
        // In line mode the token keeps its kind, but its text is the raw rest of the line from
        // start, opening sign included, and not an unescaped value; open_ records which construct
        // to resume.
        if (!lineMode_) return invalidToEnd(start);
        at_ = sql_.size();
        open_ = open;
        return make(kind, start, std::string(sql_.substr(start)));
    }

    Token next() {
        size_t start = at_;
        char c = sql_[at_];
        // A NUL byte is a one-byte Invalid token, whatever follows it.
        if (c == '\0') {
            ++at_;
            return make(TokenKind::Invalid, start, std::string(1, c));
        }
        // A dot followed by a digit opens a number (.5); a dot followed by anything else is the
        // symbol.
        if (isDigit(c) || (c == '.' && at_ + 1 < sql_.size() && isDigit(sql_[at_ + 1])))
            return number(start);
        if (isWordChar(c)) {
            while (inWord()) ++at_;
            return make(TokenKind::Word, start, std::string(sql_.substr(start, at_ - start)));
        }
        // A name, text or date is read from just past its opening sign.
        const bool opens = c == '[' || c == '\'' || c == '"' || c == '#';
        if (!opens) return symbol(start);
        ++at_;
        if (c == '[') return bracketName(start);
        if (c == '#') return date(start);
        return quotedText(start, c);
    }

    // No validity check beyond the shape: 1.2.3 reads as 1.2 then .3, and 1.e5 as one number.
    Token number(size_t start) {
        while (at_ < sql_.size() && isDigit(sql_[at_])) ++at_;
        if (at_ < sql_.size() && sql_[at_] == '.') {
            ++at_;
            while (at_ < sql_.size() && isDigit(sql_[at_])) ++at_;
        }
        if (at_ < sql_.size() && (sql_[at_] == 'e' || sql_[at_] == 'E')) {
            size_t mark = at_++;
            if (at_ < sql_.size() && (sql_[at_] == '+' || sql_[at_] == '-')) ++at_;
            if (at_ < sql_.size() && isDigit(sql_[at_])) {
                while (at_ < sql_.size() && isDigit(sql_[at_])) ++at_;
            } else {
                at_ = mark;  // "1e" is the number 1 followed by the name e
            }
        }
        return make(TokenKind::Number, start, std::string(sql_.substr(start, at_ - start)));
    }

    Token bracketName(size_t start) {
        const size_t inside = at_;
        // The first ] closes the name; the name has no escape for ].
        size_t close = sql_.find(']', inside);
        if (close == std::string_view::npos)
            return unterminated(start, TokenKind::BracketName, OpenToken::Bracketed);
        std::string_view inner = sql_.substr(inside, close - inside);
        at_ = close + 1;
        // A [ or NUL inside the brackets makes the whole bracketed span, brackets included, one
        // Invalid token.
        if (inner.find('[') != std::string_view::npos || inner.find('\0') != std::string_view::npos)
            return make(TokenKind::Invalid, start, std::string(sql_.substr(start, at_ - start)));
        return make(TokenKind::BracketName, start, std::string(inner));
    }

    Token quotedText(size_t start, char quote) {
        std::string value;
        for (;;) {
            if (at_ >= sql_.size())
                return unterminated(
                    start, TokenKind::Text,
                    quote == '\'' ? OpenToken::SingleQuoted : OpenToken::DoubleQuoted);
            char c = sql_[at_++];
            if (c == '\0') return invalidToEnd(start);
            if (c == quote) {
                // A doubled quote stands for one quote in the value, so 'it''s' gives it's; the
                // token's text is the unescaped value without its quotes.
                if (at_ < sql_.size() && sql_[at_] == quote) {
                    value += quote;
                    ++at_;
                    continue;
                }
                return make(TokenKind::Text, start, std::move(value));
            }
            value += c;
        }
    }

    Token date(size_t start) {
        const size_t inside = at_;
        // The text between the # signs is kept unparsed; a date has no escape for #.
        size_t close = sql_.find('#', inside);
        if (close == std::string_view::npos)
            return unterminated(start, TokenKind::Date, OpenToken::Date);
        at_ = close + 1;
        return make(TokenKind::Date, start, std::string(sql_.substr(inside, close - inside)));
    }

    Token symbol(size_t start) {
        // The two-byte symbols are tried first so that <> is one token, not < then >.
        static constexpr std::string_view kTwoChar[] = {"<>", "<=", ">="};
        for (std::string_view two : kTwoChar) {
            if (sql_.substr(at_, 2) == two) {
                at_ += 2;
                return make(TokenKind::Symbol, start, std::string(two));
            }
        }
        static constexpr std::string_view kOneChar = "(),;.!*+-/\\^&=<>";
        char c = sql_[at_++];
        // Any other byte, such as ? or {, becomes a one-byte Invalid token; bytes from 0x80 up
        // never get here, as they are either space or word characters.
        TokenKind kind =
            kOneChar.find(c) != std::string_view::npos ? TokenKind::Symbol : TokenKind::Invalid;
        return make(kind, start, std::string(1, c));
    }

    std::string_view sql_;
    bool lineMode_;
    size_t at_ = 0;
    // Set only by unterminated, and only in line mode.
    OpenToken open_ = OpenToken::None;
};

}  // namespace

std::vector<Token> tokenize(std::string_view sql) { return Lexer(sql).run(); }

Token tokenAt(std::string_view sql, int pos) {
    // A negative pos is read from the start of the text.
    return Lexer(sql).tokenAt(static_cast<size_t>(std::max(pos, 0)));
}

LineTokens tokenizeLine(std::string_view line, OpenToken openAtStart) {
    return Lexer(line, true).line(openAtStart);
}

}  // namespace tavrix::engine::sql

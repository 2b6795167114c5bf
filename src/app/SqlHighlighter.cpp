#include "app/SqlHighlighter.h"

#include <QEvent>
#include <QTextBlockUserData>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/parse/Lexer.h"
#include "engine/parse/ParameterName.h"
#include "shared/TextBox.h"
#include "shared/Utf16Offsets.h"

namespace tavrix::app {

namespace {

using engine::sql::OpenToken;
using engine::sql::Token;
using engine::sql::TokenKind;

// The words of the statement syntax the parser reads, in upper case and sorted. Left, Right and
// Asc are function names too; a line's tokens cannot tell the two uses apart, so they are
// keywords wherever they stand.
constexpr std::string_view kKeywords[] = {
    "ACTION",     "ADD",     "ALL",    "ALTER",    "AND",        "ANY",         "AS",
    "ASC",        "BETWEEN", "BY",     "CASCADE",  "COLUMN",     "CONSTRAINT",  "CREATE",
    "DEFAULT",    "DELETE",  "DESC",   "DISALLOW", "DISTINCT",   "DISTINCTROW", "DROP",
    "EQV",        "EXISTS",  "FALSE",  "FOREIGN",  "FROM",       "GROUP",       "HAVING",
    "IGNORE",     "IMP",     "IN",     "INDEX",    "INNER",      "INSERT",      "INTO",
    "IS",         "JOIN",    "KEY",    "LEFT",     "LIKE",       "MOD",         "NO",
    "NOT",        "NULL",    "OFF",    "ON",       "OR",         "ORDER",       "OUTER",
    "PARAMETERS", "PERCENT", "PIVOT",  "PRIMARY",  "REFERENCES", "RIGHT",       "SELECT",
    "SET",        "SOME",    "TABLE",  "TOP",      "TRANSFORM",  "TRUE",        "UNION",
    "UNIQUE",     "UPDATE",  "VALUES", "WHERE",    "WITH",       "XOR",         "YES",
};

static_assert(std::is_sorted(std::begin(kKeywords), std::end(kKeywords)));
constexpr size_t kLongestKeyword = 11;  // DISTINCTROW

bool isKeyword(const Token& token) {
    if (token.kind != TokenKind::Word || token.text.size() > kLongestKeyword) return false;
    std::string upper = token.text;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return std::binary_search(std::begin(kKeywords), std::end(kKeywords), upper);
}

// The style a token has by itself; a name that is a declared parameter is told apart elsewhere.
std::optional<SqlStyle> styleOf(const Token& token) {
    switch (token.kind) {
        case TokenKind::Word:
            return isKeyword(token) ? std::optional(SqlStyle::Keyword) : std::nullopt;
        case TokenKind::Text:
            return SqlStyle::Text;
        case TokenKind::Date:
            return SqlStyle::Date;
        case TokenKind::BracketName:
            return SqlStyle::Name;
        case TokenKind::Number:
            return SqlStyle::Number;
        default:
            return std::nullopt;
    }
}

bool isNamePart(const Token& token) {
    return token.kind == TokenKind::BracketName ||
           (token.kind == TokenKind::Word && !isKeyword(token));
}

// Where a line stands in the statement: before its first word, inside the PARAMETERS clause,
// or in the statement proper.
enum class Phase { Before, Parameters, Statement };

// The block state, packed into the non-negative int QSyntaxHighlighter keeps per block.
struct LineState {
    OpenToken open = OpenToken::None;
    Phase phase = Phase::Before;
    bool expectName = false;  // in the clause, after PARAMETERS or a comma
    unsigned digest = 0;      // of the names declared so far

    static LineState unpack(int state) {
        if (state < 0) return {};
        LineState s;
        s.open = static_cast<OpenToken>(state & 0x7);
        s.phase = static_cast<Phase>((state >> 3) & 0x3);
        s.expectName = (state >> 5) & 0x1;
        s.digest = static_cast<unsigned>(state) >> 6;
        return s;
    }
    int pack() const {
        return static_cast<int>(static_cast<unsigned>(open) | static_cast<unsigned>(phase) << 3 |
                                static_cast<unsigned>(expectName) << 5 | (digest & 0xFFFFFF) << 6);
    }
};

unsigned digestOf(const QStringList& names) {
    return names.isEmpty() ? 0 : static_cast<unsigned>(qHash(names.join(QChar('\n'))));
}

// The names declared up to the end of a line of the PARAMETERS clause (or before it).
class DeclaredNames : public QTextBlockUserData {
  public:
    explicit DeclaredNames(QStringList names) : names(std::move(names)) {}
    QStringList names;
};

// A name of one or more parts (a!b, [a].[b]) starting at tokens[at]: its parameter spelling,
// case-folded; at moves to its last part.
QString nameAt(const std::vector<Token>& tokens, size_t& at) {
    std::vector<std::string> parts{tokens[at].text};
    std::string separators;
    while (
        at + 2 < tokens.size() && (tokens[at + 1].isSymbol(".") || tokens[at + 1].isSymbol("!")) &&
        (tokens[at + 2].kind == TokenKind::Word || tokens[at + 2].kind == TokenKind::BracketName)) {
        separators += tokens[at + 1].text;
        parts.push_back(tokens[at + 2].text);
        at += 2;
    }
    return QString::fromStdString(engine::sql::parameterName(parts, separators)).toCaseFolded();
}

double channel(int value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& color) {
    return 0.2126 * channel(color.red()) + 0.7152 * channel(color.green()) +
           0.0722 * channel(color.blue());
}

QColor mixed(const QColor& from, const QColor& to, double share) {
    const auto mix = [&](int a, int b) {
        return static_cast<int>(std::lround(a + (b - a) * share));
    };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()),
                  mix(from.blue(), to.blue()));
}

// The hues, chosen for the default white background.
QColor ownColor(SqlStyle style) {
    switch (style) {
        case SqlStyle::Keyword:
            return QColor(0x00, 0x00, 0xC0);
        case SqlStyle::Text:
            return QColor(0xA3, 0x15, 0x15);
        case SqlStyle::Date:
            return QColor(0x8B, 0x00, 0x8B);
        case SqlStyle::Name:
            return QColor(0x00, 0x70, 0x7A);
        case SqlStyle::Number:
            return QColor(0x0A, 0x7A, 0x2A);
        case SqlStyle::Parameter:
            break;
    }
    return QColor(0xB3, 0x59, 0x00);
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor SqlStyleColor(SqlStyle style, const QColor& background) {
    const QColor own = ownColor(style);
    // Black or white, whichever stands out more, always reaches the contrast wanted.
    const QColor extreme =
        ContrastRatio(Qt::black, background) >= ContrastRatio(Qt::white, background)
            ? QColor(Qt::black)
            : QColor(Qt::white);
    for (int step = 0; step < 10; ++step) {
        const QColor candidate = mixed(own, extreme, step / 10.0);
        if (ContrastRatio(candidate, background) >= kReadableContrast) return candidate;
    }
    return extreme;
}

SqlHighlighter::SqlHighlighter(shared::TextBox& box)
    : QSyntaxHighlighter(box.document()), box_(box) {
    chooseColors(box.palette().color(QPalette::Base));
    box.installEventFilter(this);
}

bool SqlHighlighter::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &box_ && event->type() == QEvent::PaletteChange) {
        const QColor background = box_.palette().color(QPalette::Base);
        if (background != background_) {
            chooseColors(background);
            rehighlight();
        }
    }
    return QSyntaxHighlighter::eventFilter(watched, event);
}

void SqlHighlighter::chooseColors(const QColor& background) {
    background_ = background;
    for (int i = 0; i < kSqlStyleCount; ++i) {
        QTextCharFormat format;
        format.setForeground(SqlStyleColor(static_cast<SqlStyle>(i), background));
        formats_[static_cast<size_t>(i)] = format;
    }
}

void SqlHighlighter::highlightBlock(const QString& text) {
    LineState state = LineState::unpack(previousBlockState());
    const bool inClause = state.phase != Phase::Statement;
    QStringList declared = declared_;
    if (inClause) {
        const auto* before = dynamic_cast<DeclaredNames*>(currentBlock().previous().userData());
        declared = before ? before->names : QStringList();
    }

    const std::string utf8 = text.toStdString();
    const engine::sql::LineTokens line = engine::sql::tokenizeLine(utf8, state.open);
    const std::vector<Token>& tokens = line.tokens;
    // UTF-16 offsets of the line's byte offsets, needed only beyond ASCII.
    std::vector<int> unitAt;
    if (utf8.size() != static_cast<size_t>(text.size())) {
        unitAt.reserve(utf8.size() + 1);
        int units = 0;
        for (size_t i = 0; i < utf8.size(); ++i) {
            unitAt.push_back(units);
            units += shared::utf16Length(std::string_view(utf8).substr(i, 1));
        }
        unitAt.push_back(units);
    }
    const auto unit = [&](int byte) { return unitAt.empty() ? byte : unitAt[byte]; };
    const auto paint = [&](int from, int to, SqlStyle style) {
        setFormat(unit(from), unit(to) - unit(from), styleFormat(style));
    };

    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        if (state.phase == Phase::Before) {
            state.phase = token.isWord("PARAMETERS") ? Phase::Parameters : Phase::Statement;
            state.expectName = state.phase == Phase::Parameters;
            if (state.phase == Phase::Statement) declared_ = declared;
        } else if (state.phase == Phase::Parameters && state.expectName && isNamePart(token)) {
            const size_t first = i;
            declared.append(nameAt(tokens, i));
            state.expectName = false;
            paint(tokens[first].pos, tokens[i].end, SqlStyle::Parameter);
            continue;
        } else if (state.phase == Phase::Parameters) {
            if (token.isSymbol(",")) state.expectName = true;
            if (token.isSymbol(";")) {
                state.phase = Phase::Statement;
                state.expectName = false;
                declared_ = declared;
            }
        } else if (!declared.isEmpty() && isNamePart(token)) {
            const size_t first = i;
            if (declared.contains(nameAt(tokens, i))) {
                paint(tokens[first].pos, tokens[i].end, SqlStyle::Parameter);
                continue;
            }
            i = first;
        }
        if (const std::optional<SqlStyle> style = styleOf(token))
            paint(token.pos, token.end, *style);
    }

    // A line of many colours is drawn run by run; its layout keeps the shaped glyphs, so a
    // repaint draws them again instead of shaping every run anew.
    if (QTextLayout* layout = currentBlock().layout()) layout->setCacheEnabled(true);

    if (inClause) setCurrentBlockUserData(new DeclaredNames(declared));
    state.open = line.openAtEnd;
    state.digest = digestOf(declared);
    setCurrentBlockState(state.pack());
}

}  // namespace tavrix::app

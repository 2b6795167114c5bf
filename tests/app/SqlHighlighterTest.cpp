// The SQL window's highlighting: each kind of token in its colour, as the engine's lexer reads
// the text line by line; colours that read against any background the options set; and an edit
// that lexes its own line again, and the following lines only when what they inherit changes.

#include <gtest/gtest.h>

#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <algorithm>
#include <optional>
#include <vector>

#include "app/SqlHighlighter.h"
#include "shared/TextBox.h"

namespace tavrix::testing {
namespace {

using app::SqlStyle;

// Counts which lines were highlighted.
class CountingHighlighter : public app::SqlHighlighter {
  public:
    using SqlHighlighter::SqlHighlighter;
    std::vector<int> lines;

  protected:
    void highlightBlock(const QString& text) override {
        lines.push_back(currentBlock().blockNumber());
        SqlHighlighter::highlightBlock(text);
    }
};

class SqlHighlighterTest : public ::testing::Test {
  protected:
    shared::TextBox box;
    CountingHighlighter highlighter{box};

    // The style the characters of the first occurrence of piece on line have; nothing when
    // they are plain, and nothing either when the piece is not painted in one style.
    std::optional<SqlStyle> styleOf(int line, const QString& piece) {
        const QTextBlock block = box.document()->findBlockByNumber(line);
        const int at = block.text().indexOf(piece);
        EXPECT_GE(at, 0) << piece.toStdString();
        for (const QTextLayout::FormatRange& range : block.layout()->formats())
            if (range.start == at && range.length == piece.size()) return styleIn(range);
        return std::nullopt;
    }
    // The style painted over the character at column of line; nothing when it is plain.
    std::optional<SqlStyle> styleAt(int line, int column) {
        const QTextBlock block = box.document()->findBlockByNumber(line);
        for (const QTextLayout::FormatRange& range : block.layout()->formats())
            if (column >= range.start && column < range.start + range.length) return styleIn(range);
        return std::nullopt;
    }
    std::optional<SqlStyle> styleIn(const QTextLayout::FormatRange& range) const {
        for (int s = 0; s < app::kSqlStyleCount; ++s)
            if (range.format == highlighter.styleFormat(static_cast<SqlStyle>(s)))
                return static_cast<SqlStyle>(s);
        return std::nullopt;
    }
    // Types text at the start of line, key by key.
    void typeAt(int line, const QString& text) {
        QTextCursor cursor(box.document()->findBlockByNumber(line));
        box.setTextCursor(cursor);
        highlighter.lines.clear();
        QTest::keyClicks(&box, text);
    }
};

TEST_F(SqlHighlighterTest, EachKindOfTokenHasItsStyle) {
    box.setText(QString::fromUtf8(
        "PARAMETERS [Low price] Currency, Forms!Order!Day DateTime;\r\n"
        "SELECT name, [Unit Price], 'it''s' AS t, 'Café 😀' & \"x\", 12, 2.5e3 FROM items\r\n"
        "WHERE d > #1/2/1997# AND price < [low price] OR d = [Forms]![Order]![Day] 'open\r\n"
        "text goes on' & [name\r\n"
        "parts] & 7"));
    const struct {
        int line;
        const char* piece;
        std::optional<SqlStyle> style;
    } cases[] = {
        {0, "PARAMETERS", SqlStyle::Keyword},
        {0, "[Low price]", SqlStyle::Parameter},
        {0, "Forms!Order!Day", SqlStyle::Parameter},
        {0, "Currency", std::nullopt},
        {1, "SELECT", SqlStyle::Keyword},
        {1, "name", std::nullopt},
        {1, "[Unit Price]", SqlStyle::Name},
        {1, "'it''s'", SqlStyle::Text},
        {1, "'Café 😀'", SqlStyle::Text},
        {1, "\"x\"", SqlStyle::Text},
        // After characters beyond ASCII the styles still fall on their own characters.
        {1, "12", SqlStyle::Number},
        {1, "2.5e3", SqlStyle::Number},
        {1, "FROM", SqlStyle::Keyword},
        {2, "#1/2/1997#", SqlStyle::Date},
        {2, "AND", SqlStyle::Keyword},
        {2, "[low price]", SqlStyle::Parameter},
        {2, "[Forms]![Order]![Day]", SqlStyle::Parameter},
        // A text and a bracketed name over several lines.
        {2, "'open", SqlStyle::Text},
        {3, "text goes on'", SqlStyle::Text},
        {3, "[name", SqlStyle::Name},
        {4, "parts]", SqlStyle::Name},
        {4, "7", SqlStyle::Number},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.piece);
        EXPECT_EQ(styleOf(c.line, QString::fromUtf8(c.piece)), c.style);
    }
}

TEST_F(SqlHighlighterTest, ColoursReadAgainstAnyBackgroundAndFollowIt) {
    for (const QColor background : {QColor(Qt::white), QColor(Qt::black), QColor(128, 128, 128),
                                    QColor(255, 255, 0), QColor(0, 0, 128), QColor(0, 128, 128)}) {
        for (int s = 0; s < app::kSqlStyleCount; ++s) {
            const QColor color = app::SqlStyleColor(static_cast<SqlStyle>(s), background);
            EXPECT_GE(app::ContrastRatio(color, background), app::kReadableContrast)
                << background.name().toStdString() << " style " << s;
        }
    }
    box.setText(QStringLiteral("SELECT 1"));
    box.setBackColor(0x000000);  // black, as the options may set it
    const QColor keyword = highlighter.styleFormat(SqlStyle::Keyword).foreground().color();
    EXPECT_EQ(keyword, app::SqlStyleColor(SqlStyle::Keyword, Qt::black));
    EXPECT_EQ(styleOf(0, "SELECT"), SqlStyle::Keyword);
}

TEST_F(SqlHighlighterTest, AnEditLexesItsLineAndTheNextOnlyWhileTheirStateChanges) {
    QString text = QStringLiteral("PARAMETERS p Long;\r\n");
    for (int i = 1; i < 40; ++i) text += QStringLiteral("SELECT a, 'b', q FROM t\r\n");
    box.setText(text);

    // A word typed into a line: that line alone.
    typeAt(20, QStringLiteral("x"));
    EXPECT_EQ(highlighter.lines, std::vector<int>({20}));

    // A quote left open runs on into every later line; closing it again does the same.
    const int from = QStringLiteral("SELECT a, 'b', q ").size();
    EXPECT_EQ(styleAt(35, from), SqlStyle::Keyword);
    typeAt(30, QStringLiteral("'"));
    EXPECT_EQ(highlighter.lines.front(), 30);
    EXPECT_EQ(highlighter.lines.back(), 40);
    EXPECT_EQ(styleAt(35, from), SqlStyle::Text);
    typeAt(30, QStringLiteral("'"));
    EXPECT_EQ(highlighter.lines.back(), 40);
    EXPECT_EQ(styleAt(35, from), SqlStyle::Keyword);

    // Declaring another parameter reaches every line that may use it.
    EXPECT_EQ(styleOf(10, "q"), std::nullopt);
    QTextCursor cursor(box.document()->findBlockByNumber(0));
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.movePosition(QTextCursor::Left);
    box.setTextCursor(cursor);
    highlighter.lines.clear();
    QTest::keyClicks(&box, ", q Text");
    EXPECT_EQ(std::count(highlighter.lines.begin(), highlighter.lines.end(), 40), 1);
    EXPECT_EQ(styleOf(10, "q"), SqlStyle::Parameter);
}

}  // namespace
}  // namespace tavrix::testing

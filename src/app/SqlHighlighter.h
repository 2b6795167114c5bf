#pragma once
// SqlHighlighter: colours the Jet SQL in the SQL window as the engine's own lexer reads it:
// keywords, texts, #dates#, [bracketed names], numbers and the parameters that the text's
// PARAMETERS clause declares (where they are declared and wherever they are used).
//
// Each line is lexed on its own. Its block state carries what goes on into the next line: a
// text, name or date still open, how far the PARAMETERS clause has got, and a digest of the
// names it declared. So an edit lexes its own line again, and the following lines only while
// their state changes (a quote opened or closed, a parameter declared or renamed).
//
// The colours follow the window's background, which the display options set: each one is
// darkened or lightened until it reads clearly against it.

#include <QColor>
#include <QStringList>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <array>

namespace tavrix::shared {
class TextBox;
}

namespace tavrix::app {

enum class SqlStyle { Keyword, Text, Date, Name, Number, Parameter };
inline constexpr int kSqlStyleCount = 6;

// The colour of a style against a background: its own hue, brought to a contrast of at least
// kReadableContrast with the background.
QColor SqlStyleColor(SqlStyle style, const QColor& background);
inline constexpr double kReadableContrast = 4.5;
// The contrast ratio of two colours (1 to 21) by their relative luminance.
double ContrastRatio(const QColor& a, const QColor& b);

class SqlHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
  public:
    // Highlights box's document and follows the box's background colour.
    explicit SqlHighlighter(shared::TextBox& box);

    QTextCharFormat styleFormat(SqlStyle style) const {
        return formats_[static_cast<size_t>(style)];
    }

  protected:
    void highlightBlock(const QString& text) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void chooseColors(const QColor& background);

    shared::TextBox& box_;
    QColor background_;
    std::array<QTextCharFormat, kSqlStyleCount> formats_;
    // The names the PARAMETERS clause declared (case-folded), for the lines after it.
    QStringList declared_;
};

}  // namespace tavrix::app

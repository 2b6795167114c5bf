// The text box's text and selection as the program sees them: every line break as CR LF, and
// SelStart and SelLength counting a line break as two characters.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "shared/TextBox.h"
#include "ui/UiError.h"

namespace tavrix::testing {
namespace {

TEST(TextBox, EveryLineBreakReadsAsCrLf) {
    shared::TextBox box;
    for (const char* text : {"a\r\nb\r\n", "a\nb\n", "a\rb\r"}) {
        box.setText(QString::fromLatin1(text));
        EXPECT_EQ(box.Text(), "a\r\nb\r\n") << text;
    }
}

// What the user enters breaks lines as CR LF only: Shift+Enter and pasted line and paragraph
// separators would otherwise reach the SQL as characters of their own.
TEST(TextBox, TypedAndPastedLineBreaksBecomeCrLf) {
    shared::TextBox box;
    QTest::keyClicks(&box, "SELECT 1");
    QTest::keyClick(&box, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(&box, "FROM t");
    QTest::keyClick(&box, Qt::Key_Enter, Qt::ShiftModifier);
    EXPECT_EQ(box.Text(), "SELECT 1\r\nFROM t\r\n");

    box.clear();
    QApplication::clipboard()->setText(QStringLiteral("a\u2028b\u2029c\r\nd\ne"));
    box.paste();
    EXPECT_EQ(box.Text(), "a\r\nb\r\nc\r\nd\r\ne");
}

TEST(TextBox, OtherCharactersReadBackAsTyped) {
    shared::TextBox box;
    // A non-breaking space inside a literal and a tab must survive a save unchanged.
    const QString text = QStringLiteral("SELECT 'a\u00A0b'\tFROM t");
    box.setText(text);
    EXPECT_EQ(box.Text(), text);
}

TEST(TextBox, SelectionOffsetsCountALineBreakAsTwo) {
    shared::TextBox box;
    box.setText(QStringLiteral("ab\r\ncd\r\n"));
    struct Case {
        int set;
        int read;  // where the caret then stands
    };
    // Between CR and LF the caret stays at the line's end; past the text, at the end.
    for (const Case& c :
         {Case{0, 0}, Case{2, 2}, Case{3, 2}, Case{4, 4}, Case{5, 5}, Case{8, 8}, Case{50, 8}}) {
        box.setSelLength(1);
        box.setSelStart(c.set);
        EXPECT_EQ(box.SelStart(), c.read) << c.set;
        EXPECT_EQ(box.SelLength(), 0) << c.set;
    }
    box.setSelStart(1);
    box.setSelLength(4);  // "b", the line break, "c"
    EXPECT_EQ(box.SelStart(), 1);
    EXPECT_EQ(box.SelLength(), 4);
    EXPECT_EQ(box.textCursor().selectedText(), QStringLiteral("b\u2029c"));
    box.setSelLength(100);
    EXPECT_EQ(box.SelLength(), 7);
}

TEST(TextBox, NegativeOffsetsAreInvalidValues) {
    shared::TextBox box;
    box.setText(QStringLiteral("abc"));
    for (auto set : {&shared::TextBox::setSelStart, &shared::TextBox::setSelLength}) {
        try {
            (box.*set)(-1);
            ADD_FAILURE() << "no error";
        } catch (const ui::UiError& e) {
            EXPECT_EQ(e.number(), 380);
        }
    }
}

}  // namespace
}  // namespace tavrix::testing

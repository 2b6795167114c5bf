// RUN, ADD and CHG point at the fault: once the error box has been answered, the SQL window
// selects the token the engine's error position names, counted in the window's own characters
// (the engine counts bytes of UTF-8 in a text whose line breaks are CR LF).

#include <QPushButton>

#include "querydefs/QueryDefFixture.h"
#include "shared/TextBox.h"

namespace tavrix::testing {
namespace {

using ui::MsgAnswer;

enum class Command { Run, Add, Change };

struct Refusal {
    const char* sql;       // UTF-8
    const char* selected;  // the token selected afterwards: the last one of its text in sql
};

const Refusal kRefusals[] = {
    // A syntax error after line breaks and characters of two, three and four bytes.
    {"SELECT 'Café € 😀' AS x,\r\n  [Naïve] AS y\r\nFROM items WHERE price >> 2", ">"},
    // A binding error: the name of a table that does not exist.
    {"SELECT 'ü'\r\nFROM nowhere", "nowhere"},
    // A text left open: the rest of the statement is the offending token.
    {"SELECT name FROM items WHERE name = 'Ä", "'Ä"},
    // Nothing where the statement goes on: the caret stands at the end, selecting nothing.
    {"SELECT 'é' FROM items WHERE", ""},
};

class ErrorPositionTest : public QueryDefFixture, public ::testing::WithParamInterface<Command> {
  protected:
    void refuse(const QString& sql) {
        switch (GetParam()) {
            case Command::Run:
                platform.expectMessageBox(MsgAnswer::Ok);
                run(sql);
                break;
            case Command::Add:
                platform.expectMessageBox(MsgAnswer::Ok);
                form.txtSQL->setText(sql);
                form.cmdAdd->click();
                break;
            case Command::Change:
                // The text of the case before counts as kept, so the click asks nothing.
                state().LoadedSql = form.txtSQL->Text();
                clickRow(2);
                form.txtSQL->setText(sql);
                platform.expectMessageBox(MsgAnswer::Yes);
                platform.expectMessageBox(MsgAnswer::Ok);
                form.cmdChg->click();
                break;
        }
    }
};

TEST_P(ErrorPositionTest, TheSqlWindowSelectsTheOffendingTokenAfterTheErrorBox) {
    for (const Refusal& refusal : kRefusals) {
        const QString sql = QString::fromUtf8(refusal.sql);
        const QString selected = QString::fromUtf8(refusal.selected);
        SCOPED_TRACE(refusal.sql);
        form.txtSQL->setSelStart(0);
        refuse(sql);
        ASSERT_TRUE(platform.scriptDone());
        const shared::TextBox& box = *form.txtSQL;
        EXPECT_EQ(box.textCursor().selectedText(), selected);
        const int start = selected.isEmpty() ? sql.size() : sql.lastIndexOf(selected);
        EXPECT_EQ(box.SelStart(), start);
        EXPECT_EQ(box.SelLength(), selected.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, ErrorPositionTest,
                         ::testing::Values(Command::Run, Command::Add, Command::Change));

using ErrorWithoutPositionTest = QueryDefFixture;

TEST_F(ErrorWithoutPositionTest, LeavesTheSelectionAlone) {
    // A name already taken is no fault of the text: ADD's creation error selects nothing.
    const QString sql = QStringLiteral("SELECT name FROM items");
    platform.expectInputBox(QStringLiteral("B names"));
    platform.expectMessageBox(MsgAnswer::Ok);
    form.txtSQL->setText(sql);
    form.txtSQL->setSelStart(7);
    form.cmdAdd->click();
    ASSERT_TRUE(platform.scriptDone());
    EXPECT_EQ(form.txtSQL->SelStart(), 7);
    EXPECT_EQ(form.txtSQL->SelLength(), 0);
}

}  // namespace
}  // namespace tavrix::testing

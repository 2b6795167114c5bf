// ADD: the blank-text box, the three checks with their query error boxes, the name prompt,
// and the new row appended after the temporary row and selected.

#include <QPushButton>

#include "querydefs/QueryDefFixture.h"
#include "querydefs/QueryErrorBox.h"
#include "shared/TextBox.h"
#include "ui/Grid.h"

namespace tavrix::testing {
namespace {

// The CR LF stays in the text. Later checks expect it stored in the file and loaded exactly as
// written.
const QString kSql = QStringLiteral("SELECT name\r\nFROM items WHERE price > 2");

// before lists the grid's QueryDef names as the fixture loads them. Tests compare against it, with
// the temporary row and any new rows appended after it.
class AddQueryDefTest : public QueryDefFixture {
  protected:
    // Every box the click raises must be scripted on platform before add is called.
    void add(const QString& sql) {
        form.txtSQL->setText(sql);
        form.cmdAdd->click();
    }
    // Adds sql under name, answering the name prompt.
    void addAs(const QString& sql, std::optional<QString> name) {
        // An empty optional and an empty string are both tried as answers. NoNameAddsNothing
        // expects the same result for each.
        platform.expectInputBox(std::move(name));
        add(sql);
    }
    ui::Grid& grid() { return *form.grdQDefs; }
    const QStringList before{"A cheap", "B names", "C raise", "PriceBetween"};
};

// The number takes a sign place. A positive number gets a space where the minus would stand,
// giving "Number:  3012" with two spaces, while -7 gives "Number: -7". The box itself is a plain
// OK box titled "Tavrix" with no icon.
TEST(QueryErrorBox, LeadThenNumberWithItsSignPlaceDescriptionAndSource) {
    const ui::ErrorRecord error{3012, QStringLiteral("Taken."), QStringLiteral("Tavrix.Database")};
    EXPECT_EQ(querydefs::QueryErrorText(querydefs::kErrorCreatingQueryDef, error),
              "Error occurred creating querydef: Number:  3012 Desc: Taken. "
              "Source: Tavrix.Database");
    EXPECT_EQ(querydefs::QueryErrorText(querydefs::kErrorInQuery, {-7, "D", "S"}),
              "Error in query: Number: -7 Desc: D Source: S");
    const ui::MessageBoxRequest box = querydefs::QueryErrorBox(querydefs::kErrorInQuery, error);
    EXPECT_EQ(box.buttons, ui::MsgButtons::Ok);
    EXPECT_EQ(box.icon, ui::MsgIcon::None);
    EXPECT_EQ(box.title, "Tavrix");
}

// Empty text and text of spaces alone both count as blank. Two platform calls means only the two
// warning boxes were shown: no name prompt and no other request. Nothing is stored in the file.
TEST_F(AddQueryDefTest, ABlankWindowSaysQueryHasNoTextAndOpensNothing) {
    for (const char* blank : {"", "   "}) {
        platform.expectMessageBox(ui::MsgAnswer::Ok);
        add(QString::fromLatin1(blank));
        const ui::MessageBoxRequest& box = lastMessageBox();
        EXPECT_EQ(box.text, "Query has no text");
        EXPECT_EQ(box.icon, ui::MsgIcon::Warning);
        EXPECT_EQ(box.buttons, ui::MsgButtons::Ok);
        EXPECT_EQ(box.title, "Tavrix");
    }
    EXPECT_EQ(platform.calls().size(), 2u);
    EXPECT_EQ(tempQueryDefsInFile(), 0);
    EXPECT_EQ(names(grid()), before);
}

// Each text is first handed to the engine directly, so the box can be compared with the engine's
// own refusal. The temporary QueryDef stored beforehand must be gone afterwards, and focus, moved
// away, must come back to the SQL window. scriptDone shows that no name prompt followed the error
// box.
TEST_F(AddQueryDefTest, TextTheEngineRefusesGivesTheQueryErrorBoxAndNoNamePrompt) {
    // Line breaks alone are no blank text: they go to the engine, which refuses them.
    const QString lineBreaks = QStringLiteral("\r\n\r\n");
    const QString syntaxError = QStringLiteral("SELEC name FROM items");
    for (const QString& sql : {lineBreaks, syntaxError}) {
        const ui::ErrorRecord refused =
            engineError([&](engine::Database& db) { db.CreateQueryDef("x", sql.toStdString()); });
        ASSERT_NE(refused.number, 0);
        // The temporary QueryDef of an earlier run and its row go with the refused text.
        storeTemp(QStringLiteral("SELECT 1 FROM items"));
        focusElsewhere();
        platform.expectMessageBox(ui::MsgAnswer::Ok);
        add(sql);

        EXPECT_EQ(lastMessageBox().text,
                  querydefs::QueryErrorText(querydefs::kErrorInQuery, refused));
        EXPECT_EQ(tempQueryDefsInFile(), 0);
        EXPECT_EQ(names(grid()), before);
        EXPECT_TRUE(sqlWindowHasFocus());
        EXPECT_FALSE(state().CurrentDb);
        EXPECT_TRUE(platform.scriptDone());
    }
}

// The text is stored as TAVRIX_temp, but counting its parameters fails on the unknown table. The
// expected error is reproduced by the same two steps on an unnamed QueryDef. The grid still shows
// no temporary row.
TEST_F(AddQueryDefTest, TextThatStoresButCannotBeAnalysedFailsTheSecondCheck) {
    const QString sql = QStringLiteral("SELECT name FROM nowhere");
    storeTemp(QStringLiteral("SELECT 1 FROM items"));
    platform.expectMessageBox(ui::MsgAnswer::Ok);
    add(sql);

    const ui::ErrorRecord unbound = engineError([&](engine::Database& db) {
        db.CreateQueryDef("", sql.toStdString())->Parameters().Count();
    });
    EXPECT_EQ(lastMessageBox().text, querydefs::QueryErrorText(querydefs::kErrorInQuery, unbound));
    EXPECT_EQ(sqlInFile(QStringLiteral("TAVRIX_temp")), sql);
    EXPECT_EQ(names(grid()), before);
}

// Both answers leave the temporary QueryDef stored with kSql and shown as the last row. LoadedSql
// keeps "SELECT 1", so the window's text still counts as unsaved.
TEST_F(AddQueryDefTest, NoNameAddsNothingAndLeavesTheTemporaryRowLast) {
    for (const std::optional<QString>& answer :
         {std::optional<QString>(), std::optional(QString())}) {
        state().LoadedSql = QStringLiteral("SELECT 1");
        addAs(kSql, answer);

        const auto& prompt = std::get<ui::InputBoxRequest>(platform.calls().back().request);
        EXPECT_EQ(prompt.prompt, "Enter name for the new QueryDef ...");
        EXPECT_EQ(prompt.title, "Tavrix");
        EXPECT_EQ(prompt.defaultText, "");
        EXPECT_EQ(names(grid()), before + QStringList{"TAVRIX_temp"});
        EXPECT_EQ(namesInFile(), before + QStringList{"TAVRIX_temp"});
        EXPECT_EQ(sqlInFile(QStringLiteral("TAVRIX_temp")), kSql);
        EXPECT_EQ(state().LoadedSql, "SELECT 1");
        EXPECT_FALSE(state().CurrentDb);
    }
}

// Each name is first offered to the engine directly to capture its refusal. The same name then
// answers the prompt, and the box must carry the creation-error lead with that refusal. "B names"
// keeps its SQL and focus returns to the SQL window.
TEST_F(AddQueryDefTest, ANameTakenOrInvalidFailsTheCreationAndAddsNoRow) {
    // Names are told apart without letter case, and the temporary name is taken too; a name
    // may not begin with a space.
    for (const char* taken : {"B names", "b NAMES", "TAVRIX_temp", "tavrix_TEMP", " lead"}) {
        const QString name = QString::fromLatin1(taken);
        const ui::ErrorRecord refused = engineError(
            [&](engine::Database& db) { db.CreateQueryDef(name.toStdString(), "SELECT 1"); });
        ASSERT_NE(refused.number, 0) << taken;
        // The temporary QueryDef is there in every round: the check stores it first.
        focusElsewhere();
        platform.expectInputBox(name);
        platform.expectMessageBox(ui::MsgAnswer::Ok);
        add(kSql);

        EXPECT_EQ(lastMessageBox().text,
                  querydefs::QueryErrorText(querydefs::kErrorCreatingQueryDef, refused));
        EXPECT_EQ(names(grid()), before + QStringList{"TAVRIX_temp"});
        EXPECT_EQ(namesInFile(), before + QStringList{"TAVRIX_temp"});
        EXPECT_EQ(sqlInFile(QStringLiteral("B names")), "SELECT name FROM items");
        EXPECT_TRUE(sqlWindowHasFocus());
    }
}

// The name's trailing space is kept as typed.
TEST_F(AddQueryDefTest, TheNewRowGoesLastAsTypedAndIsSelected) {
    const QString name = QStringLiteral("cheap names ");
    focusElsewhere();
    addAs(kSql, name);

    EXPECT_EQ(sqlInFile(name), kSql);
    EXPECT_EQ(names(grid()), before + QStringList({"TAVRIX_temp", name}));
    // The heading row, the four QueryDefs, the temporary row and the new one give 7 rows, so last
    // is 6. Column 0 holds the row's own number.
    const int last = grid().Rows() - 1;
    EXPECT_EQ(rowTexts(grid(), last).mid(0, 6),
              QStringList({QString::number(last), name, "0", "SELECT", "True", "True"}));
    EXPECT_EQ(grid().SelStartRow(), last);
    EXPECT_EQ(grid().SelEndRow(), last);
    EXPECT_EQ(grid().SelStartCol(), 1);
    EXPECT_EQ(grid().SelEndCol(), grid().Cols() - 1);
    EXPECT_EQ(state().LoadedSql, form.txtSQL->Text());
    EXPECT_TRUE(sqlWindowHasFocus());
    EXPECT_FALSE(state().CurrentDb);

    // The text now counts as saved: another QueryDef loads without the unsaved-SQL question.
    clickRow(2);
    EXPECT_EQ(form.txtSQL->Text(), "SELECT name FROM items");
    EXPECT_TRUE(platform.scriptDone());
}

// Each ADD writes the temporary row again as the last row before its new one. So "first" ends up
// ahead of TAVRIX_temp, and TAVRIX_temp holds the second text.
TEST_F(AddQueryDefTest, TwoAddsInARowKeepTheTemporaryRowBetweenThem) {
    addAs(QStringLiteral("SELECT id FROM items"), QStringLiteral("first"));
    addAs(QStringLiteral("SELECT price FROM items"), QStringLiteral("second"));

    EXPECT_EQ(names(grid()), before + QStringList({"first", "TAVRIX_temp", "second"}));
    EXPECT_EQ(sqlInFile(QStringLiteral("TAVRIX_temp")), "SELECT price FROM items");
    EXPECT_EQ(grid().SelStartRow(), grid().Rows() - 1);
}

}  // namespace
}  // namespace tavrix::testing

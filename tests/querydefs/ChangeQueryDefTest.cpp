// CHG: the two questions, the check through the temporary QueryDef, the selected QueryDef
// replaced and its row rewritten in place wherever the temporary row stands, and failures
// reported in the query error box, never confirmed.

#include <QPushButton>

#include "querydefs/QueryDefFixture.h"
#include "querydefs/QueryErrorBox.h"
#include "shared/TextBox.h"
#include "ui/Grid.h"

namespace tavrix::testing {
namespace {

using ui::MsgAnswer;

const QString kRaise = QStringLiteral("UPDATE items SET price = price + 1");

class ChangeQueryDefTest : public QueryDefFixture {
  protected:
    // CHG with the answer to its question; boxAfter: a confirmation or an error box follows.
    void change(MsgAnswer answer, bool boxAfter) {
        platform.expectMessageBox(answer);
        if (boxAfter) platform.expectMessageBox(MsgAnswer::Ok);
        form.cmdChg->click();
    }
    ui::Grid& grid() { return *form.grdQDefs; }
};

TEST_F(ChangeQueryDefTest, TheQuestionTellsWhetherTheTextChangedAndNoLeavesEverything) {
    struct Case {
        const char* text;  // nullptr: as loaded
        const char* question;
    };
    const Case cases[] = {
        {nullptr, "No changes have been made to B names. Save anyway ? "},
        {"select name from items", "Save changes to B names?"},
        {"SELECT name FROM items ", "Save changes to B names?"},
    };
    clickRow(2);
    for (const Case& c : cases) {
        form.txtSQL->setText(c.text ? QString::fromLatin1(c.text) : state().LoadedSql);
        const QString text = form.txtSQL->Text();
        change(MsgAnswer::No, false);

        const ui::MessageBoxRequest& question = lastMessageBox();
        EXPECT_EQ(question.text, c.question);
        EXPECT_EQ(question.buttons, ui::MsgButtons::YesNo);
        EXPECT_EQ(question.icon, ui::MsgIcon::Question);
        EXPECT_EQ(question.title, "Tavrix");
        EXPECT_EQ(form.txtSQL->Text(), text);
        EXPECT_EQ(state().LoadedSql, "SELECT name FROM items");
        EXPECT_EQ(sqlInFile(QStringLiteral("B names")), "SELECT name FROM items");
        EXPECT_EQ(tempQueryDefsInFile(), 0);
    }
}

TEST_F(ChangeQueryDefTest, YesReplacesTheSqlRewritesTheRowInPlaceAndConfirms) {
    clickRow(2);
    form.txtSQL->setText(kRaise);
    focusElsewhere();
    change(MsgAnswer::Yes, true);

    const ui::MessageBoxRequest& confirmation = lastMessageBox();
    EXPECT_EQ(confirmation.text, "B names has been saved.");
    EXPECT_EQ(confirmation.buttons, ui::MsgButtons::Ok);
    EXPECT_EQ(confirmation.icon, ui::MsgIcon::None);
    EXPECT_EQ(sqlInFile(QStringLiteral("B names")), kRaise);
    EXPECT_EQ(sqlInFile(QStringLiteral("TAVRIX_temp")), kRaise);
    EXPECT_EQ(rowTexts(grid(), 2).mid(0, 5), QStringList({"2", "B names", "0", "UPDATE", "False"}));
    EXPECT_EQ(names(grid()),
              QStringList({"A cheap", "B names", "C raise", "PriceBetween", "TAVRIX_temp"}));
    EXPECT_EQ(grid().SelStartRow(), 2);
    EXPECT_EQ(state().SelectedQdRow, 2);
    EXPECT_EQ(state().LoadedSql, kRaise);
    EXPECT_TRUE(sqlWindowHasFocus());
    EXPECT_FALSE(state().CurrentDb);
}

TEST_F(ChangeQueryDefTest, RefusedTextIsReportedAndTheQueryDefKeepsItsSql) {
    storeTemp(QStringLiteral("SELECT 1 FROM items"));
    clickRow(2);
    form.txtSQL->setText(QStringLiteral("SELEC name FROM items"));
    focusElsewhere();
    change(MsgAnswer::Yes, true);

    // The box names the syntax error itself, not the missing temporary QueryDef after it.
    const ui::ErrorRecord refused = engineError(
        [](engine::Database& db) { db.CreateQueryDef("TAVRIX_temp", "SELEC name FROM items"); });
    EXPECT_EQ(lastMessageBox().text, querydefs::QueryErrorText(querydefs::kErrorInQuery, refused));
    EXPECT_EQ(sqlInFile(QStringLiteral("B names")), "SELECT name FROM items");
    EXPECT_EQ(names(grid()), QStringList({"A cheap", "B names", "C raise", "PriceBetween"}));
    EXPECT_EQ(state().LoadedSql, "SELECT name FROM items");
    EXPECT_TRUE(sqlWindowHasFocus());
    EXPECT_FALSE(state().CurrentDb);
}

struct WhereCase {
    const char* selected;
    int rowAfter;  // where the selected QueryDef's row stands after the command
};

class TemporaryRowAround : public ChangeQueryDefTest,
                           public ::testing::WithParamInterface<WhereCase> {};

// Rows: A cheap, B names, C raise, PriceBetween, TAVRIX_temp, Z last. The temporary row is
// removed and written again as the last row while the command runs; the QueryDef named in the
// question is the one replaced and confirmed all the same.
TEST_P(TemporaryRowAround, TheQueryDefNamedInTheQuestionIsReplaced) {
    const QString selected = QString::fromLatin1(GetParam().selected);
    changeDatabase([](engine::Database& db) { db.CreateQueryDef("Z last", "SELECT 2"); });
    storeTemp(QStringLiteral("SELECT 1 FROM items"));
    clickRow(static_cast<int>(names(grid()).indexOf(selected)) + 1);
    form.txtSQL->setText(kRaise);
    change(MsgAnswer::Yes, true);

    EXPECT_EQ(messageBox(0).text, "Save changes to " + selected + "?");
    EXPECT_EQ(lastMessageBox().text, selected + " has been saved.");
    EXPECT_EQ(sqlInFile(selected), kRaise);
    for (const char* other : {"B names", "Z last"}) {
        if (selected != QLatin1String(other)) {
            EXPECT_NE(sqlInFile(QString::fromLatin1(other)), kRaise) << other;
        }
    }
    const int row = GetParam().rowAfter;
    EXPECT_EQ(grid().SelStartRow(), row);
    EXPECT_EQ(cell(grid(), row, 1), selected);
    EXPECT_EQ(cell(grid(), row, 3), "UPDATE");
}

INSTANTIATE_TEST_SUITE_P(Cases, TemporaryRowAround,
                         ::testing::Values(WhereCase{"B names", 2}, WhereCase{"Z last", 5},
                                           WhereCase{"TAVRIX_temp", 6}),
                         [](const auto& info) {
                             return QString::fromLatin1(info.param.selected)
                                 .remove(QLatin1Char(' '))
                                 .remove(QLatin1Char('_'))
                                 .toStdString();
                         });

TEST_F(ChangeQueryDefTest, AReplacementTheEngineRefusesIsReportedNotConfirmed) {
    // The selected QueryDef deleted by another program after the grid was loaded, and the
    // heading row selected: neither names a QueryDef the file holds.
    struct Case {
        int row;
        const char* name;
    };
    for (const Case& c : {Case{2, "B names"}, Case{0, "Query Name"}}) {
        SCOPED_TRACE(c.name);
        changeDatabase([](engine::Database& db) {
            try {
                db.QueryDefs().Delete("B names");
            } catch (const engine::EngineError&) {  // gone in an earlier round
            }
        });
        grid().setSelStartRow(c.row);
        grid().setSelEndRow(c.row);
        form.txtSQL->setText(kRaise);
        const QString loaded = state().LoadedSql;
        const std::size_t before = platform.calls().size();
        change(MsgAnswer::Yes, true);

        const ui::ErrorRecord missing =
            engineError([&](engine::Database& db) { db.QueryDefs().Item(std::string(c.name)); });
        ASSERT_EQ(missing.number, 3265);
        ASSERT_EQ(platform.calls().size(), before + 2);
        EXPECT_EQ(lastMessageBox().text,
                  querydefs::QueryErrorText(querydefs::kErrorInQuery, missing));
        EXPECT_EQ(state().LoadedSql, loaded);
        EXPECT_FALSE(state().CurrentDb);
    }
}

}  // namespace
}  // namespace tavrix::testing

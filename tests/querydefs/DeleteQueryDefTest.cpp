// DEL: the question, the deletion before any grid change, the grid's click handling after it,
// the heading row left alone when the last QueryDef goes, and failures reported with the row
// left in place.

#include <QDir>
#include <QPushButton>

#include "querydefs/QueryDefFixture.h"
#include "shared/GridSelection.h"
#include "shared/TextBox.h"
#include "ui/BoundaryReporter.h"
#include "ui/Grid.h"

namespace tavrix::testing {
namespace {

using ui::MsgAnswer;

// clickRow selects and loads the row first. The answer to DEL's question is scripted before the
// click.
class DeleteQueryDefTest : public QueryDefFixture {
  protected:
    // Selects row and clicks DEL, answering its question.
    void deleteRow(int row, MsgAnswer answer) {
        clickRow(row);
        platform.expectMessageBox(answer);
        form.cmdDel->click();
    }
    ui::Grid& grid() { return *form.grdQDefs; }
    // all lists the fixture's QueryDefs in grid order, rows 1 to 4.
    const QStringList all{"A cheap", "B names", "C raise", "PriceBetween"};
};

TEST_F(DeleteQueryDefTest, NoLeavesEverythingAsItWas) {
    deleteRow(2, MsgAnswer::No);

    const ui::MessageBoxRequest& question = lastMessageBox();
    EXPECT_EQ(question.text, "Delete Querydef <B names> ?");
    EXPECT_EQ(question.buttons, ui::MsgButtons::YesNo);
    EXPECT_EQ(question.icon, ui::MsgIcon::Question);
    EXPECT_EQ(question.title, "Tavrix");
    EXPECT_EQ(namesInFile(), all);
    EXPECT_EQ(names(grid()), all);
}

// Rows are not renumbered: "C raise" moves up to row 2 but still shows "3" in column 0. Row 2
// stays selected, so the SQL of "C raise" is loaded into the window.
TEST_F(DeleteQueryDefTest, AQueryDefInTheMiddleGoesAndTheNextOneIsLoaded) {
    deleteRow(2, MsgAnswer::Yes);

    const QStringList rest{"A cheap", "C raise", "PriceBetween"};
    EXPECT_EQ(namesInFile(), rest);
    EXPECT_EQ(names(grid()), rest);
    // Rows below moved up with the numbers they were written with.
    EXPECT_EQ(cell(grid(), 2, 0), "3");
    EXPECT_EQ(cell(grid(), 3, 0), "4");
    EXPECT_EQ(grid().SelStartRow(), 2);
    EXPECT_EQ(grid().SelEndRow(), 2);
    EXPECT_EQ(state().SelectedQdRow, 2);
    EXPECT_EQ(form.txtSQL->Text(), "UPDATE items SET price = price * 2");
    EXPECT_EQ(state().LoadedSql, form.txtSQL->Text());
    EXPECT_TRUE(sqlWindowHasFocus());
    EXPECT_FALSE(state().CurrentDb);
}

// storeTemp puts the temporary row at row 5, after the four QueryDefs. Once it is deleted, the
// window shows the SQL of "PriceBetween", the row now last.
TEST_F(DeleteQueryDefTest, TheTemporaryQueryDefCanBeDeleted) {
    storeTemp(QStringLiteral("SELECT 1 FROM items"));
    deleteRow(5, MsgAnswer::Yes);

    EXPECT_EQ(tempQueryDefsInFile(), 0);
    EXPECT_EQ(names(grid()), all);
    EXPECT_EQ(form.txtSQL->Text(),
              "PARAMETERS pLow Currency, pHigh Currency; SELECT name FROM "
              "items WHERE price BETWEEN pLow AND pHigh ORDER BY id");
}

// Deleting every QueryDef but "A cheap" and reloading leaves the heading row and one row. After
// DEL, the heading row stays as the only row, with no fixed rows.
TEST_F(DeleteQueryDefTest, TheLastQueryDefLeavesTheHeadingRowAsAnOrdinaryRow) {
    changeDatabase([&](engine::Database& db) {
        for (const QString& name : all.mid(1)) db.QueryDefs().Delete(name.toStdString());
    });
    loadQueryDefGrid();
    deleteRow(1, MsgAnswer::Yes);

    EXPECT_TRUE(namesInFile().isEmpty());
    EXPECT_EQ(grid().Rows(), 1);
    EXPECT_EQ(grid().FixedRows(), 0);
    EXPECT_EQ(cell(grid(), 0, 1), "Query Name");
    // No QueryDef row is left to load: the deleted one's SQL stays in the window.
    EXPECT_EQ(form.txtSQL->Text(), "SELECT name FROM items WHERE price < 2");
    EXPECT_TRUE(sqlWindowHasFocus());

    // The next row written makes the heading row fixed again.
    platform.expectInputBox(QStringLiteral("again"));
    form.txtSQL->setText(QStringLiteral("SELECT id FROM items"));
    form.cmdAdd->click();
    EXPECT_EQ(grid().FixedRows(), 1);
    EXPECT_EQ(names(grid()), QStringList({"TAVRIX_temp", "again"}));
}

// Two boxes are scripted: the delete question, then the unsaved-SQL question. scriptDone shows no
// third box appeared. The edited text stays in the window.
TEST_F(DeleteQueryDefTest, TheLastQueryDefGoneAsksTheUnsavedSqlQuestionFirst) {
    changeDatabase([&](engine::Database& db) {
        for (const QString& name : all.mid(1)) db.QueryDefs().Delete(name.toStdString());
    });
    loadQueryDefGrid();
    clickRow(1);
    form.txtSQL->setText(QStringLiteral("SELECT id FROM items"));
    platform.expectMessageBox(MsgAnswer::Yes);  // delete
    platform.expectMessageBox(MsgAnswer::Yes);  // a chance to save the edited text
    form.cmdDel->click();

    EXPECT_TRUE(namesInFile().isEmpty());
    EXPECT_EQ(form.txtSQL->Text(), "SELECT id FROM items");
    EXPECT_TRUE(platform.scriptDone());
}

// before sets up the failure. expectedFailure repeats the same engine step on a separate DBEngine
// to capture the error the box should show. "Query Name" is the heading text and names no
// QueryDef. The file-gone case comes last, since the other cases need the file in place.
TEST_F(DeleteQueryDefTest, AFailedDeletionIsReportedWithTheEnginesErrorAndTheRowStays) {
    struct Case {
        const char* what;
        int row;
        std::function<void()> before;
        std::function<void(engine::DBEngine&)> expectedFailure;
    };
    const std::string gone = dbPath.toStdString() + ".gone";
    const Case cases[] = {
        {"heading row", 0, [] {},
         [&](engine::DBEngine& engine) {
             engine.Workspaces(0)
                 .OpenDatabase(dbPath.toStdString())
                 ->QueryDefs()
                 .Delete("Query Name");
         }},
        {"QueryDef already gone", 2,
         [&] { changeDatabase([](engine::Database& db) { db.QueryDefs().Delete("B names"); }); },
         [&](engine::DBEngine& engine) {
             engine.Workspaces(0).OpenDatabase(dbPath.toStdString())->QueryDefs().Delete("B names");
         }},
        {"file gone", 1, [&] { ASSERT_TRUE(QDir().rename(dbPath, QString::fromStdString(gone))); },
         [&](engine::DBEngine& engine) {
             engine.Workspaces(0).OpenDatabase(dbPath.toStdString());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        shared::SelectQueryDefRow(grid(), c.row);
        const QStringList rows = names(grid());
        platform.expectMessageBox(MsgAnswer::Yes);
        platform.expectMessageBox(MsgAnswer::Ok);
        form.cmdDel->click();

        // Only a caught engine error fills failure. The assertion then requires a nonzero number
        // from it.
        ui::ErrorRecord failure;
        try {
            engine::DBEngine other;
            c.expectedFailure(other);
        } catch (const engine::EngineError& e) {
            failure = {e.number(), QString::fromStdString(e.description()),
                       QString::fromStdString(e.source())};
        }
        ASSERT_NE(failure.number, 0);
        EXPECT_EQ(lastMessageBox().text, ui::uncaughtFailureMessage(failure).text);
        // The grid is compared with the names read just before the click, so the failed deletion
        // left every row in place.
        EXPECT_EQ(names(grid()), rows);
        EXPECT_FALSE(state().CurrentDb);
    }
}

}  // namespace
}  // namespace tavrix::testing

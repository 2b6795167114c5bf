// Selecting a QueryDef in the QueryDef grid: its SQL loaded into the SQL window behind the
// unsaved-SQL guard, the selection put back when the user wants a chance to save, failures
// reported once, and the double-click's run.

#include <QPushButton>

#include "catalogue/CatalogueFixture.h"
#include "catalogue/QueryDefGrid.h"
#include "shared/PanelLabel.h"
#include "shared/TempQueryDefName.h"
#include "shared/TextBox.h"
#include "ui/Grid.h"

namespace tavrix::testing {
namespace {

using ui::MsgAnswer;

const QString kSelectSql = QStringLiteral("SELECT * FROM Orders;");
// The CRLF line break checks how the SQL window keeps line breaks.
const QString kDeleteSql = QStringLiteral("DELETE FROM Orders\r\nWHERE amount < 0;");
const QString kUpdateSql = QStringLiteral("UPDATE Orders SET amount = amount * 2;");

class QueryDefSelectionTest : public CatalogueFixture {
  protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        buildDatabase([](engine::Database& db) {
            db.Execute("CREATE TABLE Orders (id COUNTER, customer TEXT(50), amount CURRENCY)");
            db.CreateQueryDef("A orders", kSelectSql.toStdString());
            db.CreateQueryDef("B cleanup", kDeleteSql.toStdString());
            db.CreateQueryDef("C raise", kUpdateSql.toStdString());
        });
        openInLabel();
        // Loaded once, so rows 1 to 3 hold A orders, B cleanup and C raise.
        catalogue::LoadQueryDefGrid(state(), *form.lblDB, grid(), *form.lblSize);
    }
    // The user selects rows first..last (dragging over column 2) and releases the button.
    void select(int first, int last) {
        // Sets only the selection; what gets loaded is decided by the Click handler that click()
        // then fires.
        grid().setSelEndRow(last);
        grid().setSelStartRow(first);
        grid().setSelEndCol(2);
        grid().setSelStartCol(2);
    }
    void click(int first, int last) {
        select(first, last);
        // The signal is emitted directly, as the grid sends it on release.
        emit grid().Click();
    }
    void doubleClick(int row) {
        select(row, row);
        // A Click comes before the DblClick, as with a real double-click.
        emit grid().Click();
        emit grid().DblClick();
    }
    void expectSelection(int first, int last) {
        EXPECT_EQ(grid().SelStartRow(), first);
        EXPECT_EQ(grid().SelEndRow(), last);
    }
    shared::AppState& state() { return program.State(); }
    ui::Grid& grid() { return *form.grdQDefs; }
    QString sqlText() { return form.txtSQL->Text(); }
};

TEST_F(QueryDefSelectionTest, AClickLoadsTheRowsSqlAndRemembersTextAndRow) {
    click(2, 2);

    // The window keeps line breaks its own way; LoadedSql is its text read back, so the guard
    // sees the loaded text as unchanged.
    EXPECT_EQ(sqlText().remove(QLatin1Char('\r')), QString(kDeleteSql).remove(QLatin1Char('\r')));
    EXPECT_EQ(state().LoadedSql, sqlText());
    EXPECT_EQ(state().SelectedQdRow, 2);
    expectSelection(2, 2);
    // The click widens the selection to columns 1 to 7 of the row.
    EXPECT_EQ(grid().SelStartCol(), 1);
    EXPECT_EQ(grid().SelEndCol(), 7);

    click(3, 3);
    EXPECT_EQ(sqlText(), kUpdateSql);
    // The loaded text was unchanged, so switching rows asks nothing.
    EXPECT_TRUE(platform.calls().empty());
}

TEST_F(QueryDefSelectionTest, ASelectionDraggedOverSeveralRowsLoadsItsLastRow) {
    click(1, 3);
    // A selection over several rows is narrowed to its last row.
    expectSelection(3, 3);
    EXPECT_EQ(sqlText(), kUpdateSql);
    EXPECT_EQ(state().SelectedQdRow, 3);
}

TEST_F(QueryDefSelectionTest, ClickingTheLoadedRowAgainReadsTheDatabaseAgainWithoutAQuestion) {
    click(1, 1);
    changeDatabase([](engine::Database& db) {
        db.QueryDefs().Item("A orders").SetSQL("SELECT customer FROM Orders;");
    });
    click(1, 1);
    // The same row is read from the database again, picking up the other program's change.
    EXPECT_EQ(sqlText(), "SELECT customer FROM Orders;");
    EXPECT_TRUE(platform.calls().empty());
}

TEST_F(QueryDefSelectionTest, WantingAChanceToSavePutsTheSelectionBackOnTheLoadedRow) {
    click(1, 1);
    form.txtSQL->setText(QStringLiteral("SELECT * FROM Orders WHERE amount > 10;"));

    // Yes means the user wants a chance to save: the selection returns to row 1, and the edit and
    // LoadedSql stay as they were.
    platform.expectMessageBox(MsgAnswer::Yes);
    click(3, 3);
    expectSelection(1, 1);
    EXPECT_EQ(sqlText(), "SELECT * FROM Orders WHERE amount > 10;");
    EXPECT_EQ(state().LoadedSql, kSelectSql);
    EXPECT_EQ(state().SelectedQdRow, 1);

    // No drops the edit and loads row 3; two questions were asked in all.
    platform.expectMessageBox(MsgAnswer::No);
    click(3, 3);
    expectSelection(3, 3);
    EXPECT_EQ(sqlText(), kUpdateSql);
    EXPECT_EQ(messageTexts().size(), 2u);
}

TEST_F(QueryDefSelectionTest, ARowWithAnEmptyNameLoadsNothingButBecomesTheSelectedRow) {
    click(1, 1);
    // Rows 4 of the grid is empty, with no name to load.
    grid().setRows(5);
    click(4, 4);
    EXPECT_EQ(sqlText(), kSelectSql);
    EXPECT_EQ(state().SelectedQdRow, 4);
}

// Failures the click catches nothing of: one message with the engine's number, description and
// source; the SQL window and LoadedSql keep what they held.
struct GoneCase {
    // name labels the case; takeAway removes something through the database path; number is the
    // engine error the message must start with.
    const char* name;
    void (*takeAway)(const QString& dbPath);
    int number;
};

class SomethingGone : public QueryDefSelectionTest,
                      public ::testing::WithParamInterface<GoneCase> {};

TEST_P(SomethingGone, IsReportedOnceAndChangesNothing) {
    // Row 1 is loaded first, so there is text the failure must leave in place.
    click(1, 1);
    GetParam().takeAway(dbPath);
    platform.expectMessageBox(MsgAnswer::Ok);
    click(2, 2);

    ASSERT_EQ(messageTexts().size(), 1u);
    const QString text = messageTexts()[0];
    EXPECT_TRUE(text.startsWith(QStringLiteral("Error %1\n").arg(GetParam().number)))
        << text.toStdString();
    EXPECT_TRUE(text.contains("Source: Tavrix.")) << text.toStdString();
    EXPECT_EQ(sqlText(), kSelectSql);
    EXPECT_EQ(state().LoadedSql, kSelectSql);
    // The grid is not reloaded: the deleted QueryDef is still listed.
    EXPECT_EQ(names(grid()), QStringList({"A orders", "B cleanup", "C raise"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SomethingGone,
    ::testing::Values(GoneCase{"QueryDefDeletedByAnotherProgram",
                               [](const QString& path) {
                                   // A separate engine, as another program would delete it.
                                   engine::DBEngine other;
                                   other.Workspaces(0)
                                       .OpenDatabase(path.toStdString())
                                       ->QueryDefs()
                                       .Delete("B cleanup");
                               },
                               3265},
                      GoneCase{"DatabaseFileGone", [](const QString& path) { QFile::remove(path); },
                               3024}),
    [](const auto& info) { return std::string(info.param.name); });

// The heading row alone: the unsaved-SQL question first, then nothing to load; the
// double-click runs the SQL window's text as RUN does.
TEST_F(QueryDefSelectionTest, AGridWithoutQueryDefRowsAsksLoadsNothingAndRunsTheSqlWindow) {
    // Rows cut back to the heading; the typed text differs from the loaded one, so the click asks
    // first.
    click(2, 2);
    grid().setRows(1);
    const QString typed = QStringLiteral("SELECT customer FROM Orders;");
    form.txtSQL->setText(typed);
    platform.expectMessageBox(MsgAnswer::No);  // no chance to save wanted
    emit grid().Click();
    EXPECT_EQ(state().SelectedQdRow, 0);
    EXPECT_EQ(sqlText(), typed);

    QString shown;
    // The double-click asks the same question again; the modal result window is closed through its
    // cmdExit button.
    platform.expectMessageBox(MsgAnswer::No);
    platform.expectModal([&](QWidget& window) {
        shown = window.objectName();
        window.findChild<QPushButton*>(QStringLiteral("cmdExit"))->click();
    });
    emit grid().DblClick();
    EXPECT_EQ(shown, "frmResult");
    EXPECT_EQ(sqlText(), typed);
    // The run went through the temporary QueryDef, whose row is now the grid's only body row.
    EXPECT_EQ(names(grid()), QStringList{shared::kTempQueryDefName});
    // scriptDone confirms every scripted answer and modal was used.
    EXPECT_TRUE(platform.scriptDone());
}

TEST_F(QueryDefSelectionTest, ADoubleClickLoadsTheQueryDefAndRunsIt) {
    QString shown;
    // No message box is scripted: nothing was typed, so the guard asks nothing.
    platform.expectModal([&](QWidget& window) {
        shown = window.objectName();
        window.findChild<QPushButton*>(QStringLiteral("cmdExit"))->click();
    });
    doubleClick(1);

    EXPECT_EQ(sqlText(), kSelectSql);
    EXPECT_EQ(state().LoadedSql, kSelectSql);
    EXPECT_EQ(shown, "frmResult");
    // The run went through the temporary QueryDef, whose row now ends the grid.
    EXPECT_EQ(names(grid()).last(), shared::kTempQueryDefName);
}

TEST_F(QueryDefSelectionTest, WantingAChanceToSaveOnADoubleClickLeavesTheSelectionAndRunsNothing) {
    click(1, 1);
    form.txtSQL->setText(QStringLiteral("SELECT customer FROM Orders;"));
    // Selected without a Click, so the double-click meets the edited text first.
    select(3, 3);
    platform.expectMessageBox(MsgAnswer::Yes);
    emit grid().DblClick();

    expectSelection(3, 3);
    EXPECT_EQ(sqlText(), "SELECT customer FROM Orders;");
    // The question was the only platform call: no result window was shown.
    EXPECT_EQ(platform.calls().size(), 1u);
}

}  // namespace
}  // namespace tavrix::testing

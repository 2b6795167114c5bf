// The table grid and the column grid: which tables are listed, each table's and field's cells,
// the column widths, the table grid's click and the failures reported at the click or Refresh.

#include <QGuiApplication>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "catalogue/CatalogueFixture.h"
#include "catalogue/TableGrids.h"
#include "engine/systables/SystemCatalogue.h"
#include "shared/PanelLabel.h"
#include "shared/TextBox.h"
#include "ui/Grid.h"
#include "ui/GridModel.h"
#include "ui/MeasureLabel.h"

namespace tavrix::testing {
namespace {

using ui::MsgAnswer;

const QStringList kTableHeadings = {"#", "Table Name", "Rows", "Created", "Updated"};
const QStringList kColumnHeadings = {"#", "Column Name", "Type", "Size", "Fixed", "Auto-Incr"};

// Orders gets two rows and customers none, so the record counts expected below are 2 and 0. The
// grid puts customers in row 1 ahead of Orders in row 2, which is not byte order, since 'O' sorts
// before 'c' by byte value.
void buildShop(engine::Database& db) {
    db.Execute(
        "CREATE TABLE Orders (id COUNTER, customer TEXT(50), amount CURRENCY, paid BIT, "
        "placed DATETIME)");
    db.Execute("INSERT INTO Orders (customer, amount) VALUES ('Ann', 10)");
    db.Execute("INSERT INTO Orders (customer, amount) VALUES ('Bob', 20)");
    db.Execute("CREATE TABLE customers (name TEXT(40), notes MEMO)");
}

// Calls the catalogue loaders straight onto the form's grids, so each test controls what is loaded
// and when, without a Sel. DB run.
class TableGridsTest : public CatalogueFixture {
  protected:
    void loadTables() {
        catalogue::LoadTableGrid(program.State(), *form.lblDB, tables(), *form.lblSize);
    }
    void loadColumns() {
        catalogue::LoadColumnGrid(program.State(), *form.lblDB, tables(), columns(), *form.lblSize);
    }
    // Makes one body row the whole selection, then raises Click as a user's click would; the
    // handler reads the selection, not the row argument.
    void clickTable(int row) {
        tables().setSelEndRow(row);
        tables().setSelStartRow(row);
        emit tables().Click();
    }
    // The grids' state after a failure: still shown, the arrow pointer back.
    void expectColumnGridShownAndArrow() {
        EXPECT_TRUE(columns().Visible());
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
    ui::Grid& tables() { return *form.grdTables; }
    ui::Grid& columns() { return *form.grdColumns; }
    QString& selectedTable() { return program.State().SelectedTable; }
};

TEST_F(TableGridsTest, ListsTheUserTablesWithRecordCountsAndDates) {
    buildDatabase(buildShop);
    // Overwrites every table's Created and Updated values with fixed ones, so those cells can be
    // compared exactly instead of depending on when the file was built.
    rewriteDatabaseFile(std::string("UPDATE \"") + engine::kSysTables + "\" SET " +
                        kPinnedDatesSql);
    openInLabel();
    loadTables();

    // Only the heading row and the two user tables; the database's own system tables are not
    // listed.
    ASSERT_EQ(tables().Rows(), 3);
    EXPECT_EQ(rowTexts(tables(), 0), kTableHeadings);
    EXPECT_EQ(rowTexts(tables(), 2),
              QStringList({"2", "Orders", "2", kPinnedCreated, kPinnedUpdated}));
    // Only the first three cells are compared, because customers' dates are not pinned by value
    // here.
    EXPECT_EQ(rowTexts(tables(), 1).mid(0, 3), QStringList({"1", "customers", "0"}));
    EXPECT_EQ(tables().FixedAlignment(0), ui::kAlignRight);
    EXPECT_EQ(tables().ColAlignment(2), ui::kAlignRight);
    EXPECT_EQ(tables().ColAlignment(1), ui::kAlignLeft);
}

TEST_F(TableGridsTest, ADatabaseWithOnlySystemTablesGivesTheHeadingRowAlone) {
    buildDatabase([](engine::Database&) {});
    openInLabel();
    // Four stale rows beforehand show that the load shrinks the grid down to the heading, rather
    // than only overwriting the rows it needs.
    tables().setRows(4);
    loadTables();
    loadColumns();

    EXPECT_EQ(tables().Rows(), 1);
    EXPECT_EQ(rowTexts(tables(), 0), kTableHeadings);
    // No table to follow: the column grid keeps its headings over one empty row.
    EXPECT_EQ(columns().Rows(), 2);
    EXPECT_EQ(rowTexts(columns(), 0), kColumnHeadings);
    EXPECT_EQ(rowTexts(columns(), 1), QStringList({"", "", "", "", "", ""}));
    EXPECT_EQ(selectedTable(), "");
}

TEST_F(TableGridsTest, TheColumnGridListsTheFieldsOfTheFirstSelectedTable) {
    buildDatabase(buildShop);
    openInLabel();
    loadTables();
    // Row 2 is Orders; the column load takes its table from the table grid's selection, not from
    // SelectedTable.
    tables().setSelEndRow(2);
    tables().setSelStartRow(2);
    loadColumns();

    EXPECT_EQ(selectedTable(), "Orders");
    ASSERT_EQ(columns().Rows(), 6);
    EXPECT_EQ(columns().Cols(), 6);
    EXPECT_EQ(rowTexts(columns(), 0), kColumnHeadings);
    // id is both fixed-size and auto-increment.
    EXPECT_EQ(rowTexts(columns(), 1), QStringList({"1", "id", "LONG", "4", "FIXED", "YES"}));
    EXPECT_EQ(rowTexts(columns(), 2), QStringList({"2", "customer", "TEXT", "50", "VAR.", "NO"}));
    EXPECT_EQ(rowTexts(columns(), 3), QStringList({"3", "amount", "CURRENCY", "8", "FIXED", "NO"}));
    EXPECT_EQ(rowTexts(columns(), 4), QStringList({"4", "paid", "BOOLEAN", "1", "FIXED", "NO"}));
    EXPECT_EQ(rowTexts(columns(), 5), QStringList({"5", "placed", "DATETIME", "8", "FIXED", "NO"}));
    EXPECT_EQ(columns().FixedAlignment(0), ui::kAlignRight);
    EXPECT_EQ(columns().ColAlignment(3), ui::kAlignRight);
    expectColumnGridShownAndArrow();
}

TEST_F(TableGridsTest, AnAttachedTableIsListedLikeALocalOneWithTheEnginesRecordCount) {
    {
        // The block closes this engine and the back database before the front database is created.
        engine::DBEngine builder;
        auto back = builder.Workspaces(0).CreateDatabase(
            programFile(QStringLiteral("orders db/back.mdb")).toStdString());
        buildShop(*back);
    }
    buildDatabase([](engine::Database& db) {
        auto orders = db.CreateTableDef("Orders");
        orders->SetConnect(";DATABASE=back.mdb");
        db.TableDefs().Append(std::move(orders));
    });
    openInLabel();
    loadTables();
    ASSERT_EQ(tables().Rows(), 2);
    // An attached table's record count is shown as -1, not the two rows held in the back file.
    EXPECT_EQ(rowTexts(tables(), 1).mid(0, 3), QStringList({"1", "Orders", "-1"}));

    clickTable(1);
    ASSERT_EQ(columns().Rows(), 6);
    EXPECT_EQ(rowTexts(columns(), 3), QStringList({"3", "amount", "CURRENCY", "8", "FIXED", "NO"}));
    // Pasting its names reads the grids alone.
    form.cmdPasteTbl->setEnabled(true);
    form.cmdPasteTbl->click();
    columns().setSelEndRow(3);
    columns().setSelStartRow(3);
    form.cmdPasteCol->setEnabled(true);
    form.cmdPasteCol->click();
    EXPECT_TRUE(form.txtSQL->Text().contains(QStringLiteral("Orders")))
        << form.txtSQL->Text().toStdString();
    EXPECT_TRUE(form.txtSQL->Text().contains(QStringLiteral("amount")))
        << form.txtSQL->Text().toStdString();
}

// Every column of both grids is checked against its widest cell as measured in that grid's font,
// plus 50, rounded. Example: a widest text of 812.4 gives 862. Font size 11 is set only on the
// table grid, so the two grids are measured differently.
TEST_F(TableGridsTest, EveryColumnIsItsWidestTextPlus50Twips) {
    buildDatabase(buildShop);
    openInLabel();
    tables().setFontSize(11);
    loadTables();
    loadColumns();

    for (ui::Grid* grid : {&tables(), &columns()}) {
        ui::MeasureLabel measure;
        measure.setFont(grid->font());
        for (int col = 0; col < grid->Cols(); ++col) {
            double widest = 0;
            for (int row = 0; row < grid->Rows(); ++row) {
                measure.setCaption(cell(*grid, row, col));
                widest = std::max(widest, measure.Width());
            }
            EXPECT_EQ(grid->ColWidth(col), std::lround(widest + 50))
                << grid->objectName().toStdString() << " column " << col;
            // Even a column of empty texts is at least 50 wide.
            EXPECT_GE(grid->ColWidth(col), 50);
        }
    }
}

TEST_F(TableGridsTest, ATableWithoutFieldsShowsOneRowOfSingleSpaces) {
    buildDatabase([](engine::Database& db) { db.Execute("CREATE TABLE Bare (id LONG)"); });
    // A catalogue that describes the table without fields, as a foreign or damaged file can.
    rewriteDatabaseFile(std::string("DELETE FROM \"") + engine::kSysFields + "\"");
    openInLabel();
    loadTables();
    loadColumns();

    EXPECT_EQ(selectedTable(), "Bare");
    ASSERT_EQ(columns().Rows(), 2);
    // Single spaces mark a table without fields, unlike the empty strings used when there is no
    // table at all.
    EXPECT_EQ(rowTexts(columns(), 1), QStringList({" ", " ", " ", " ", " ", " "}));
}

TEST_F(TableGridsTest, TheColumnGridFollowsTheFirstTableAfterADatabaseWithoutTables) {
    buildDatabase([](engine::Database&) {});
    openInLabel();
    loadTables();
    // SelectedTable is still empty from the database without tables, so the column load falls back
    // to the first listed table.
    changeDatabase(buildShop);
    loadTables();
    loadColumns();

    EXPECT_EQ(selectedTable(), "customers");
    EXPECT_EQ(names(columns()), QStringList({"name", "notes"}));
}

TEST_F(TableGridsTest, AClickReloadsTheColumnsOnlyForANameThatDiffersCaseSensitively) {
    buildDatabase(buildShop);
    openInLabel();
    loadTables();
    loadColumns();
    ASSERT_EQ(selectedTable(), "customers");

    // The click moves from customers to Orders, so the columns are read.
    clickTable(2);
    EXPECT_EQ(selectedTable(), "Orders");
    EXPECT_EQ(columns().Rows(), 6);

    // The same table again: nothing is read, so a mark left in the grid stays.
    columns().setRow(1);
    columns().setCol(1);
    columns().setText("mark");
    clickTable(2);
    EXPECT_EQ(cell(columns(), 1, 1), "mark");

    // Differs from the grid's Orders only in case; that counts as another table, so the click
    // reloads and takes the grid's spelling.
    selectedTable() = "ORDERS";
    clickTable(2);
    EXPECT_EQ(cell(columns(), 1, 1), "id");
    EXPECT_EQ(selectedTable(), "Orders");
    // None of the clicks showed a message box or a dialog.
    EXPECT_TRUE(platform.calls().empty());
}

TEST_F(TableGridsTest, AClickOnATableGridWithoutTablesDoesNothing) {
    buildDatabase([](engine::Database&) {});
    openInLabel();
    loadTables();
    // SelectedTable names a table the empty grid lacks, to show that neither click touches it when
    // the grid has no body rows.
    selectedTable() = "Orders";
    emit tables().Click();
    emit columns().Click();

    EXPECT_EQ(selectedTable(), "Orders");
    EXPECT_TRUE(platform.calls().empty());
}

// A column load that fails at the table grid's click: reported once with the engine's number
// and source; the column grid keeps the columns it showed, shown, under the arrow, and
// SelectedTable still names their table, so clicking again tries again.
struct FailedLoad {
    // Used as the test name suffix by the instantiation below.
    const char* name;
    // Run after the grids are loaded, to break the database behind the open form.
    void (*takeAway)(const QString& dbPath);
    // The error number the message must start with.
    int number;
};

class FailedColumnLoad : public TableGridsTest, public ::testing::WithParamInterface<FailedLoad> {};

TEST_P(FailedColumnLoad, IsReportedOnceAndKeepsTheColumnGrid) {
    buildDatabase(buildShop);
    openInLabel();
    loadTables();
    loadColumns();
    // The grids already show customers and its columns, so what "kept" means afterwards is known.
    GetParam().takeAway(dbPath);

    platform.expectMessageBox(MsgAnswer::Ok);
    // Clicking Orders tries the column load that now fails.
    clickTable(2);

    ASSERT_EQ(messageTexts().size(), 1u);
    EXPECT_TRUE(messageTexts()[0].startsWith(QStringLiteral("Error %1\n").arg(GetParam().number)))
        << messageTexts()[0].toStdString();
    EXPECT_TRUE(messageTexts()[0].contains("Source: Tavrix."));
    EXPECT_EQ(names(columns()), QStringList({"name", "notes"}));
    EXPECT_EQ(selectedTable(), "customers");
    expectColumnGridShownAndArrow();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedColumnLoad,
    ::testing::Values(
        FailedLoad{
            "TableDroppedByAnotherProgram",
            [](const QString& path) {
                // A second engine drops the table, so the form's catalogue still lists Orders when
                // it is clicked.
                engine::DBEngine other;
                other.Workspaces(0).OpenDatabase(path.toStdString())->Execute("DROP TABLE Orders");
            },
            3265},
        FailedLoad{"DatabaseFileGone", [](const QString& path) { QFile::remove(path); }, 3024}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TableGridsTest, RefreshOfADatabaseThatHasGoneIsReportedOnceAndKeepsTheTableGrids) {
    buildDatabase(buildShop);
    openInLabel();
    loadTables();
    loadColumns();
    // With the file gone, Refresh fails with 3024, and the grids keep the names loaded before.
    QFile::remove(dbPath);

    platform.expectMessageBox(MsgAnswer::Ok);
    form.cmdRefresh->click();

    ASSERT_EQ(messageTexts().size(), 1u);
    EXPECT_TRUE(messageTexts()[0].startsWith("Error 3024\n")) << messageTexts()[0].toStdString();
    EXPECT_EQ(names(tables()), QStringList({"customers", "Orders"}));
    EXPECT_EQ(names(columns()), QStringList({"name", "notes"}));
    expectColumnGridShownAndArrow();
}

TEST_F(TableGridsTest, RefreshReloadsAllThreeGridsAndLeavesTheSqlWindowAlone) {
    buildDatabase(buildShop);
    openInLabel();
    loadTables();
    loadColumns();
    form.txtSQL->setPlainText("SELECT * FROM Orders;");
    // Adds a table, drops the one selected (customers) and adds a QueryDef, so each of the three
    // grids has a change to show.
    changeDatabase([](engine::Database& db) {
        db.Execute("CREATE TABLE Archive (id LONG)");
        db.Execute("DROP TABLE customers");
        db.CreateQueryDef("Everything", "SELECT * FROM Orders");
    });

    form.cmdRefresh->click();

    EXPECT_EQ(names(*form.grdQDefs), QStringList({"Everything"}));
    EXPECT_EQ(names(tables()), QStringList({"Archive", "Orders"}));
    // SelectedTable becomes Archive, the first listed table.
    EXPECT_EQ(selectedTable(), "Archive");
    EXPECT_EQ(names(columns()), QStringList({"id"}));
    EXPECT_EQ(form.txtSQL->toPlainText(), "SELECT * FROM Orders;");
    EXPECT_TRUE(platform.calls().empty());
}

}  // namespace
}  // namespace tavrix::testing

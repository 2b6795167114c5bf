// The QueryDef grid: its headings and rows, the Load Anyway question for a QueryDef the engine
// can't analyse, and the temporary QueryDef's row.

#include "catalogue/CatalogueFixture.h"
#include "catalogue/QueryDefGrid.h"
#include "engine/systables/SystemCatalogue.h"
#include "shared/PanelLabel.h"
#include "ui/Grid.h"
#include "ui/GridModel.h"
#include "ui/MeasureLabel.h"

namespace tavrix::testing {
namespace {

using ui::MsgAnswer;

// The text of the heading row, one entry for each of the eight columns.
const QStringList kHeadings = {"#",         "Query Name", "Parms",   "Type",
                               "Ret-Recs.", "Updatable",  "Created", "Updated"};

class QueryDefGridTest : public CatalogueFixture {
  protected:
    void load() {
        // load takes the database from lblDB's caption, so each test calls openInLabel before it.
        catalogue::LoadQueryDefGrid(program.State(), *form.lblDB, *form.grdQDefs, *form.lblSize);
    }
    // Writes the temporary QueryDef as the database now stores it.
    void showTempRow() {
        changeDatabase([&](engine::Database& db) {
            // The temporary QueryDef is fetched through a separate engine, as the database stores
            // it after the test's changes.
            catalogue::ShowTempRow(platform, *form.grdQDefs, *form.lblSize,
                                   db.QueryDefs().Item("TAVRIX_temp"));
        });
    }
    ui::Grid& grid() { return *form.grdQDefs; }
};

// Used both directly as the build function and inside lambdas that add QueryDefs to it.
void withOrdersTable(engine::Database& db) {
    db.Execute("CREATE TABLE Orders (id COUNTER, customer TEXT(50), amount CURRENCY)");
}

TEST_F(QueryDefGridTest, ADatabaseWithoutQueryDefsGivesTheHeadingRowAlone) {
    buildDatabase(withOrdersTable);
    openInLabel();
    load();

    EXPECT_EQ(grid().Rows(), 1);
    EXPECT_EQ(grid().FixedRows(), 1);
    EXPECT_EQ(rowTexts(grid(), 0), kHeadings);
    // No message box or dialog for an empty list.
    EXPECT_TRUE(platform.calls().empty());
}

TEST_F(QueryDefGridTest, ADatabaseThatCantBeOpenedGivesTheHeadingRowAloneWithoutAWord) {
    buildDatabase([](engine::Database& db) {
        withOrdersTable(db);
        db.CreateQueryDef("All orders", "SELECT * FROM Orders");
    });
    openInLabel();
    load();
    ASSERT_EQ(grid().Rows(), 2);

    QFile::remove(dbPath);
    // With the file gone the reload shrinks the grid back to its heading row, and no message is
    // shown.
    load();
    EXPECT_EQ(grid().Rows(), 1);
    EXPECT_EQ(rowTexts(grid(), 0), kHeadings);
    EXPECT_TRUE(platform.calls().empty());
}

TEST_F(QueryDefGridTest, ListsEveryQueryDefWithItsParameterCountTypeFlagsAndDates) {
    buildDatabase([](engine::Database& db) {
        withOrdersTable(db);
        db.CreateQueryDef("Clear orders", "DELETE FROM Orders");
        db.CreateQueryDef("big orders",
                          "PARAMETERS [Least] CURRENCY, [Who] TEXT; SELECT * FROM Orders "
                          "WHERE amount >= [Least] AND customer = [Who]");
        db.CreateQueryDef("Raise", "UPDATE Orders SET amount = amount * 2");
    });
    // Pins the created and updated dates of every QueryDef in the engine's catalogue table, so the
    // rows can be compared with kPinnedCreated and kPinnedUpdated.
    rewriteDatabaseFile(std::string("UPDATE \"") + engine::kSysQueries + "\" SET " +
                        kPinnedDatesSql);
    openInLabel();
    // A previous, longer listing must leave nothing behind.
    grid().setRows(9);
    load();

    // Three QueryDefs plus the heading: the extra rows left by setRows(9) were dropped.
    ASSERT_EQ(grid().Rows(), 4);
    const QStringList dates{kPinnedCreated, kPinnedUpdated};
    // Rows are in name order regardless of case: "big orders" comes before "Clear orders" although
    // lower-case b sorts after C in ASCII. Parms counts the two PARAMETERS entries; Ret-Recs is
    // True only for the SELECT.
    EXPECT_EQ(rowTexts(grid(), 1),
              QStringList({"1", "big orders", "2", "SELECT", "True", "True"}) + dates);
    EXPECT_EQ(rowTexts(grid(), 2),
              QStringList({"2", "Clear orders", "0", "DELETE", "False", "True"}) + dates);
    EXPECT_EQ(rowTexts(grid(), 3),
              QStringList({"3", "Raise", "0", "UPDATE", "False", "True"}) + dates);

    EXPECT_EQ(grid().FixedAlignment(0), ui::kAlignRight);
    EXPECT_EQ(grid().ColAlignment(2), ui::kAlignRight);
    // Column 2 is right-aligned in the body but left-aligned in its heading.
    EXPECT_EQ(grid().FixedAlignment(2), ui::kAlignLeft);
    for (int col : {1, 3, 4, 5, 6, 7}) EXPECT_EQ(grid().ColAlignment(col), ui::kAlignLeft) << col;
}

// Two QueryDefs whose SQL names a table that is not there, the second the last of the grid.
class LoadAnywayTest : public QueryDefGridTest {
  protected:
    void SetUp() override {
        QueryDefGridTest::SetUp();
        buildDatabase([](engine::Database& db) {
            withOrdersTable(db);
            db.CreateQueryDef("A orders", "SELECT * FROM Orders");
            // Both QueryDefs read the table Gone, so the engine can't analyse either.
            db.CreateQueryDef("B lost", "SELECT * FROM Gone");
            db.CreateQueryDef("C lost too", "DELETE FROM Gone");
        });
        openInLabel();
    }
    // The question as the engine's error makes it.
    QString question(const char* name) {
        QString text;
        changeDatabase([&](engine::Database& db) {
            try {
                // Parameters() is what makes the engine analyse the SQL and throw.
                db.QueryDefs().Item(name).Parameters();
                ADD_FAILURE() << name << " was analysed";
            } catch (const engine::EngineError& e) {
                text =
                    QStringLiteral("Error loading <%1> Error: <%2> <%3> Source: <%4> Load Anyway?")
                        .arg(QString::fromLatin1(name))
                        .arg(e.number())
                        .arg(QString::fromStdString(e.description()),
                             QString::fromStdString(e.source()));
            }
        });
        return text;
    }
};

TEST_F(LoadAnywayTest, YesListsTheQueryDefWithAQuestionMarkForItsParameters) {
    // One answer for each failing QueryDef, asked in grid order.
    platform.expectMessageBox(MsgAnswer::Yes);
    platform.expectMessageBox(MsgAnswer::Yes);
    load();

    EXPECT_EQ(messageTexts(), QStringList({question("B lost"), question("C lost too")}));
    // The first recorded platform call is the question about B lost.
    const auto& box = std::get<ui::MessageBoxRequest>(platform.calls()[0].request);
    EXPECT_EQ(box.buttons, ui::MsgButtons::YesNo);
    EXPECT_EQ(box.icon, ui::MsgIcon::Question);
    EXPECT_EQ(box.title, "Tavrix");

    EXPECT_EQ(names(grid()), QStringList({"A orders", "B lost", "C lost too"}));
    // "?" stands in for the parameter count; the type and Ret-Recs flag are still shown.
    EXPECT_EQ(rowTexts(grid(), 2).mid(0, 5), QStringList({"2", "B lost", "?", "SELECT", "True"}));
    EXPECT_EQ(rowTexts(grid(), 3).mid(0, 5),
              QStringList({"3", "C lost too", "?", "DELETE", "False"}));
}

TEST_F(LoadAnywayTest, NoLeavesTheQueryDefsOutAndNoEmptyRowAfterTheLast) {
    platform.expectMessageBox(MsgAnswer::No);
    platform.expectMessageBox(MsgAnswer::No);
    load();

    // Both failing rows are left out and no empty row follows A orders.
    EXPECT_EQ(grid().Rows(), 2);
    EXPECT_EQ(names(grid()), QStringList({"A orders"}));
    EXPECT_EQ(cell(grid(), 1, 2), "0");
}

TEST_F(LoadAnywayTest, NoForOneAndYesForTheNextReusesTheRow) {
    platform.expectMessageBox(MsgAnswer::No);
    platform.expectMessageBox(MsgAnswer::Yes);
    load();

    EXPECT_EQ(names(grid()), QStringList({"A orders", "C lost too"}));
    // C lost too takes row 2 and its number, so no gap is left where B lost was refused.
    EXPECT_EQ(cell(grid(), 2, 0), "2");
}

TEST_F(QueryDefGridTest, AStoredTemporaryQueryDefIsListedAndRewrittenInPlace) {
    buildDatabase([](engine::Database& db) {
        withOrdersTable(db);
        db.CreateQueryDef("All orders", "SELECT * FROM Orders");
        db.CreateQueryDef("TAVRIX_temp", "SELECT * FROM Orders");
        db.CreateQueryDef("Zap", "DELETE FROM Orders");
    });
    openInLabel();
    load();
    ASSERT_EQ(names(grid()), QStringList({"All orders", "TAVRIX_temp", "Zap"}));

    changeDatabase([](engine::Database& db) {
        // Changed through another engine, so showTempRow must read the new SQL back from the
        // database.
        db.QueryDefs()
            .Item("TAVRIX_temp")
            .SetSQL(
                "PARAMETERS [Who] TEXT; DELETE FROM Orders "
                "WHERE customer = [Who]");
    });
    showTempRow();

    // The row is rewritten where it stood: the row count is unchanged, with 1 parameter and type
    // DELETE now.
    EXPECT_EQ(grid().Rows(), 4);
    EXPECT_EQ(rowTexts(grid(), 2).mid(0, 5),
              QStringList({"2", "TAVRIX_temp", "1", "DELETE", "False"}));
    EXPECT_EQ(names(grid()), QStringList({"All orders", "TAVRIX_temp", "Zap"}));
}

TEST_F(QueryDefGridTest, ANameDifferingOnlyInCaseIsNotTheTemporaryRow) {
    buildDatabase([](engine::Database& db) {
        withOrdersTable(db);
        db.CreateQueryDef("tavrix_temp", "SELECT * FROM Orders");
        db.CreateQueryDef("Zap", "DELETE FROM Orders");
    });
    openInLabel();
    load();
    // The run replaces the stored temporary QueryDef under its own spelling.
    changeDatabase([](engine::Database& db) {
        db.QueryDefs().Delete("TAVRIX_temp");
        db.CreateQueryDef("TAVRIX_temp", "DELETE FROM Orders");
    });

    showTempRow();
    // The new TAVRIX_temp is appended as row 3 while tavrix_temp keeps row 1: the temporary row is
    // matched by exact case.
    EXPECT_EQ(names(grid()), QStringList({"tavrix_temp", "Zap", "TAVRIX_temp"}));
    EXPECT_EQ(rowTexts(grid(), 3).mid(0, 4), QStringList({"3", "TAVRIX_temp", "0", "DELETE"}));
    EXPECT_EQ(rowTexts(grid(), 1).mid(0, 4), QStringList({"1", "tavrix_temp", "0", "SELECT"}));

    // Once there, the temporary row is rewritten rather than added again.
    showTempRow();
    EXPECT_EQ(grid().Rows(), 4);

    // Only the exact-case row is removed; the second call finds none and changes nothing.
    catalogue::RemoveTempRow(grid());
    EXPECT_EQ(names(grid()), QStringList({"tavrix_temp", "Zap"}));
    catalogue::RemoveTempRow(grid());
    EXPECT_EQ(names(grid()), QStringList({"tavrix_temp", "Zap"}));
}

TEST_F(QueryDefGridTest, RemoveTempRowRemovesEvenTheOnlyDataRow) {
    buildDatabase([](engine::Database& db) {
        withOrdersTable(db);
        db.CreateQueryDef("TAVRIX_temp", "SELECT * FROM Orders");
    });
    openInLabel();
    load();
    ASSERT_EQ(grid().Rows(), 2);

    catalogue::RemoveTempRow(grid());
    // Even the last body row goes, leaving the heading row alone.
    EXPECT_EQ(grid().Rows(), 1);
    EXPECT_EQ(rowTexts(grid(), 0), kHeadings);
}

TEST_F(QueryDefGridTest, AWrittenRowBringsBackTheHeadingRowThatDeletingTheLastQueryDefTookAway) {
    buildDatabase([](engine::Database& db) {
        withOrdersTable(db);
        db.CreateQueryDef("TAVRIX_temp", "SELECT * FROM Orders");
    });
    openInLabel();
    load();
    // The grid as it is left after deleting its last QueryDef, with no fixed row.
    grid().setFixedRows(0);

    showTempRow();
    EXPECT_EQ(grid().FixedRows(), 1);
}

}  // namespace
}  // namespace tavrix::testing

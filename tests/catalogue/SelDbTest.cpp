// Sel. DB: the chosen path kept exactly as the dialog returned it, the three grids loaded, the
// first QueryDef selected and its SQL shown, the database commands enabled, the pointer back
// to the arrow; a file that is no database and a database without QueryDefs.

#include <QGuiApplication>
#include <QPushButton>

#include "CatalogueFixture.h"
#include "app/PanelLabel.h"
#include "app/TextBox.h"
#include "ui/Grid.h"

namespace tavrix::testing {
namespace {

using ui::MsgAnswer;

class SelDbTest : public CatalogueFixture {
  protected:
    // The main window of the program's own run: Enter, and the first activation's Sel. DB.
    app::frmMain& window() { return main(); }
    void expectDatabaseCommandsEnabled() {
        for (QPushButton* command :
             {window().cmdAdd, window().cmdChg, window().cmdDel, window().cmdExecute,
              window().cmdPasteCol, window().cmdPasteTbl, window().cmdPrint}) {
            EXPECT_TRUE(command->isEnabled()) << command->objectName().toStdString();
        }
    }
    const app::AppState& state() { return program.State(); }
};

TEST_F(SelDbTest, KeepsTheLowerCasePathAsChosenAndLoadsEverythingFromIt) {
    buildDatabase([](engine::Database& db) {
        db.Execute("CREATE TABLE orders (id COUNTER, customer TEXT(50))");
        db.Execute("CREATE TABLE stock (item TEXT(20))");
        db.CreateQueryDef("all orders", "SELECT * FROM orders;");
        db.CreateQueryDef("no orders", "DELETE FROM orders;");
    });
    ASSERT_NE(dbPath, dbPath.toUpper());
    platform.expectOpenFile(dbPath);
    enter();

    EXPECT_EQ(window().lblDB->Caption(), dbPath);
    EXPECT_EQ(state().LastDB, dbPath);
    EXPECT_EQ(names(*window().grdQDefs), QStringList({"all orders", "no orders"}));
    EXPECT_EQ(names(*window().grdTables), QStringList({"orders", "stock"}));
    EXPECT_EQ(names(*window().grdColumns), QStringList({"id", "customer"}));
    EXPECT_EQ(state().SelectedTable, "orders");

    const ui::Grid& qdefs = *window().grdQDefs;
    EXPECT_EQ(qdefs.SelStartRow(), 1);
    EXPECT_EQ(qdefs.SelEndRow(), 1);
    EXPECT_EQ(qdefs.SelStartCol(), 1);
    EXPECT_EQ(qdefs.SelEndCol(), 7);
    EXPECT_EQ(window().txtSQL->Text(), "SELECT * FROM orders;");
    EXPECT_EQ(state().LoadedSql, "SELECT * FROM orders;");
    EXPECT_EQ(state().SelectedQdRow, 1);
    expectDatabaseCommandsEnabled();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(window().grdColumns->Visible());

    // EXIT keeps it as chosen, and the next chooser starts on it.
    window().cmdExit->click();
    EXPECT_EQ(QString::fromStdString(storedLastDb()), dbPath);
}

TEST_F(SelDbTest, TheChooserStartsOnLastDbAsStored) {
    storeLastDb(dbPath.toStdString());
    platform.expectOpenFile(std::nullopt);
    enter();
    ASSERT_EQ(openFileRequests().size(), 1u);
    EXPECT_EQ(openFileRequests()[0].fileName, dbPath);
}

TEST_F(SelDbTest, ADatabaseWithoutQueryDefsSelectsNothingAndLeavesTheSqlWindow) {
    buildDatabase([](engine::Database& db) { db.Execute("CREATE TABLE orders (id LONG)"); });
    platform.expectOpenFile(std::nullopt);
    enter();
    window().txtSQL->setText(QStringLiteral("SELECT 1 FROM orders;"));
    program.State().LoadedSql = QStringLiteral("SELECT 1 FROM orders;");

    platform.expectOpenFile(dbPath);
    window().cmdSelDB->click();

    EXPECT_EQ(window().grdQDefs->Rows(), 1);
    EXPECT_EQ(names(*window().grdTables), QStringList({"orders"}));
    EXPECT_EQ(window().txtSQL->Text(), "SELECT 1 FROM orders;");
    EXPECT_EQ(state().SelectedQdRow, 0);
    expectDatabaseCommandsEnabled();
}

TEST_F(SelDbTest, AFileThatIsNoDatabaseStillBecomesTheOpenPathWithoutAWord) {
    QFile notes(dbPath);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not a database at all");
    notes.close();
    platform.expectOpenFile(dbPath);
    enter();

    EXPECT_EQ(window().lblDB->Caption(), dbPath);
    EXPECT_EQ(state().LastDB, dbPath);
    EXPECT_EQ(window().grdQDefs->Rows(), 1);
    EXPECT_EQ(cell(*window().grdQDefs, 0, 1), "Query Name");
    expectDatabaseCommandsEnabled();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(window().grdColumns->Visible());
    EXPECT_TRUE(messageTexts().isEmpty());
}

TEST_F(SelDbTest, WantingAChanceToSaveStopsBeforeTheDialog) {
    platform.expectOpenFile(std::nullopt);
    enter();
    window().txtSQL->setText(QStringLiteral("SELECT 2;"));

    platform.expectMessageBox(MsgAnswer::Yes);
    window().cmdSelDB->click();

    EXPECT_EQ(openFileRequests().size(), 1u);
    EXPECT_EQ(window().lblDB->Caption(), "");
    EXPECT_EQ(window().txtSQL->Text(), "SELECT 2;");
}

}  // namespace
}  // namespace tavrix::testing

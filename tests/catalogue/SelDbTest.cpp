// Sel. DB: the chosen path kept exactly as the dialog returned it, the three grids loaded, the
// first QueryDef selected and its SQL shown, the database commands enabled, the pointer back
// to the arrow; a database without QueryDefs; a file that is no database of ours reported and
// the open database kept, a Jet file imported into a new database on request.

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>

#include "catalogue/CatalogueFixture.h"
#include "shared/PanelLabel.h"
#include "shared/TextBox.h"
#include "support/TestFiles.h"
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
    const shared::AppState& state() { return program.State(); }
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

// Chooses a file that is not one of our databases after shop.mdb has been opened; returns
// shop.mdb's state as a test expects to find it again.
class ForeignFileTest : public SelDbTest {
  protected:
    void SetUp() override {
        SelDbTest::SetUp();
        buildDatabase([](engine::Database& db) {
            db.Execute("CREATE TABLE orders (id COUNTER, customer TEXT(50))");
            db.CreateQueryDef("all orders", "SELECT * FROM orders;");
        });
        platform.expectOpenFile(dbPath);
        enter();
    }
    void expectShopStillOpen() {
        EXPECT_EQ(window().lblDB->Caption(), dbPath);
        EXPECT_EQ(state().LastDB, dbPath);
        EXPECT_EQ(names(*window().grdQDefs), QStringList({"all orders"}));
        EXPECT_EQ(names(*window().grdTables), QStringList({"orders"}));
        EXPECT_EQ(names(*window().grdColumns), QStringList({"id", "customer"}));
        EXPECT_EQ(window().txtSQL->Text(), "SELECT * FROM orders;");
        expectDatabaseCommandsEnabled();
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
    // A copy of a Jet 3 file from the test data, in a folder of the program directory.
    QString copyJetFile() {
        const QString jet = programFile(QStringLiteral("jet files/testV1997.mdb"));
        EXPECT_TRUE(QDir(programDir()).mkpath(QStringLiteral("jet files")));
        const std::string source = existingTestFile(TAVRIX_JET_TESTDATA_DIR "/testV1997.mdb");
        EXPECT_TRUE(QFile::copy(QString::fromStdString(source), jet)) << source;
        return jet;
    }
    std::vector<ui::SaveFileRequest> saveFileRequests() const {
        std::vector<ui::SaveFileRequest> requests;
        for (const RecordedCall& call : platform.calls()) {
            if (call.kind == CallKind::SaveFile)
                requests.push_back(std::get<ui::SaveFileRequest>(call.request));
        }
        return requests;
    }
};

// A file that is no database, a damaged copy of one of ours, a SQLite file with our mark but
// none of our catalogue: each is reported with the engine's error and the open database stays.
TEST_F(ForeignFileTest, AFileThatIsNoSoundDatabaseIsReportedAndTheOpenDatabaseStays) {
    QFile shop(dbPath);
    ASSERT_TRUE(shop.open(QIODevice::ReadOnly));
    const QByteArray shopBytes = shop.readAll();
    const QString barePath = programFile(QStringLiteral("bare.mdb"));
    {
        sqlite3* bare = nullptr;
        sqlite3_open(barePath.toUtf8().constData(), &bare);
        sqlite3_exec(bare, "PRAGMA application_id = 1415673464; CREATE TABLE t (a)", nullptr,
                     nullptr, nullptr);
        sqlite3_close(bare);
    }
    struct Case {
        QString file;
        QByteArray bytes;  // written unless empty
        QString description;
    };
    const QString notADatabase = QStringLiteral("' is not a database, or it is damaged.");
    const Case cases[] = {
        {QStringLiteral("notes.mdb"), "not a database at all", notADatabase},
        {QStringLiteral("cut.mdb"), shopBytes.left(60), notADatabase},
        {QStringLiteral("bare.mdb"),
         {},
         QStringLiteral("' is damaged: its catalogue of tables and queries is missing.")},
    };
    int shown = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const QString path = programFile(c.file);
        if (!c.bytes.isEmpty()) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.bytes);
        }
        platform.expectOpenFile(path);
        platform.expectMessageBox(MsgAnswer::Ok);
        window().cmdSelDB->click();

        ASSERT_EQ(messageTexts().size(), ++shown);
        EXPECT_EQ(messageTexts().back(), "Error executing SQL Error: <3049> <'" + path +
                                             c.description + "> Source: <Tavrix.Workspace> ");
        expectShopStillOpen();
    }
}

// A Jet file whose pages after the first are all 0xFF: the import offered is refused as
// damaged in the run error box, and the open database stays.
TEST_F(ForeignFileTest, ADamagedJetFileIsRefusedAndTheOpenDatabaseStays) {
    const QString jet = copyJetFile();
    QFile file(jet);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const qint64 size = file.size();
    file.seek(2048);
    file.write(QByteArray(static_cast<int>(size - 2048), '\xff'));
    file.close();

    platform.expectOpenFile(jet);
    platform.expectMessageBox(MsgAnswer::Yes);
    platform.expectSaveFile(programFile(QStringLiteral("jet files/imported.mdb")));
    platform.expectMessageBox(MsgAnswer::Ok);
    window().cmdSelDB->click();

    ASSERT_EQ(messageTexts().size(), 2);
    EXPECT_TRUE(messageTexts()[1].startsWith(
        "Error executing SQL Error: <3049> <The Jet database '" + jet + "' is damaged: "))
        << messageTexts()[1].toStdString();
    EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("jet files/imported.mdb"))));
    expectShopStillOpen();
}

TEST_F(ForeignFileTest, AJetFileIsImportedIntoANewDatabaseWhichIsOpened) {
    const QString jet = copyJetFile();
    const QString imported = programFile(QStringLiteral("jet files/testV1997-imported.mdb"));
    platform.expectOpenFile(jet);
    platform.expectMessageBox(MsgAnswer::Yes);
    platform.expectSaveFile(imported);
    platform.expectMessageBox(MsgAnswer::Ok);
    window().cmdSelDB->click();

    ASSERT_EQ(saveFileRequests().size(), 1u);
    EXPECT_EQ(saveFileRequests()[0].fileName, imported);
    const QStringList messages = messageTexts();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0],
              "'testV1997.mdb' is a Jet database file. Import it into a new Tavrix database?");
    EXPECT_TRUE(messages[1].startsWith(
        "'testV1997.mdb' was imported into 'testV1997-imported.mdb': 4 tables, 0 relationships, "
        "0 queries.\n\nNot brought over, or not exactly:\nTable4.data: "))
        << messages[1].toStdString();

    EXPECT_EQ(window().lblDB->Caption(), imported);
    EXPECT_EQ(state().LastDB, imported);
    EXPECT_EQ(window().grdQDefs->Rows(), 1);
    EXPECT_EQ(names(*window().grdTables), QStringList({"Table1", "Table2", "Table3", "Table4"}));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(ForeignFileTest, AJetFileNotImportedChangesNothing) {
    const QString jet = copyJetFile();
    // Declined; then accepted with the name of a file that exists, which the import refuses.
    platform.expectOpenFile(jet);
    platform.expectMessageBox(MsgAnswer::No);
    window().cmdSelDB->click();
    expectShopStillOpen();

    platform.expectOpenFile(jet);
    platform.expectMessageBox(MsgAnswer::Yes);
    platform.expectSaveFile(dbPath);
    platform.expectMessageBox(MsgAnswer::Ok);
    window().cmdSelDB->click();
    ASSERT_EQ(messageTexts().size(), 3);
    EXPECT_TRUE(messageTexts()[2].startsWith("Error executing SQL Error: <3204> "))
        << messageTexts()[2].toStdString();
    expectShopStillOpen();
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

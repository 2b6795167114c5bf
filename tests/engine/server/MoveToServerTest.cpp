// Tables of a file moved to the server: made there with their keys, indexes and
// relationships, every row copied, and attached in their place, so saved queries still run.
#include <filesystem>

#include "ServerTestSupport.h"
#include "engine/api/Engine.h"
#include "engine/cases/ScratchFolder.h"
#include "engine/move/MoveToServer.h"

namespace tavrix::engine::server::testing {
namespace {

// Tests moveTablesToServer on a front-end file. SetUp clears the server's tables from earlier runs
// and builds a file with two related tables, a unique index, four rows whose text holds a tab, a
// newline and a backslash, and a saved join query. The tests check what the server holds after a
// move, and that the saved query gives the same rows when a fresh engine reopens the file. They
// also check that action queries change the server's rows, and that refused moves leave both the
// file and the server as they were.
class MoveToServerTest : public ServerTest {
  protected:
    void SetUp() override {
        ServerTest::SetUp();
        // CASCADE also drops any foreign key on the dropped tables. Moved Stock and Stays appear
        // only in later tests but are cleared here, so every test starts with none of these tables
        // on the server.
        onServer(
            "DROP TABLE IF EXISTS \"Moved Lines\" CASCADE; DROP TABLE IF EXISTS "
            "\"Moved Orders\" CASCADE; DROP TABLE IF EXISTS \"Stays\" CASCADE; "
            "DROP TABLE IF EXISTS \"Moved Stock\" CASCADE");
        auto db = engine.Workspaces(0).CreateDatabase(path);
        db->Execute(
            "CREATE TABLE [Moved Orders] (OrderID LONG CONSTRAINT pk PRIMARY KEY, "
            "Who TEXT(20) NOT NULL, Placed DATETIME, Total CURRENCY, Paid YESNO)");
        // ID is a COUNTER, so the two inserts below get IDs 1 and 2; the first test expects the
        // server's next value to be 3.
        db->Execute(
            "CREATE TABLE [Moved Lines] (ID COUNTER CONSTRAINT PrimaryKey PRIMARY KEY, "
            "[Order] LONG, Item TEXT(40), Weight SINGLE, Scan LONGBINARY, Notes MEMO, "
            "CONSTRAINT LinesOfOrder FOREIGN KEY ([Order]) REFERENCES [Moved Orders] "
            "(OrderID) ON DELETE CASCADE)");
        // This unique index and the primary key are the two indexes pg_indexes later reports for
        // Moved Lines.
        db->Execute("CREATE UNIQUE INDEX ItemOnce ON [Moved Lines] (Item)");
        db->Execute(
            "INSERT INTO [Moved Orders] VALUES (1, 'Ann', #3/15/1997 10:30:00#, 19.9901, "
            "True)");
        db->Execute("INSERT INTO [Moved Orders] VALUES (2, 'bob', Null, -0.5, False)");
        db->Execute(
            "INSERT INTO [Moved Lines] ([Order], Item, Weight, Notes) VALUES (1, "
            "'tab\there', 0.1, 'line one' & Chr(10) & 'line two')");
        db->Execute("INSERT INTO [Moved Lines] ([Order], Item) VALUES (2, 'back\\slash')");
        db->CreateQueryDef("LinesWithOrders",
                           "SELECT o.Who, l.ID, l.Item, o.Total FROM [Moved Orders] AS o INNER "
                           "JOIN [Moved Lines] AS l ON o.OrderID = l.[Order] ORDER BY l.ID");
    }
    std::vector<std::string> savedQueryRows() {
        // A separate engine opens the file afresh, so the saved query runs against the tables as
        // the file now stores them.
        DBEngine other;
        auto db = other.Workspaces(0).OpenDatabase(path);
        return records(*db->QueryDefs().Item("LinesWithOrders").OpenRecordset());
    }

    cases::ScratchFolder folder;
    std::string path = folder.file("front.mdb");
    DBEngine engine;
};

TEST_F(MoveToServerTest, EveryTableMovesAndItsQueriesStillRun) {
    const std::vector<std::string> before = savedQueryRows();
    // An empty table list moves every table; the outcome names Moved Orders before Moved Lines and
    // counts 4 rows, two orders plus two lines.
    const move::MoveOutcome outcome = move::moveTablesToServer(path, connect, {});
    EXPECT_EQ(outcome.tables, (std::vector<std::string>{"Moved Orders", "Moved Lines"}));
    EXPECT_EQ(outcome.rows, 4);
    EXPECT_EQ(savedQueryRows(), before);
    {
        // Both of its tables on one server now: the join goes there whole.
        DBEngine other;
        auto moved = other.Workspaces(0).OpenDatabase(path);
        // Emitted gives the compiled statements, and the first one contains jet_server_select when
        // the whole join is sent to the server.
        EXPECT_NE(moved->QueryDefs()
                      .Item("LinesWithOrders")
                      .Emitted()
                      .statements.at(0)
                      .find("jet_server_select"),
                  std::string::npos);
    }

    auto db = engine.Workspaces(0).OpenDatabase(path);
    TableDef& lines = db->TableDefs().Item("Moved Lines");
    EXPECT_EQ(lines.Attributes() & 0x20000000, 0x20000000);
    EXPECT_EQ(lines.RecordCount(), -1);
    // The source name is stored quoted because the server's table name contains a space.
    EXPECT_EQ(lines.SourceTableName(), "\"Moved Lines\"");

    // The server holds the keys, the index, the relationship and the values exactly.
    EXPECT_EQ(serverValue("SELECT count(*) FROM pg_indexes WHERE tablename = 'Moved Lines'"), "2");
    EXPECT_EQ(serverValue("SELECT string_agg(\"Who\" || ' ' || \"Total\" || ' ' || "
                          "coalesce(\"Placed\"::text, '-') || ' ' || \"Paid\", ', ' ORDER BY "
                          "\"OrderID\") FROM \"Moved Orders\""),
              "Ann 19.9901 1997-03-15 10:30:00 true, bob -0.5000 - false");
    EXPECT_EQ(
        serverValue("SELECT \"Item\" || '/' || \"Notes\" FROM \"Moved Lines\" WHERE \"ID\" = 1"),
        "tab\there/line one\nline two");
    EXPECT_EQ(serverValue("SELECT \"Item\" FROM \"Moved Lines\" WHERE \"ID\" = 2"), "back\\slash");
    // Deleting order 2 on the server also deletes its line, leaving one line, so ON DELETE CASCADE
    // was carried over.
    onServer("DELETE FROM \"Moved Orders\" WHERE \"OrderID\" = 2");
    EXPECT_EQ(serverValue("SELECT count(*) FROM \"Moved Lines\""), "1");

    // A new record takes the next AutoNumber, through the attached table.
    db->Execute("INSERT INTO [Moved Lines] ([Order], Item) VALUES (1, 'third')");
    // The insert gives no ID, and the server assigns 3, one past the two copied rows.
    EXPECT_EQ(serverValue("SELECT max(\"ID\") FROM \"Moved Lines\""), "3");
}

// A table keyed by a text and a number keeps its action queries: each changes the server's
// rows as it changed the file's, a key field and a join with another moved table included.
TEST_F(MoveToServerTest, ACompositeKeyKeepsItsActionQueries) {
    {
        // The block closes this database before the move works on the same path.
        auto db = engine.Workspaces(0).OpenDatabase(path);
        db->Execute(
            "CREATE TABLE [Moved Stock] (Shelf TEXT(10), Bin INTEGER, Qty LONG, "
            "CONSTRAINT pk PRIMARY KEY (Shelf, Bin))");
        // This gives four rows: a1 and a2 with Qty 5, and b11 and b12 with Qty 0.
        db->Execute(
            "INSERT INTO [Moved Stock] (Shelf, Bin, Qty) SELECT 'a', OrderID, 5 FROM "
            "[Moved Orders] UNION ALL SELECT 'b', OrderID + 10, 0 FROM [Moved Orders]");
        // Restock compares Shelf with 'A', which matches the lowercase a rows only when the
        // comparison ignores case.
        db->CreateQueryDef("Restock",
                           "PARAMETERS [Add] LONG; UPDATE [Moved Stock] SET Qty = Qty + [Add] "
                           "WHERE Shelf = 'A'");
        db->CreateQueryDef("Relabel", "UPDATE [Moved Stock] SET Shelf = 'c' WHERE Qty = 0");
        db->CreateQueryDef("ForPaid",
                           "UPDATE [Moved Stock] AS s INNER JOIN [Moved Orders] AS o ON s.Bin = "
                           "o.OrderID SET s.Qty = s.Qty * 10 WHERE o.Paid");
        db->CreateQueryDef("DropEmpty", "DELETE FROM [Moved Stock] WHERE Shelf = 'c' AND Bin = 11");
    }
    move::moveTablesToServer(path, connect, {});
    auto db = engine.Workspaces(0).OpenDatabase(path);
    auto& restock = db->QueryDefs().Item("Restock");
    // Traced with Add = 2: Restock makes a1 and a2 hold 7; Relabel turns b11 and b12 into c11 and
    // c12; ForPaid multiplies a1 by 10 because order 1 is paid and a1's Bin is 1; DropEmpty then
    // removes c11, leaving a1:70,a2:7,c12:0.
    restock.Parameters().Item("Add").SetValue(Value::longValue(2));
    restock.Execute();
    for (const char* name : {"Relabel", "ForPaid", "DropEmpty"})
        db->QueryDefs().Item(name).Execute();
    EXPECT_EQ(serverValue("SELECT string_agg(\"Shelf\" || \"Bin\" || ':' || \"Qty\", ',' "
                          "ORDER BY \"Shelf\", \"Bin\") FROM \"Moved Stock\""),
              "a1:70,a2:7,c12:0");
    // Reading back through the attached table shows the same server row.
    EXPECT_EQ(records(*db->OpenRecordset("SELECT Shelf, Bin FROM [Moved Stock] WHERE Qty = 0")),
              (std::vector<std::string>{"c|12"}));
}

TEST_F(MoveToServerTest, ARefusedMoveLeavesTheFileAndTheServerAsTheyWere) {
    {
        auto db = engine.Workspaces(0).OpenDatabase(path);
        // The table's only column is a GUID, and moving it is expected to fail with 3259.
        db->Execute("CREATE TABLE Stays (Key GUID)");
    }
    // The file's size is recorded so the test can show that no refused move rewrote the file.
    const auto sizeBefore = std::filesystem::file_size(path);
    struct Case {
        std::vector<std::string> tables;
        int number;
    };
    // Moving only one of the two tables joined by LinesOfOrder gives 3303, moving Stays gives
    // 3259, and naming a table the file lacks gives 3011.
    for (const Case& c : {Case{{"Moved Lines"}, 3303}, Case{{"Moved Orders"}, 3303},
                          Case{{"Stays"}, 3259}, Case{{"Nowhere"}, 3011}})
        expectEngineError(c.number, [&] { move::moveTablesToServer(path, connect, c.tables); });
    expectEngineError(3151, [&] {
        // A password in the connect string is refused with 3151.
        move::moveTablesToServer(path, connect + " password=secret", {"Moved Orders"});
    });
    // None of the refused moves left a table on the server.
    EXPECT_EQ(serverValue("SELECT count(*) FROM pg_tables WHERE tablename LIKE 'Moved%' OR "
                          "tablename = 'Stays'"),
              "0");
    EXPECT_EQ(std::filesystem::file_size(path), sizeBefore);
    auto db = engine.Workspaces(0).OpenDatabase(path);
    // Moved Lines is still a local table, as its empty Connect shows.
    EXPECT_EQ(db->TableDefs().Item("Moved Lines").Connect(), "");
    // The saved query still returns its two rows from the local tables.
    EXPECT_EQ(savedQueryRows().size(), 2u);
}

}  // namespace
}  // namespace tavrix::engine::server::testing

// A server table attached through the object API, as a front-end uses it: queries with
// parameters that join it to a local table, action queries inside the workspace's
// transaction, a refreshed link, and a link removed.
#include "ServerTestSupport.h"
#include "engine/api/Engine.h"
#include "engine/cases/ScratchFolder.h"

namespace tavrix::engine::server::testing {
namespace {

// Checks an engine database whose table Clients is a link to a server table. SetUp fills the
// server's clients table with three rows, makes a front-end file with a local visits table of two
// rows, and appends the link. Each test then reads and changes the server rows through the
// front-end's queries and checks them on the server with serverValue. The tests also cover the
// link after the server table gains a column, after the link is removed, and after the file is
// reopened with a link that cannot reach its server.
class AttachedServerTableTest : public ServerTest {
  protected:
    void SetUp() override {
        ServerTest::SetUp();
        // Drops any clients table left by an earlier run so each test starts from the same three
        // rows; bob is in lower case and has no date, and the Like and Is Null queries below rely
        // on both.
        onServer(
            "DROP TABLE IF EXISTS clients; CREATE TABLE clients (id int4 PRIMARY KEY, name "
            "varchar(30), since date); INSERT INTO clients VALUES (1, 'Ann', '1997-03-15'), "
            "(2, 'bob', NULL), (3, 'Cy', '2001-01-01')");
        // The file lives in the scratch folder, and the third test reopens that same path after
        // front is reset.
        front = engine.Workspaces(0).CreateDatabase(folder.file("front.mdb"));
        front->Execute("CREATE TABLE visits (client LONG, note TEXT(20))");
        front->Execute("INSERT INTO visits VALUES (1, 'first')");
        front->Execute("INSERT INTO visits VALUES (3, 'third')");
        // The link is named Clients while the server table is clients; the first test finds the
        // link as clients, so TableDefs lookups here do not depend on case.
        auto link = front->CreateTableDef("Clients");
        link->SetConnect(connect);
        link->SetSourceTableName("clients");
        front->TableDefs().Append(std::move(link));
    }
    std::vector<std::string> rowsOf(const std::string& sql) {
        auto query = front->CreateQueryDef("", sql);
        // Every declared parameter gets the text B*, so a query without parameters is unaffected;
        // with pattern = B*, Like matches bob, which shows the comparison ignores case.
        for (Parameter& p : query->Parameters().items()) p.SetValue(Value::text("B*"));
        // Each record becomes its values joined by '|', so a two-column row reads like Ann|first.
        return records(*query->OpenRecordset());
    }

    cases::ScratchFolder folder;
    DBEngine engine;
    std::unique_ptr<Database> front;
};

TEST_F(AttachedServerTableTest, QueriesJoinItToLocalTablesAndChangeItInTheTransaction) {
    TableDef& clients = front->TableDefs().Item("clients");
    // The link reports attributes of exactly 0x20000000 and a RecordCount of -1, the same pair the
    // move test expects of a moved table.
    EXPECT_EQ(clients.Attributes(), 0x20000000);
    EXPECT_EQ(clients.RecordCount(), -1);
    ASSERT_EQ(clients.Fields().Count(), 3);
    EXPECT_EQ(clients.Fields().Item("since").Type(), JetType::Date);

    // The inner join pairs server rows 1 and 3 with the two local visits; bob has no visit and
    // drops out.
    EXPECT_EQ(rowsOf("SELECT c.name, v.note FROM Clients AS c INNER JOIN visits AS v ON c.id = "
                     "v.client ORDER BY c.name"),
              (std::vector<std::string>{"Ann|first", "Cy|third"}));
    EXPECT_EQ(rowsOf("PARAMETERS pattern Text; SELECT name FROM Clients WHERE name Like pattern"),
              std::vector<std::string>{"bob"});

    Workspace& workspace = engine.Workspaces(0);
    workspace.BeginTrans();
    // Only bob has a Null since, so he becomes bob!; the INSERT then compares name = 'BOB!', which
    // matches only when the comparison ignores case, adding a promoted visit inside the
    // transaction.
    front->Execute("UPDATE Clients SET name = name & '!' WHERE since Is Null");
    front->Execute(
        "INSERT INTO visits (client, note) SELECT id, 'promoted' FROM Clients WHERE "
        "name = 'BOB!'");
    // After Rollback the server still has bob and visits is back to two rows, so the server change
    // and the local insert both belonged to the one workspace transaction.
    workspace.Rollback();
    EXPECT_EQ(serverValue("SELECT name FROM clients WHERE id = 2"), "bob");
    EXPECT_EQ(rowsOf("SELECT count(*) FROM visits"), std::vector<std::string>{"2"});

    workspace.BeginTrans();
    front->Execute("DELETE FROM Clients WHERE id = 3");
    front->Execute("DELETE FROM visits WHERE client = 3");
    // CommitTrans keeps both deletes: two clients remain on the server and one visit remains
    // locally.
    workspace.CommitTrans();
    EXPECT_EQ(serverValue("SELECT count(*) FROM clients"), "2");
    EXPECT_EQ(rowsOf("SELECT count(*) FROM visits"), std::vector<std::string>{"1"});
    // A table goes to a server by move-to-server, not by SELECT ... INTO.
    expectEngineError(3170, [&] {
        // Error 3170 is expected when SELECT ... INTO names the server's connect string as its
        // destination.
        front->Execute("SELECT client INTO made IN '' [" + connect + "] FROM visits");
    });
}

TEST_F(AttachedServerTableTest, ALinkFollowsItsSourceAndLeavesItWhenRemoved) {
    onServer("ALTER TABLE clients ADD COLUMN vip boolean");
    // RefreshLink rereads the server's columns, so the added vip column appears as a Boolean
    // field, Null in all three existing rows.
    front->TableDefs().Item("Clients").RefreshLink();
    EXPECT_EQ(front->TableDefs().Item("Clients").Fields().Item("vip").Type(), JetType::Boolean);
    EXPECT_EQ(rowsOf("SELECT count(*) FROM Clients WHERE vip Is Null"),
              std::vector<std::string>{"3"});

    // Removing the link leaves the server table and its three rows in place.
    front->TableDefs().Delete("Clients");
    EXPECT_EQ(serverValue("SELECT count(*) FROM clients"), "3");
    // The name now belongs to the file again.
    front->Execute("CREATE TABLE Clients (id LONG)");
    EXPECT_EQ(rowsOf("SELECT count(*) FROM Clients"), std::vector<std::string>{"0"});
}

TEST_F(AttachedServerTableTest, TheFrontEndOpensWithoutItsServer) {
    auto link = front->CreateTableDef("Elsewhere");
    link->SetConnect(connect);
    link->SetSourceTableName("clients");
    front->TableDefs().Append(std::move(link));
    // Resetting front closes the file so a second engine can open it.
    front.reset();
    // The same link, pointing at a port nobody listens on.
    DBEngine other;
    auto reopened = other.Workspaces(0).OpenDatabase(folder.file("front.mdb"));
    TableDef& elsewhere = reopened->TableDefs().Item("Elsewhere");
    elsewhere.SetConnect("ODBC;host=127.0.0.1 port=1 dbname=shop user=clerk");
    // RefreshLink against the unreachable port fails with 3151, yet the local visits table still
    // reads two rows, so opening the file and reading local tables does not need the server.
    expectEngineError(3151, [&] { elsewhere.RefreshLink(); });
    auto rs = reopened->OpenRecordset("SELECT count(*) FROM visits");
    EXPECT_EQ(rs->Fields().Item(0).Value(), Value::longValue(2));
}

}  // namespace
}  // namespace tavrix::engine::server::testing

// Attached tables: a front-end file whose TableDefs name tables kept in a back-end file.

#include <filesystem>

#include "EngineTestSupport.h"
#include "engine/base/JetType.h"
#include "engine/storage/Connection.h"
#include "engine/systables/SystemCatalogue.h"

namespace tavrix::engine::testing {
namespace {

class AttachedTableTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        makeBackEnd(backPath());
        db->Execute("CREATE TABLE Customers (id LONG PRIMARY KEY, name TEXT(50))");
        db->Execute("INSERT INTO Customers VALUES (1, 'Ann')");
        db->Execute("INSERT INTO Customers VALUES (2, 'Bob')");
    }

    std::string backPath() const { return folder.file("back.mdb"); }

    // A back-end made through an engine of its own, so no connection of the test's
    // workspace holds it.
    static void makeBackEnd(const std::string& path) {
        DBEngine other;
        auto back = other.Workspaces(0).CreateDatabase(path);
        back->Execute(
            "CREATE TABLE tblOrders (id COUNTER PRIMARY KEY, customer LONG, amount CURRENCY)");
        back->Execute("INSERT INTO tblOrders (customer, amount) VALUES (1, 10)");
        back->Execute("INSERT INTO tblOrders (customer, amount) VALUES (1, 20)");
        back->Execute("INSERT INTO tblOrders (customer, amount) VALUES (2, 5)");
    }
    std::vector<std::vector<std::string>> rowsInBackEnd(const std::string& sql) {
        DBEngine other;
        auto back = other.Workspaces(0).OpenDatabase(backPath());
        return rows(*back, sql);
    }

    TableDef& attach(Database& database, const std::string& name, const std::string& connect,
                     const std::string& source) {
        auto tableDef = database.CreateTableDef(name);
        tableDef->SetConnect(connect);
        tableDef->SetSourceTableName(source);
        return database.TableDefs().Append(std::move(tableDef));
    }

    static constexpr const char* kTotals =
        "SELECT c.name, Sum(o.amount) AS total FROM Customers AS c INNER JOIN Orders AS o "
        "ON o.customer = c.id GROUP BY c.name ORDER BY c.name";
};

TEST_F(AttachedTableTest, AnAttachedTableIsListedWithItsSourceFieldsAndRunsInJoins) {
    TableDef& orders = attach(*db, "Orders", ";DATABASE=" + backPath(), "tblOrders");
    EXPECT_EQ(orders.Attributes(), kTableAttached);
    EXPECT_EQ(orders.RecordCount(), -1);
    EXPECT_EQ(orders.Connect(), ";DATABASE=" + backPath());
    EXPECT_EQ(orders.SourceTableName(), "tblOrders");
    ASSERT_EQ(orders.Fields().Count(), 3);
    EXPECT_EQ(orders.Fields().Item("amount").Type(), JetType::Currency);
    EXPECT_EQ(db->TableDefs().Item("Customers").Connect(), "");

    EXPECT_EQ(rows(*db, kTotals),
              (std::vector<std::vector<std::string>>{{"Ann", "30"}, {"Bob", "5"}}));
    // Crosstab, union and parameters reach it like a local table.
    EXPECT_EQ(rows(*db,
                   "TRANSFORM Sum(amount) SELECT customer FROM Orders GROUP BY customer "
                   "PIVOT customer"),
              (std::vector<std::vector<std::string>>{{"1", "30", "<Null>"}, {"2", "<Null>", "5"}}));
    EXPECT_EQ(rows(*db, "SELECT name FROM Customers UNION SELECT 'x' & id FROM Orders"),
              (std::vector<std::vector<std::string>>{{"Ann"}, {"Bob"}, {"x1"}, {"x2"}, {"x3"}}));
    auto byCustomer = db->CreateQueryDef(
        "ByCustomer", "PARAMETERS who LONG; SELECT amount FROM Orders WHERE customer = who");
    byCustomer->Parameters().Item("who").SetValue(Value::longValue(2));
    EXPECT_EQ(readAll(*byCustomer->OpenRecordset()),
              (std::vector<std::vector<std::string>>{{"5"}}));
    // The emitted SQL reads the back-end's own table, so its indexes serve.
    EXPECT_NE(byCustomer->Emitted().statements.at(0).find("\"link1\".\"tblOrders\""),
              std::string::npos);

    // Another program opening the front-end finds the link in the file.
    DBEngine other;
    auto reopened = other.Workspaces(0).OpenDatabase(path());
    EXPECT_EQ(reopened->TableDefs().Item("orders").Attributes(), kTableAttached);
    EXPECT_EQ(reopened->TableDefs().Item("orders").Fields().Count(), 3);
    EXPECT_EQ(rows(*reopened, kTotals),
              (std::vector<std::vector<std::string>>{{"Ann", "30"}, {"Bob", "5"}}));
}

TEST_F(AttachedTableTest, ActionQueriesChangeTheBackEndWithinTheWorkspaceTransaction) {
    attach(*db, "Orders", ";DATABASE=" + backPath(), "tblOrders");
    workspace().BeginTrans();
    db->Execute("DELETE FROM Orders WHERE customer = 1");
    db->Execute(
        "UPDATE Orders INNER JOIN Customers ON Orders.customer = Customers.id "
        "SET amount = amount * 2 WHERE name = 'Bob'");
    EXPECT_EQ(rows(*db, "SELECT amount FROM Orders"),
              (std::vector<std::vector<std::string>>{{"10"}}));
    workspace().Rollback();
    EXPECT_EQ(rowsInBackEnd("SELECT amount FROM tblOrders ORDER BY id"),
              (std::vector<std::vector<std::string>>{{"10"}, {"20"}, {"5"}}));

    workspace().BeginTrans();
    db->Execute("INSERT INTO Orders (customer, amount) SELECT id, 7 FROM Customers");
    EXPECT_EQ(db->RecordsAffected(), 2);
    workspace().CommitTrans();
    EXPECT_EQ(rowsInBackEnd("SELECT count(*) FROM tblOrders WHERE amount = 7"),
              (std::vector<std::vector<std::string>>{{"2"}}));
    // A failing statement leaves nothing of itself behind, in either file.
    expectEngineError(3022, [&] {
        db->Execute(
            "INSERT INTO Orders (id, customer, amount) SELECT 100 + customer, 9, 9 "
            "FROM Orders");
    });
    EXPECT_EQ(rowsInBackEnd("SELECT count(*) FROM tblOrders WHERE amount = 9"),
              (std::vector<std::vector<std::string>>{{"0"}}));
}

TEST_F(AttachedTableTest, AppendRefusesWhatCannotBeAttached) {
    std::string connect = ";DATABASE=" + backPath();
    expectEngineError(3012, [&] { attach(*db, "customers", connect, "tblOrders"); });
    expectEngineError(3024, [&] { attach(*db, "A", ";DATABASE=" + folder.file("no.mdb"), "t"); });
    expectEngineError(3011, [&] { attach(*db, "B", connect, "nowhere"); });
    expectEngineError(3151,
                      [&] { attach(*db, "C", "ODBC;host=127.0.0.1 dbname=shop password=x", "t"); });
    expectEngineError(3170, [&] { attach(*db, "D", "Excel 8.0;DATABASE=x.xls", "t"); });
    expectEngineError(3264, [&] { db->TableDefs().Append(db->CreateTableDef("E")); });
    EXPECT_EQ(db->TableDefs().Count(), 4);  // Customers and the three catalogue tables

    attach(*db, "Orders", connect, "tblOrders");
    expectEngineError(3268, [&] { db->TableDefs().Item("Orders").SetSourceTableName("x"); });
    expectEngineError(3219, [&] { db->TableDefs().Item("Customers").RefreshLink(); });
    // Its design is the back-end's.
    expectEngineError(3611, [&] { db->Execute("ALTER TABLE Orders ADD COLUMN note TEXT"); });
    expectEngineError(3611, [&] { db->Execute("DROP TABLE Orders"); });
    expectEngineError(3611, [&] { db->Execute("CREATE INDEX i ON Orders (customer)"); });
    // SQLite attaches nothing inside a transaction.
    makeBackEnd(folder.file("second.mdb"));
    workspace().BeginTrans();
    expectEngineError(
        3246, [&] { attach(*db, "Other", ";DATABASE=" + folder.file("second.mdb"), "tblOrders"); });
    workspace().Rollback();
}

TEST_F(AttachedTableTest, AMissingBackEndFailsOnlyTheQueriesThatReachIt) {
    attach(*db, "Orders", ";DATABASE=" + backPath(), "tblOrders");
    db.reset();
    std::filesystem::rename(backPath(), folder.file("moved.mdb"));

    DBEngine other;
    auto reopened = other.Workspaces(0).OpenDatabase(path());
    EXPECT_EQ(rows(*reopened, "SELECT name FROM Customers WHERE id = 1"),
              (std::vector<std::vector<std::string>>{{"Ann"}}));
    EXPECT_EQ(reopened->TableDefs().Item("Orders").Fields().Count(), 3);
    EngineError missing = expectEngineError(3024, [&] { rows(*reopened, kTotals); });
    EXPECT_NE(missing.description().find(backPath()), std::string::npos) << missing.description();
    expectEngineError(3024, [&] { reopened->Execute("DELETE FROM Orders"); });

    // Pointed at where the file went, the link works again.
    TableDef& orders = reopened->TableDefs().Item("Orders");
    orders.SetConnect(";DATABASE=moved.mdb");
    orders.RefreshLink();
    EXPECT_EQ(rows(*reopened, kTotals),
              (std::vector<std::vector<std::string>>{{"Ann", "30"}, {"Bob", "5"}}));
    reopened->TableDefs().Refresh();
    EXPECT_EQ(reopened->TableDefs().Item("Orders").Connect(), ";DATABASE=moved.mdb");
}

TEST_F(AttachedTableTest, RefreshLinkReadsTheSourceFieldsAgain) {
    attach(*db, "Orders", ";DATABASE=back.mdb", "tblOrders");  // from the front-end's folder
    auto query = db->CreateQueryDef("Wide", "SELECT * FROM Orders WHERE id = [which]");
    EXPECT_EQ(query->Parameters().Count(), 1);
    EXPECT_EQ(rows(*db, "SELECT * FROM Orders WHERE id = 1").at(0).size(), 3u);
    {
        DBEngine other;
        auto back = other.Workspaces(0).OpenDatabase(backPath());
        back->Execute("ALTER TABLE tblOrders ADD COLUMN which LONG");
    }
    // Until refreshed, queries see the fields the link was saved with.
    EXPECT_EQ(db->QueryDefs().Item("Wide").Parameters().Count(), 1);
    TableDef& orders = db->TableDefs().Item("Orders");
    orders.RefreshLink();
    EXPECT_EQ(orders.Fields().Count(), 4);
    EXPECT_EQ(rows(*db, "SELECT * FROM Orders WHERE id = 1").at(0).size(), 4u);
    // The saved query's entry read the name, so its parameter is now the new field.
    db->QueryDefs().Refresh();
    EXPECT_EQ(db->QueryDefs().Item("Wide").Parameters().Count(), 0);
}

TEST_F(AttachedTableTest, DeletingTheLinkLeavesTheSourceData) {
    attach(*db, "Orders", ";DATABASE=" + backPath(), "tblOrders");
    db->CreateQueryDef("Totals", kTotals);
    db->TableDefs().Delete("Orders");
    expectEngineError(3265, [&] { db->TableDefs().Item("Orders"); });
    expectEngineError(3078, [&] { db->QueryDefs().Item("Totals").Parameters(); });
    EXPECT_EQ(rowsInBackEnd("SELECT count(*) FROM tblOrders"),
              (std::vector<std::vector<std::string>>{{"3"}}));
    // The name is free again, and a local table can be dropped the same way.
    attach(*db, "Orders", ";DATABASE=" + backPath(), "tblOrders");
    db->TableDefs().Delete("Customers");
    expectEngineError(3078, [&] { rows(*db, "SELECT * FROM Customers"); });
}

TEST_F(AttachedTableTest, TheInClauseReadsATableOfAnotherFile) {
    const std::vector<std::vector<std::string>> totals = {{"Ann", "30"}, {"Bob", "5"}};
    for (const std::string& in : {std::string("IN 'back.mdb'"), "IN '" + backPath() + "'",
                                  "IN '' [;DATABASE=" + backPath() + "]"}) {
        EXPECT_EQ(rows(*db,
                       "SELECT c.name, Sum(o.amount) FROM Customers AS c INNER JOIN "
                       "tblOrders " +
                           in + " AS o ON o.customer = c.id GROUP BY c.name"),
                  totals)
            << in;
        EXPECT_EQ(rows(*db, "SELECT Count(*) FROM tblOrders AS o " + in),
                  (std::vector<std::vector<std::string>>{{"3"}}))
            << in;
    }
    db->Execute("DELETE FROM tblOrders IN 'back.mdb' WHERE customer = 2");
    db->Execute(
        "INSERT INTO tblOrders IN 'back.mdb' (customer, amount) SELECT id, 1 FROM Customers");
    EXPECT_EQ(
        rowsInBackEnd("SELECT customer, amount FROM tblOrders ORDER BY id"),
        (std::vector<std::vector<std::string>>{{"1", "10"}, {"1", "20"}, {"1", "1"}, {"2", "1"}}));

    EXPECT_EQ(
        expectEngineError(3024, [&] { rows(*db, "SELECT * FROM t IN 'gone.mdb'"); }).position(),
        14);
    expectEngineError(3011, [&] { rows(*db, "SELECT * FROM nowhere IN 'back.mdb'"); });
    expectEngineError(3131, [&] { rows(*db, "SELECT * FROM tblOrders IN back"); });
    // A file first named inside a transaction cannot be attached there.
    makeBackEnd(folder.file("second.mdb"));
    workspace().BeginTrans();
    expectEngineError(3246, [&] { rows(*db, "SELECT * FROM tblOrders IN 'second.mdb'"); });
    workspace().Rollback();
    EXPECT_EQ(rows(*db, "SELECT Count(*) FROM tblOrders IN 'second.mdb'"),
              (std::vector<std::vector<std::string>>{{"3"}}));
}

// SELECT ... INTO t IN 'path' makes the table in the other file, recorded in its catalogue
// with the fields the query gives; a name that file already has is refused.
TEST_F(AttachedTableTest, SelectIntoInMakesTheTableInTheOtherFile) {
    const std::string makeTable =
        "SELECT c.name, o.amount INTO Copied IN 'back.mdb' FROM Customers AS c INNER JOIN "
        "tblOrders IN 'back.mdb' AS o ON o.customer = c.id WHERE o.amount > 5";
    db->Execute(makeTable);
    EXPECT_EQ(rowsInBackEnd("SELECT name, amount FROM Copied ORDER BY amount"),
              (std::vector<std::vector<std::string>>{{"Ann", "10"}, {"Ann", "20"}}));
    {
        DBEngine other;
        auto back = other.Workspaces(0).OpenDatabase(backPath());
        TableDef& copied = back->TableDefs().Item("Copied");
        EXPECT_EQ(copied.Fields().Item("amount").Type(), JetType::Currency);
        EXPECT_EQ(copied.Fields().Item("name").Size(), 50);
    }
    // The front-end has no table of that name.
    EXPECT_THROW(db->TableDefs().Item("Copied"), EngineError);
    expectEngineError(3010, [&] { db->Execute(makeTable); });  // run again: made already
    for (const char* name : {"Copied", "tblOrders"})
        expectEngineError(3010, [&] {
            db->Execute(std::string("SELECT id INTO ") + name + " IN 'back.mdb' FROM Customers");
        });
    expectEngineError(3024, [&] { db->Execute("SELECT id INTO t IN 'gone.mdb' FROM Customers"); });
}

// A file made before tables could be attached: a writable one gains the place for them, a
// read-only one is read as if it had it.
TEST_F(AttachedTableTest, AnOlderFileGainsThePlaceForLinks) {
    db.reset();
    {
        Connection raw(path(), SQLITE_OPEN_READWRITE, kSourceDatabase);
        raw.exec(
            "ALTER TABLE TavrixSysTables DROP COLUMN connect; "
            "ALTER TABLE TavrixSysTables DROP COLUMN source_table; PRAGMA user_version = 2",
            kSourceDatabase);
    }
    {
        Connection readOnly(path(), SQLITE_OPEN_READONLY, kSourceDatabase);
        upgradeCatalogue(readOnly, /*readOnly=*/true);
        EXPECT_TRUE(SystemCatalogue(readOnly).links().empty());
        EXPECT_EQ(SystemCatalogue(readOnly).tables().size(), 4u);
    }
    DBEngine other;
    auto upgraded = other.Workspaces(0).OpenDatabase(path());
    attach(*upgraded, "Orders", ";DATABASE=" + backPath(), "tblOrders");
    EXPECT_EQ(rows(*upgraded, "SELECT count(*) FROM Orders"),
              (std::vector<std::vector<std::string>>{{"3"}}));
}

}  // namespace
}  // namespace tavrix::engine::testing

// Compiled queries run on SQLite against the sample tables: the rows are what Jet gives.
#include <gtest/gtest.h>

#include "SqlTestDatabase.h"
#include "engine/value/TextCompare.h"

namespace tavrix::engine::sql::testing {
namespace {

struct QueryCase {
    const char* sql;
    std::vector<std::string> rows;
    std::vector<Bound> params = {};
};

class RunQueryTest : public ::testing::Test {
  protected:
    void SetUp() override { db.addSampleTables(); }

    void check(const std::vector<QueryCase>& cases) {
        for (const QueryCase& c : cases) {
            SCOPED_TRACE(c.sql);
            try {
                EXPECT_EQ(db.run(c.sql, c.params), c.rows);
            } catch (const EngineError& e) {
                ADD_FAILURE() << "Error " << e.number() << " at " << e.position() << ": "
                              << e.description();
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
            }
        }
    }

    SqlTestDatabase db;
};

// Storage forms in the rows: True -1, Currency in ten-thousandths, dates as day numbers.
TEST_F(RunQueryTest, SelectsWithJetValues) {
    check({
        {"SELECT CustomerID, Name FROM Customers WHERE CustomerID < 3", {"1|Alice", "2|bob"}},
        {"SELECT 1 = 1, 1 = 2, Null = 1, Not 1 = 2, 1 < 2 And Null", {"-1|0|Null|-1|Null"}},
        {"SELECT Null And False, Null Or True, 3 > 2 Xor 2 > 1", {"0|-1|0"}},
        {"SELECT \"A\" & 1 + 2, -2 ^ 2, 7 \\ 2, 19 Mod 6.7, 2.5 \\ 1, 7 / 2", {"A3|-4|3|5|2|3.5"}},
        {"SELECT Name FROM Customers WHERE Active = True ORDER BY CustomerID",
         {"Alice", "Carol", "Dave"}},
        {"SELECT Name FROM Customers WHERE Active ORDER BY Name DESC", {"Dave", "Carol", "Alice"}},
        {"SELECT Balance, Joined FROM Customers WHERE CustomerID = 5", {"2000|44012.5625"}},
        {"SELECT CustomerID FROM Customers WHERE Joined >= #1/1/2020# And Joined < #2021-01-01#",
         {"1", "5"}},
        {"SELECT CustomerID FROM Customers WHERE City Is Null Or Balance Is Null", {"3", "4"}},
        {"SELECT CustomerID FROM Customers WHERE City <> Null", {"1", "2", "4", "5"}},
        {"SELECT CustomerID FROM Customers WHERE CustomerID Between 4 And 2", {"2", "3", "4"}},
        {"SELECT CustomerID FROM Customers WHERE CustomerID Not Between 2 And 4", {"1", "5"}},
        {"SELECT CustomerID FROM Customers WHERE Name In ('ALICE', 'dave') ORDER BY CustomerID",
         {"1", "4", "5"}},
        {"SELECT CustomerID FROM Customers WHERE CustomerID Not In (1, 2, 3)", {"4", "5"}},
        {"SELECT [Name] AS [Customer Name], c.[City] FROM [Customers] AS c WHERE c.CustomerID = 2",
         {"bob|Paris"}},
        {"SELECT Max(Qty), Min(Amount), Count(*), Count(Note), Avg(Qty) FROM Orders",
         {"5|1000|5|3|2.4"}},
        {"SELECT 1 + 1, - - 1, -True, - -True, 1 - -1, -#12/29/1899#", {"2|1|1|-1|2|1"}},
        {"SELECT Qty * 2 AS y, y + 1 AS z FROM Orders WHERE OrderID = 12", {"6|7"}},
    });
}

TEST_F(RunQueryTest, TextComparesSortsAndGroupsCaseInsensitively) {
    check({
        {"SELECT CustomerID FROM Customers WHERE Name = 'alice'", {"1", "4"}},
        {"SELECT CustomerID FROM Customers WHERE Name > 'BOB' ORDER BY CustomerID", {"3", "5"}},
        {"SELECT Name FROM Customers ORDER BY Name, CustomerID",
         {"Alice", "ALICE", "bob", "Carol", "Dave"}},
        {"SELECT Count(*) FROM Customers GROUP BY City ORDER BY Count(*) DESC, Min(City)",
         {"2", "1", "1", "1"}},
        {"SELECT DISTINCT Name FROM Customers WHERE Name Like 'a*'", {"Alice"}},
        {"SELECT Min(Name), Max(Name) FROM Customers", {"Alice|Dave"}},
        {"SELECT Name & City, City & Null, Null & Null FROM Customers WHERE CustomerID = 3",
         {"Carol|Null|Null"}},
        {"SELECT Name & ' ' & Balance FROM Customers WHERE CustomerID = 1", {"Alice 100.5"}},
        {"SELECT Name + City, Name + Null FROM Customers WHERE CustomerID = 2", {"bobParis|Null"}},
    });
}

TEST_F(RunQueryTest, LikeUsesJetWildcards) {
    check({
        {"SELECT CustomerID FROM Customers WHERE Name Like 'A*' ORDER BY CustomerID", {"1", "4"}},
        {"SELECT CustomerID FROM Customers WHERE Name Like '?ob'", {"2"}},
        {"SELECT CustomerID FROM Customers WHERE Name Like '[b-d]*' ORDER BY CustomerID",
         {"2", "3", "5"}},
        {"SELECT CustomerID FROM Customers WHERE Name Like '*[!a-e]'", {"3"}},
        {"SELECT CustomerID FROM Customers WHERE Name Not Like '*e' ORDER BY CustomerID",
         {"2", "3"}},
        {"SELECT CustomerID FROM Customers WHERE Name Like 'a%' Or Name Like 'b_b'", {}},
        {"SELECT CustomerID FROM Customers WHERE City Like Null", {}},
        {"SELECT 'a*b' Like 'a[*]b', 'axb' Like 'a[*]b', 'a1' Like 'a#', 'ab' Like 'a#'",
         {"-1|0|-1|0"}},
        {"SELECT OrderID FROM Orders WHERE Qty Like '#' And OrderID Like '1[34]'", {"13", "14"}},
        {"SELECT CustomerID FROM Customers WHERE Name Like [pattern] & '*'", {"2"}, {"B"}},
    });
}

// A pattern with a fixed beginning reads only that range of an index on the field; one that
// begins with a wildcard cannot, and reads every record.
TEST_F(RunQueryTest, LikeWithAFixedBeginningNarrowsThroughAnIndex) {
    db.run("CREATE INDEX byName ON Customers (Name)");
    auto plan = [&](const char* jetSql) {
        std::string detail;
        for (const std::string& row :
             db.raw("EXPLAIN QUERY PLAN " + compile(jetSql, db.catalogue).statements[0]))
            detail += row + "\n";
        return detail;
    };
    EXPECT_NE(plan("SELECT CustomerID FROM Customers WHERE Name Like 'Bo*'").find("SEARCH"),
              std::string::npos);
    EXPECT_EQ(plan("SELECT CustomerID FROM Customers WHERE Name Like '*ob'").find("SEARCH"),
              std::string::npos);
}

TEST_F(RunQueryTest, CurrencyStaysExact) {
    check({
        {"SELECT Sum(Amount) FROM Orders WHERE OrderID < 13", {"6000"}},
        {"SELECT Amount * 3, Amount + 1, Amount - 0.05, Amount * Amount, Amount / 4 FROM Orders "
         "WHERE OrderID = 13",
         {"34500|21500|1.1|13225|0.2875"}},
        {"SELECT OrderID FROM Orders WHERE Amount = 0.3", {"12"}},
        {"SELECT OrderID FROM Orders WHERE Amount > 1 And Amount <= 5.0", {"13", "14"}},
        {"SELECT OrderID FROM Orders WHERE Amount In (0.1, 5)", {"10", "14"}},
        {"SELECT Avg(Amount) FROM Orders WHERE OrderID In (10, 11)", {"1500"}},
        {"SELECT Amount * 1.5 FROM Orders WHERE OrderID = 10", {"0.15"}},
    });
    // A thousand tenths add up exactly.
    db.run("CREATE TABLE Ledger (Entry CURRENCY)");
    for (int i = 0; i < 1000; ++i) db.run("INSERT INTO Ledger VALUES (0.1)");
    EXPECT_EQ(db.run("SELECT Sum(Entry) FROM Ledger"), std::vector<std::string>{"1000000"});
}

TEST_F(RunQueryTest, JoinsOfEveryKind) {
    check({
        {"SELECT o.OrderID, c.Name FROM Orders AS o INNER JOIN Customers AS c ON o.CustomerID = "
         "c.CustomerID ORDER BY o.OrderID",
         {"10|Alice", "11|Alice", "12|bob", "13|Carol"}},
        {"SELECT c.CustomerID, o.OrderID FROM Customers c LEFT JOIN Orders o ON c.CustomerID = "
         "o.CustomerID WHERE c.CustomerID > 2 ORDER BY c.CustomerID",
         {"3|13", "4|Null", "5|Null"}},
        {"SELECT Name FROM Customers RIGHT JOIN Orders ON Customers.CustomerID = "
         "Orders.CustomerID WHERE OrderID = 14",
         {"Null"}},
        {"SELECT Count(*) FROM Customers, Orders", {"25"}},
        {"SELECT a.Name, b.Name FROM (Customers AS a INNER JOIN Orders ON a.CustomerID = "
         "Orders.CustomerID) INNER JOIN Customers AS b ON b.CustomerID = Orders.Qty "
         "WHERE OrderID = 12",
         {"bob|Carol"}},
        {"SELECT c.Name FROM Customers AS c LEFT JOIN (Orders AS o INNER JOIN Customers AS x ON "
         "o.Qty = x.CustomerID) ON c.CustomerID = o.CustomerID WHERE x.CustomerID Is Null "
         "ORDER BY c.CustomerID",
         {"ALICE", "Dave"}},
        {"SELECT DISTINCTROW Customers.Name FROM Customers INNER JOIN Orders ON "
         "Customers.CustomerID = Orders.CustomerID ORDER BY Customers.Name",
         {"Alice", "bob", "Carol"}},
        {"SELECT Customers.Name FROM Customers INNER JOIN Orders ON "
         "Customers.CustomerID = Orders.CustomerID ORDER BY Customers.Name",
         {"Alice", "Alice", "bob", "Carol"}},
    });
}

TEST_F(RunQueryTest, GroupingTopAndUnion) {
    check({
        {"SELECT CustomerID, Sum(Qty) AS Total FROM Orders GROUP BY CustomerID HAVING Sum(Qty) > 1 "
         "ORDER BY Sum(Qty) DESC, CustomerID",
         {"9|5", "1|3", "2|3"}},
        {"SELECT Count(*) FROM Orders HAVING Sum(Qty) > 12", {}},
        {"SELECT Count(*) FROM Orders HAVING Sum(Qty) > 5", {"5"}},
        {"SELECT TOP 1 OrderID FROM Orders ORDER BY Qty, OrderID DESC", {"13"}},
        {"SELECT TOP 1 OrderID FROM Orders ORDER BY Qty", {"10", "13"}},
        {"SELECT TOP 2 OrderID FROM Orders", {"10", "11"}},
        {"SELECT TOP 50 PERCENT CustomerID FROM Customers ORDER BY CustomerID", {"1", "2", "3"}},
        {"SELECT TOP 20 PERCENT Name FROM Customers ORDER BY Name DESC", {"Dave"}},
        {"SELECT Name FROM Customers WHERE CustomerID = 1 UNION ALL SELECT 'alice' FROM "
         "Customers WHERE CustomerID = 1",
         {"Alice", "alice"}},
        {"SELECT CustomerID AS id FROM Customers WHERE CustomerID < 3 UNION SELECT OrderID "
         "FROM Orders WHERE OrderID > 12 ORDER BY id DESC",
         {"14", "13", "2", "1"}},
        {"SELECT OrderID FROM Orders ORDER BY 1, - -2, OrderID DESC",
         {"14", "13", "12", "11", "10"}},
        {"SELECT Count(*) FROM Orders GROUP BY 2 + 1", {"5"}},
    });
}

TEST_F(RunQueryTest, UnionRemovesDuplicatesThatDifferOnlyInCase) {
    std::vector<std::string> rows = db.run(
        "SELECT Name FROM Customers WHERE CustomerID < 3 UNION SELECT Name FROM Customers "
        "WHERE CustomerID = 4 ORDER BY Name");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(equalsIgnoreCase(rows[0], "alice"));
    EXPECT_EQ(rows[1], "bob");
}

TEST_F(RunQueryTest, ParametersAreBoundInStorageForm) {
    check({
        {"SELECT Name FROM Customers WHERE CustomerID = [Which ID]", {"bob"}, {std::string("2")}},
        {"PARAMETERS [Least] Currency; SELECT OrderID FROM Orders WHERE Amount >= [Least]",
         {"11", "12", "13", "14"},
         {2000LL}},
        {"SELECT OrderID FROM Orders WHERE Amount >= [Least]", {"13", "14"}, {std::string("1.1")}},
        {"SELECT Name FROM Customers WHERE Joined < [Before]",
         {"Carol"},
         {std::string("1/1/2020")}},
        {"SELECT [Forms]![Orders]![Qty] + Qty FROM Orders WHERE OrderID = 10", {"3"}, {2LL}},
        {"SELECT Name FROM Customers WHERE Name = [n] Or City = [n]",
         {"Alice", "ALICE"},
         {std::string("LONDON")}},
    });
}

TEST_F(RunQueryTest, ActionQueriesChangeTheRightRows) {
    db.run("UPDATE Orders SET Amount = Amount * 2, Note = 'doubled' WHERE Qty > 2");
    EXPECT_EQ(db.run("SELECT OrderID, Amount, Note FROM Orders WHERE Qty > 2"),
              (std::vector<std::string>{"12|6000|doubled", "14|100000|doubled"}));
    db.run(
        "UPDATE Customers INNER JOIN Orders ON Customers.CustomerID = Orders.CustomerID "
        "SET Customers.Balance = Orders.Amount WHERE Orders.OrderID = 13");
    EXPECT_EQ(db.run("SELECT Balance FROM Customers WHERE CustomerID = 3"),
              std::vector<std::string>{"11500"});
    db.run(
        "DELETE Orders.* FROM Orders LEFT JOIN Customers ON Orders.CustomerID = "
        "Customers.CustomerID WHERE Customers.CustomerID Is Null");
    db.run("DELETE * FROM Customers WHERE Name = 'alice'");
    EXPECT_EQ(db.run("SELECT Count(*) FROM Orders"), std::vector<std::string>{"4"});
    EXPECT_EQ(db.run("SELECT CustomerID FROM Customers"),
              (std::vector<std::string>{"2", "3", "5"}));
    db.run(
        "INSERT INTO Customers (Name, Active) SELECT Note, Qty > 1 FROM Orders WHERE OrderID = 12");
    db.run("INSERT INTO Customers (Name) VALUES ('Eve')");
    EXPECT_EQ(db.run("SELECT CustomerID, Name, Active FROM Customers WHERE CustomerID > 5"),
              (std::vector<std::string>{"6|doubled|-1", "7|Eve|0"}));
    db.run(
        "INSERT INTO Orders SELECT OrderID + 100 AS OrderID, Qty FROM Orders WHERE OrderID = 10");
    EXPECT_EQ(db.run("SELECT OrderID, Qty, Amount FROM Orders WHERE OrderID > 100"),
              std::vector<std::string>{"110|1|Null"});
}

TEST_F(RunQueryTest, SavedQueryUsedAsATableSeesItsCurrentText) {
    db.catalogue.saveQuery("Busy Customers",
                           "PARAMETERS [Least Qty] Short; SELECT CustomerID, Name AS Who FROM "
                           "Customers WHERE CustomerID In (1, 2)");
    const char* outer = "SELECT q.Who FROM [Busy Customers] AS q ORDER BY q.Who DESC";
    EXPECT_EQ(db.run(outer), (std::vector<std::string>{"bob", "Alice"}));
    db.catalogue.saveQuery("busy customers",
                           "SELECT Name AS Who FROM Customers WHERE Active = [Flag]");
    EXPECT_EQ(db.run(outer, {-1LL}), (std::vector<std::string>{"Dave", "Carol", "Alice"}));
    db.catalogue.saveQuery("Totals",
                           "SELECT CustomerID, Sum(Amount) AS Total FROM Orders GROUP BY "
                           "CustomerID");
    EXPECT_EQ(db.run("SELECT c.Name, t.Total FROM Customers AS c INNER JOIN Totals AS t ON "
                     "c.CustomerID = t.CustomerID WHERE t.Total > 0.25 ORDER BY t.Total, c.Name"),
              (std::vector<std::string>{"Alice|3000", "bob|3000", "Carol|11500"}));
}

}  // namespace
}  // namespace tavrix::engine::sql::testing

// Statements Jet refuses: each error has Jet's number and the position of the fault.
#include <gtest/gtest.h>

#include <string>

#include "SqlTestDatabase.h"

namespace tavrix::engine::sql::testing {
namespace {

struct ErrorCase {
    const char* sql;
    int number;
    int position;
    const char* named = "";  // text the description must quote
};

class ErrorsTest : public ::testing::Test {
  protected:
    void SetUp() override { db.addSampleTables(); }

    void check(const std::vector<ErrorCase>& cases) {
        for (const ErrorCase& c : cases) {
            SCOPED_TRACE(c.sql);
            try {
                compile(c.sql, db.catalogue);
                ADD_FAILURE() << "compiled without an error";
            } catch (const EngineError& e) {
                EXPECT_EQ(e.number(), c.number) << e.description();
                EXPECT_EQ(e.position(), c.position) << e.description();
                EXPECT_NE(e.description().find(c.named), std::string::npos) << e.description();
                EXPECT_TRUE(e.source().empty());
            }
        }
    }

    SqlTestDatabase db;
};

TEST_F(ErrorsTest, SyntaxErrorsNameTheOffendingText) {
    check({
        {"", 3129, 0},
        {"SELEC * FROM Customers", 3129, 0, "SELEC"},
        {"SELECT", 3141, 6, "end of the statement"},
        {"SELECT Name, FROM Customers", 3141, 13, "FROM"},
        {"SELECT Name City FROM Customers", 3075, 12, "'Name City'"},
        {"SELECT * FROM Customers WHERE Name = 'x", 3075, 37, "closing quote"},
        {"SELECT * FROM Customers WHERE (Name = 'x'", 3075, 41, "(Name = 'x'"},
        {"SELECT * FROM Customers WHERE Name = ", 3075, 37, "missing operand"},
        {"SELECT * FROM Customers WHERE Name Is 5", 3075, 38},
        {"SELECT #13/45/2020# FROM Customers", 3075, 7, "date"},
        {"SELECT #1/2/2003 FROM Customers", 3075, 7, "closing #"},
        {"SELECT 1e999", 3075, 7, "too large"},
        {"SELECT * FROM Customers extra junk", 3131, 30, "junk"},
        {"SELECT * FROM [Customers", 3126, 14, "[Customers"},
        {"SELECT * FROM Customers;;", 3142, 24, ";"},
        {"SELECT * FROM Customers ORDER BY Name DESC x", 3142, 43, "x"},
        {"SELECT * FROM Customers GROUP Name", 3132, 30, "Name"},
        {"SELECT * FROM Customers ORDER Name", 3138, 30},
        {"PARAMETERS x Foo; SELECT 1", 3139, 13, "Foo"},
        {"PARAMETERS x Long SELECT 1", 3139, 18, "SELECT"},
        {"PARAMETERS [Forms]!; SELECT 1", 3139, 19, "near ';'"},
        {"SELECT * FROM Customers INNER JOIN Orders ON Customers.CustomerID = Orders.CustomerID "
         "INNER JOIN Customers AS c ON c.CustomerID = Orders.Qty",
         3135, 86},
        {"SELECT * FROM Customers JOIN Orders ON 1 = 1", 3135, 24},
        {"INSERT Orders VALUES (1)", 3134, 7},
        {"UPDATE Orders Amount = 1", 3144, 21},
        {"DELETE Orders FROM Orders", 3130, 7},
        {"CREATE TABLE t (a WIDGET)", 3292, 18, "WIDGET"},
        {"CREATE TABLE t (a TEXT(300))", 3292, 23, "1 to 255"},
        {"DROP VIEW x", 3295, 5},
        {"SELECT TOP 0 * FROM Customers", 3141, 11},
        {"SELECT Name FROM Customers WHERE Name In (SELECT Name FROM Orders", 3075, 65,
         "'Name In (SELECT Name FROM Orders'"},
        {"SELECT Name FROM Customers WHERE Name In (SELECT Name FROM Orders WHERE)", 3145, 71,
         "WHERE clause"},
        {"SELECT Name FROM Customers WHERE Exists (SELECT * FROM Orders) HAVING", 3133, 69,
         "HAVING clause"},
    });
}

TEST_F(ErrorsTest, BindingErrorsCarryJetNumbers) {
    check({
        {"SELECT * FROM Nowhere", 3078, 14, "'Nowhere'"},
        {"SELECT x.* FROM Customers", 3078, 7, "'x'"},
        {"SELECT Name FROM Customers, Orders WHERE CustomerID = 1", 3079, 41, "CustomerID"},
        {"SELECT Name, Count(*) FROM Customers", 3122, 7, "'Name'"},
        {"SELECT City, Count(*) FROM Customers GROUP BY City ORDER BY Name", 3122, 60, "'Name'"},
        {"SELECT Name FROM Customers ORDER BY Sum(Balance)", 3122, 7, "'Name'"},
        {"SELECT * FROM Customers GROUP BY City", 3120, 7},
        {"SELECT Nz(Name) FROM Customers", 3085, 7, "'Nz'"},
        {"SELECT Name FROM Customers WHERE Sum(Balance) > 1", 3096, 33, "WHERE"},
        {"SELECT Sum(Count(*)) FROM Customers", 3096, 11},
        {"SELECT Name FROM Customers WHERE Name = 5", 3464, 33},
        {"SELECT Name FROM Customers WHERE Balance > '5'", 3464, 33},
        {"SELECT 1 FROM Customers UNION SELECT 1, 2 FROM Orders", 3307, 30},
        {"SELECT DISTINCT Name FROM Customers ORDER BY City", 3093, 45},
        {"SELECT Name FROM Customers UNION SELECT Note FROM Orders ORDER BY Qty", 3138, 66},
        {"SELECT * FROM Customers, Customers", 3131, 25, "alias"},
        {"DELETE FROM Customers INNER JOIN Orders ON Customers.CustomerID = Orders.CustomerID",
         3128, 0},
        {"INSERT INTO Orders (OrderID, Nope) VALUES (1, 2)", 3127, 29, "'Nope'"},
        {"INSERT INTO Orders (OrderID) VALUES (1, 2)", 3346, 37},
        {"INSERT INTO Orders SELECT Name FROM Customers", 3127, 26, "'Name'"},
        {"INSERT INTO Nowhere VALUES (1)", 3078, 12},
        {"UPDATE Orders SET Nope = 1", 3070, 18, "'Nope'"},
        {"CREATE TABLE customers (a TEXT)", 3010, 13, "customers"},
        {"SELECT Name INTO Orders FROM Customers", 3010, 17},
        {"CREATE TABLE t (a TEXT, A LONG)", 3191, 24},
        {"CREATE TABLE [t.x] (a TEXT)", 3125, 13},
        {"CREATE TABLE t (a LONG, CONSTRAINT pk PRIMARY KEY (b))", 3381, 51},
        {"CREATE TABLE t (a LONG PRIMARY KEY, b LONG, PRIMARY KEY (b))", 3283, 57},
        {"DROP TABLE Nope", 3376, 11, "'Nope'"},
        {"CREATE INDEX i ON Customers (Nope)", 3381, 29},
        {"TRANSFORM Sum(Qty) SELECT CustomerID FROM Orders WHERE Qty > [n] GROUP BY CustomerID "
         "PIVOT Note",
         3070, 61, "'n'"},
    });
}

TEST_F(ErrorsTest, SavedQueryFaultsPointAtTheReference) {
    db.catalogue.saveQuery("Broken", "SELECT FROM");
    db.catalogue.saveQuery("Loop A", "SELECT * FROM [Loop B]");
    db.catalogue.saveQuery("Loop B", "SELECT * FROM [Loop A]");
    db.catalogue.saveQuery("Appender", "INSERT INTO Orders (OrderID) VALUES (1)");
    check({
        {"SELECT * FROM Customers, Broken", 3141, 25, "'Broken'"},
        {"SELECT * FROM [Loop A]", 3103, 14, "itself"},
        {"SELECT * FROM Appender", 3078, 14},
    });
}

}  // namespace
}  // namespace tavrix::engine::sql::testing

// CREATE TABLE, SELECT ... INTO, DROP: the shapes recorded and the tables SQLite gets.
#include <gtest/gtest.h>

#include "SqlTestDatabase.h"

namespace tavrix::engine::sql::testing {
namespace {

// Columns a to n and o to aa come in matching pairs of a type name and a synonym (BIT and YESNO,
// COUNTER and AUTOINCREMENT, MEMO and LONGTEXT, ...), so each pair must give the same type. TEXT
// without a length gets 255; CHAR(10), VARCHAR(5) and BINARY(16) keep their length; LONGBINARY and
// MEMO get 0.
TEST(TableDefinitionTest, EveryJetTypeNameGivesItsTypeAndSize) {
    SqlTestDatabase db;
    CompiledQuery q = compile(
        "CREATE TABLE [All Types] (a BIT, b BYTE, c SHORT, d INTEGER, e COUNTER, f CURRENCY, "
        "g REAL, h FLOAT, i DATETIME, j BINARY(16), k TEXT, l CHAR(10), m LONGBINARY, n MEMO, "
        "o GUID, p YESNO, q INTEGER1, r SMALLINT, s INT, t AUTOINCREMENT, u MONEY, v FLOAT4, "
        "w NUMERIC, x TIMESTAMP, y VARCHAR(5), z OLEOBJECT, aa LONGTEXT NOT NULL)",
        db.catalogue);
    ASSERT_TRUE(q.createdTable);
    struct Expected {
        JetType type;
        int32_t size;
        int32_t attributes;
    };
    // COUNTER and AUTOINCREMENT share type and size with plain LONG but expect a different
    // attribute value. Fixed-size types expect 33, while text, binary and long types expect 34.
    const Expected expected[] = {
        {JetType::Boolean, 1, 33},    {JetType::Byte, 1, 33},       {JetType::Integer, 2, 33},
        {JetType::Long, 4, 33},       {JetType::Long, 4, 17},       {JetType::Currency, 8, 33},
        {JetType::Single, 4, 33},     {JetType::Double, 8, 33},     {JetType::Date, 8, 33},
        {JetType::Binary, 16, 34},    {JetType::Text, 255, 34},     {JetType::Text, 10, 34},
        {JetType::LongBinary, 0, 34}, {JetType::Memo, 0, 34},       {JetType::Guid, 16, 33},
        {JetType::Boolean, 1, 33},    {JetType::Byte, 1, 33},       {JetType::Integer, 2, 33},
        {JetType::Long, 4, 33},       {JetType::Long, 4, 17},       {JetType::Currency, 8, 33},
        {JetType::Single, 4, 33},     {JetType::Double, 8, 33},     {JetType::Date, 8, 33},
        {JetType::Text, 5, 34},       {JetType::LongBinary, 0, 34}, {JetType::Memo, 0, 34},
    };
    const std::vector<ColumnDef>& columns = q.createdTable->columns;
    // Checking the counts first keeps the loop from reading past expected.
    ASSERT_EQ(columns.size(), std::size(expected));
    for (size_t i = 0; i < columns.size(); ++i) {
        SCOPED_TRACE(columns[i].name);
        EXPECT_EQ(columns[i].type, expected[i].type);
        EXPECT_EQ(columns[i].size, expected[i].size);
        EXPECT_EQ(columns[i].attributes, expected[i].attributes);
    }
    // Only aa is declared NOT NULL. changedTable holds the table name without its brackets.
    EXPECT_TRUE(columns.back().required);
    EXPECT_EQ(q.changedTable, "All Types");
}

TEST(TableDefinitionTest, CounterColumnsNumberNewRows) {
    SqlTestDatabase db;
    // The first COUNTER of a table without a key numbers the rows itself; a second one, or
    // one beside another primary key, is numbered by a trigger.
    db.run("CREATE TABLE a (id COUNTER, other AUTOINCREMENT, name TEXT)");
    db.run("CREATE TABLE b (code TEXT(5) CONSTRAINT pk PRIMARY KEY, id COUNTER)");
    for (const char* name : {"'x'", "'y'", "'z'"}) {
        db.run(std::string("INSERT INTO a (name) VALUES (") + name + ")");
        db.run(std::string("INSERT INTO b (code) VALUES (") + name + ")");
    }
    db.run("DELETE FROM a WHERE name = 'y'");
    // Row y (id 2) is gone; the next id is 4, and the explicit 40 is stored as given.
    db.run("INSERT INTO a (name, other) VALUES ('w', 40)");
    // The trigger-numbered column goes on from the highest value present, so v gets other 41 after
    // the explicit 40, and id 5.
    db.run("INSERT INTO a (name) VALUES ('v')");
    EXPECT_EQ(db.run("SELECT id, other, name FROM a"),
              (std::vector<std::string>{"1|1|x", "3|3|z", "4|40|w", "5|41|v"}));
    // Since code is b's key, its COUNTER is numbered by trigger, giving 1 to 3 in insertion order.
    EXPECT_EQ(db.run("SELECT code, id FROM b ORDER BY id"),
              (std::vector<std::string>{"x|1", "y|2", "z|3"}));
    // 'X' equals 'x' but for case, so the key rejects it. The failure comes from SQLite as a
    // runtime_error, not an EngineError.
    EXPECT_THROW(db.run("INSERT INTO b (code) VALUES ('X')"), std::runtime_error);  // the key
}

TEST(TableDefinitionTest, ValuesAreStoredInTheFieldsForm) {
    SqlTestDatabase db;
    db.run("CREATE TABLE t (flag BIT, small BYTE, price CURRENCY, name TEXT(3), at DATETIME)");
    db.run("INSERT INTO t VALUES (5, '7', 2, 'abc', '2020-01-02')");
    db.run("INSERT INTO t (name) VALUES (Null)");
    // The first row shows BIT 5 read back as -1, the text '7' stored as 7 in a BYTE, CURRENCY 2 as
    // 20000 and the date text as 43832. In the second row flag reads 0 while the other unset
    // fields are Null.
    EXPECT_EQ(db.run("SELECT flag, small, price, name, at FROM t"),
              (std::vector<std::string>{"-1|7|20000|abc|43832", "0|Null|Null|Null|Null"}));
    // Whether compile or the running statement raises it, run passes the EngineError on unchanged,
    // so its number can be checked.
    try {
        db.run("INSERT INTO t (name) VALUES ('abcd')");
        ADD_FAILURE() << "a text longer than its field was stored";
    } catch (const EngineError& e) {
        EXPECT_EQ(e.number(), 3163);
    }
    try {
        db.run("INSERT INTO t (small) VALUES ('many')");
        ADD_FAILURE() << "a text that is no number was stored in a Byte";
    } catch (const EngineError& e) {
        EXPECT_EQ(e.number(), 3421);
    }
}

TEST(TableDefinitionTest, SelectIntoCopiesTypesAndSizes) {
    SqlTestDatabase db;
    db.addSampleTables();
    // compile alone records nothing in the catalogue; only run applies createdTable, so the later
    // SELECT INTO still creates the table.
    CompiledQuery q = compile(
        "SELECT c.Name, c.Balance * 2 AS Doubled, o.OrderID, 'x' & o.Note AS Label INTO "
        "[Big Spenders] FROM Customers AS c INNER JOIN Orders AS o ON c.CustomerID = o.CustomerID",
        db.catalogue);
    EXPECT_EQ(q.type, QueryType::MakeTable);
    ASSERT_TRUE(q.createdTable);
    EXPECT_EQ(q.createdTable->name, "Big Spenders");
    const std::vector<ColumnDef>& c = q.createdTable->columns;
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0].name, "Name");
    // Name keeps the TEXT(50) size from Customers, while Label, built with &, gets Text at the
    // default 255.
    EXPECT_EQ(c[0].size, 50);
    EXPECT_EQ(c[1].type, JetType::Currency);
    EXPECT_EQ(c[2].type, JetType::Long);
    EXPECT_EQ(c[3].type, JetType::Text);
    EXPECT_EQ(c[3].size, 255);
    // Order 13 belongs to customer 3, Carol, whose Balance of 0.1 doubled reads back as 2000 in
    // the copied CURRENCY column.
    db.run(
        "SELECT c.Name, c.Balance * 2 AS Doubled, o.OrderID INTO [Big Spenders] FROM Customers "
        "AS c INNER JOIN Orders AS o ON c.CustomerID = o.CustomerID WHERE o.OrderID = 13");
    EXPECT_EQ(db.run("SELECT * FROM [Big Spenders]"), std::vector<std::string>{"Carol|2000|13"});
    // Matching 'CAROL' shows the copied text column compares without regard to case.
    EXPECT_EQ(db.run("SELECT Name FROM [Big Spenders] WHERE Name = 'CAROL'"),
              std::vector<std::string>{"Carol"});
    // The lowercase name finds the table through the catalogue's folded key, and apply then
    // removes it.
    db.run("DROP TABLE [big spenders]");
    EXPECT_FALSE(db.catalogue.findTable("Big Spenders"));
}

// The same index name on two tables does not clash. The unique index on (Name, Balance) treats
// 'alice' with Balance 100.5 as equal to 'Alice', so the insert fails with SQLite's runtime_error
// until that index is dropped.
TEST(TableDefinitionTest, IndexesAreNamedPerTable) {
    SqlTestDatabase db;
    db.addSampleTables();
    db.run("CREATE UNIQUE INDEX ByName ON Customers (Name DESC, Balance)");
    db.run("CREATE INDEX ByName ON Orders (Note)");
    const char* twin = "INSERT INTO Customers (Name, Balance) VALUES ('alice', 100.5)";
    EXPECT_THROW(db.run(twin), std::runtime_error);  // equal but for case
    db.run("DROP INDEX ByName ON Customers");
    db.run(twin);
}

// Names and texts are quoted: none of them can change what a statement does.
TEST(TableDefinitionTest, NamesAndTextsCannotInjectSql) {
    SqlTestDatabase db;
    db.addSampleTables();
    // The table name holds a double quote, a semicolon and a comment marker. The column names hold
    // an apostrophe and double quotes, all inside Jet brackets.
    const std::string table = "[Robert\"); DROP TABLE Customers;--]";
    db.run("CREATE TABLE " + table + " ([it's \"\" here] TEXT, [x\";y] LONG)");
    // The doubled apostrophe stands for one ' inside the Jet text. The next insert's double-quoted
    // literal uses "" for one ".
    db.run("INSERT INTO " + table + " VALUES ('''); DROP TABLE Customers;--', 1)");
    db.run("INSERT INTO " + table + " VALUES (\"\"\"; DELETE FROM Orders\", 2)");
    // Both stored texts contain ';', so Like '*;*' returns both, ordered by [x";y].
    EXPECT_EQ(
        db.run("SELECT [it's \"\" here] AS [a\"b], [x\";y] FROM " + table +
               " WHERE [it's \"\" here] Like '*;*' ORDER BY [x\";y]"),
        (std::vector<std::string>{"'); DROP TABLE Customers;--|1", "\"; DELETE FROM Orders|2"}));
    // Both sample tables still hold five rows, so none of the stored names or texts ran as SQL.
    EXPECT_EQ(db.run("SELECT Count(*) FROM Customers"), std::vector<std::string>{"5"});
    EXPECT_EQ(db.run("SELECT Count(*) FROM Orders"), std::vector<std::string>{"5"});
    // A parameter's value is bound, never written into the statement.
    EXPECT_TRUE(db.run("SELECT Name FROM Customers WHERE Name = [n]", {std::string("x' OR 'a'='a")})
                    .empty());
}

}  // namespace
}  // namespace tavrix::engine::sql::testing

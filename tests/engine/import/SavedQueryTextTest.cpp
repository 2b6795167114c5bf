// Rebuilding saved queries' SQL from their stored rows: every query of the two
// query test files against the text established by hand from the rows, and
// small stored definitions for the options those files do not use.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "JetTestFiles.h"
#include "engine/base/EngineError.h"
#include "engine/jetfile/SavedQueryText.h"

namespace tavrix::engine::jet::test {
namespace {

// One expected query: its name, its type and its exact SQL, with the CR LF line ends and the final
// semicolon, compared field for field below.
struct QueryCase {
    const char* name;
    QueryType type;
    const char* sql;
};

// The entries follow the order in which db.queries lists them in both files, and the test matches
// them by position, so reordering them breaks the name check. The data-definition and pass-through
// texts end without CR LF, unlike the rest.
const QueryCase kStoredQueries[] = {
    {"AppendQuery", QueryType::Append,
     "INSERT INTO Table3 ( col2, col2, col3 )\r\n"
     "SELECT [Table1].[col2], [Table2].[col2], [Table2].[col3]\r\n"
     "FROM Table3, Table1 INNER JOIN Table2 ON [Table1].[col1]=[Table2].[col1];\r\n"},
    {"CrosstabQuery", QueryType::Crosstab,
     "TRANSFORM Count([Table2].[col2]) AS CountOfcol2\r\n"
     "SELECT Table2_1.col1, [Table2].[col3], Avg(Table2_1.col2) AS AvgOfcol2\r\n"
     "FROM (Table1 INNER JOIN Table2 ON [Table1].[col1]=[Table2].[col1]) INNER JOIN Table2 AS "
     "Table2_1 ON [Table2].[col1]=Table2_1.col3\r\n"
     "WHERE ((([Table1].[col1])>\"10\") And ((Table2_1.col1) Is Not Null) And "
     "((Avg(Table2_1.col2))>\"10\"))\r\n"
     "GROUP BY Table2_1.col1, [Table2].[col3]\r\n"
     "ORDER BY [Table2].[col3]\r\n"
     "PIVOT [Table1].[col1];\r\n"},
    {"DataDefinitionQuery", QueryType::DataDefinition,
     "CREATE TABLE Table5 (col1 CHAR, col2 CHAR);"},
    {"DeleteQuery", QueryType::Delete,
     "DELETE Table1.col1, Table1.col2, Table1.col3\r\n"
     "FROM Table1\r\n"
     "WHERE (((Table1.col1)>\"blah\"));\r\n"},
    {"MakeTableQuery", QueryType::MakeTable,
     "SELECT Max(Table2.col1) AS MaxOfcol1, Table2.col2, Table3.col2 INTO Table4\r\n"
     "FROM (Table2 INNER JOIN Table1 ON Table2.col1 = Table1.col2) RIGHT JOIN Table3 ON "
     "Table1.col2 = Table3.col3\r\n"
     "GROUP BY Table2.col2, Table3.col2\r\n"
     "HAVING (((Max(Table2.col1))=\"buzz\") AND ((Table2.col2)<>\"blah\"));\r\n"},
    {"PassthroughQuery", QueryType::PassThrough, "ALTER TABLE Table4 DROP COLUMN col5;"},
    {"SelectQuery", QueryType::Select,
     "SELECT DISTINCT Table1.*, Table2.col1, Table2.col2, Table3.col3\r\n"
     "FROM (Table1 LEFT JOIN Table3 ON Table1.col1 = Table3.col1) INNER JOIN Table2 ON "
     "(Table3.col1 = Table2.col1) AND (Table3.col1 = Table2.col2)\r\n"
     "WHERE (((Table2.col2)=\"foo\" Or (Table2.col2) In (\"buzz\",\"bazz\")))\r\n"
     "ORDER BY Table2.col1;\r\n"},
    {"UnionQuery", QueryType::Union,
     "Select Table1.col1, Table1.col2\r\n"
     "where Table1.col1 = \"foo\"\r\n"
     "UNION\r\n"
     "Select Table2.col1, Table2.col2\r\n"
     "UNION ALL Select Table3.col1, Table3.col2\r\n"
     "where Table3.col3 > \"blah\";\r\n"},
    {"UpdateQuery", QueryType::Update,
     "PARAMETERS [User Name] Text;\r\n"
     "UPDATE Table1\r\n"
     "SET Table1.col1 = \"foo\", Table1.col2 = [Table2].[col3], [Table2].[col1] = [User Name]\r\n"
     "WHERE ((([Table2].[col1]) Is Not Null));\r\n"},
};

TEST(SavedQueryText, EveryStoredQueryOfBothFormatsIsRebuilt) {
    // Both files must give the same nine queries in the same order. The size ASSERT ends that
    // file's checks before kStoredQueries could be indexed past its end.
    for (const char* file : {"queryTestV1997.mdb", "queryTest.mdb"}) {
        const JetDatabase& db = database(file);
        ASSERT_EQ(db.queries.size(), std::size(kStoredQueries)) << file;
        for (size_t i = 0; i < db.queries.size(); ++i) {
            const JetQuery& query = db.queries[i];
            SCOPED_TRACE(std::string(file) + " " + query.name);
            EXPECT_EQ(query.name, kStoredQueries[i].name);
            EXPECT_EQ(query.type, kStoredQueries[i].type);
            EXPECT_EQ(query.sql, kStoredQueries[i].sql);
            // Only the pass-through query has the connect string "ODBC;"; every other must have an
            // empty one.
            EXPECT_EQ(query.connect, query.type == QueryType::PassThrough ? "ODBC;" : "");
            // Only a lower bound: it checks that a creation day was read rather than left at zero,
            // without fixing the exact date.
            EXPECT_GT(query.created.days, 30000);
        }
        EXPECT_TRUE(db.notes.empty()) << file;
    }
}

// Takes its arguments in the order name1, name2, expression, flag, order, while StoredQueryRow's
// initializer wants attribute, order, name1, name2, expression, flag. Any trailing argument left
// out stays empty.
StoredQueryRow stored(int attribute, std::optional<std::string> name1 = {},
                      std::optional<std::string> name2 = {},
                      std::optional<std::string> expression = {}, std::optional<int> flag = {},
                      std::vector<uint8_t> order = {}) {
    return StoredQueryRow{attribute,        std::move(order),      std::move(name1),
                          std::move(name2), std::move(expression), flag};
}

// Rows are sorted by attribute first, then by their order key compared byte by byte from the first
// byte. So {0x00, 0xff} comes before {0x01, 0x00}: the first byte decides, where a little-endian
// reading would reverse the two.
TEST(SavedQueryText, RowsAreOrderedByAttributeAndBigEndianOrderKey) {
    // Two columns and two ORDER BY keys whose order keys differ only in a
    // later byte; shuffled, as rows come from the file.
    std::vector<StoredQueryRow> rows = {
        stored(0, {}, {}, {}, 0),
        stored(1, {}, {}, {}, 1),
        stored(5, "Orders"),
        stored(6, {}, {}, "Orders.b", 0, {0x00, 0x02}),
        stored(6, {}, {}, "Orders.a", 0, {0x00, 0x01}),
        stored(11, "D", {}, "Orders.b", {}, {0x01, 0x00}),
        stored(11, {}, {}, "Orders.a", {}, {0x00, 0xff}),
        stored(255),
    };
    // The columns come out a then b from their attribute 6 keys, 0x0001 before 0x0002. ORDER BY
    // keeps a before b by attribute 11 key, and the "D" in name1 of the b row writes DESC.
    const std::string expected =
        "SELECT Orders.a, Orders.b\r\nFROM Orders\r\nORDER BY Orders.a, Orders.b DESC;\r\n";
    // A fixed seed makes the five shuffles the same on every run, so a failing order can be
    // reproduced.
    std::mt19937 random(7);
    for (int round = 0; round < 5; ++round) {
        std::shuffle(rows.begin(), rows.end(), random);
        EXPECT_EQ(rebuildSavedQuery(rows).sql, expected);
    }
}

TEST(SavedQueryText, SelectOptionsParametersAndQuotedNames) {
    // Names holding a space are bracketed: the parameters, [Order Details] and the alias [Line
    // Total]. The alias od and the stored expressions are written exactly as stored.
    const RebuiltQuery query = rebuildSavedQuery({
        stored(1, {}, {}, {}, 1),
        stored(2, "Start Date", {}, {}, 8),
        stored(2, "Count", {}, {}, 4),
        stored(3, "25", {}, {}, 0x08 | 0x10 | 0x20),
        stored(5, "Order Details", "od"),
        stored(6, "Line Total", {}, "[od].[Qty]*2"),
        stored(8, {}, {}, "[od].[Shipped]>[Start Date]"),
    });
    EXPECT_EQ(query.type, QueryType::Select);
    // The parameters keep their row order, Start Date before Count, and each flag gives the type
    // name: 8 DateTime, 4 Long.
    EXPECT_EQ(query.sql,
              "PARAMETERS [Start Date] DateTime, [Count] Long;\r\n"
              "SELECT DISTINCTROW TOP 25 PERCENT [od].[Qty]*2 AS [Line Total]\r\n"
              "FROM [Order Details] AS od\r\n"
              "WHERE [od].[Shipped]>[Start Date];\r\n");
}

TEST(SavedQueryText, UnionWithoutAllAndJoinsNestedOnTheRight) {
    // The union parts are joined in order of their order keys, 0x00 then 0x01. Each part's text is
    // written as stored, and a single semicolon ends the whole.
    const RebuiltQuery unionQuery = rebuildSavedQuery({
        stored(1, {}, {}, {}, 9),
        stored(3, {}, {}, {}, 2),
        stored(5, {}, "X7YZ_____1", "SELECT a FROM t", {}, {0x00}),
        stored(5, {}, "X7YZ_____2", "SELECT b FROM u", {}, {0x01}),
    });
    EXPECT_EQ(unionQuery.sql, "SELECT a FROM t\r\nUNION SELECT b FROM u;\r\n");

    // A first part kept with its ORDER BY and the semicolon and blank line that ended it.
    const RebuiltQuery ordered = rebuildSavedQuery({
        stored(1, {}, {}, {}, 9),
        stored(3, {}, {}, {}, 3),
        stored(5, {}, "X7YZ_____1", "SELECT a FROM t\r\nORDER BY a;\r\n\r\n", {}, {0x00}),
        stored(5, {}, "X7YZ_____2", "SELECT b FROM u", {}, {0x01}),
    });
    // Only the first part's trailing semicolon and blank line are dropped. Its ORDER BY line stays
    // and is followed by CR LF and the UNION.
    EXPECT_EQ(ordered.sql, "SELECT a FROM t\r\nORDER BY a\r\nUNION SELECT b FROM u;\r\n");

    // Attribute 7 rows hold left table, right table, ON condition and join kind: flag 1 writes
    // INNER JOIN and flag 2 LEFT JOIN. The B-C join comes first by order key and becomes a
    // bracketed unit, which the later A-B join takes as its right side because B is already in it.
    const RebuiltQuery joined = rebuildSavedQuery({
        stored(1, {}, {}, {}, 1),
        stored(5, "A", {}, {}, {}, {0}),
        stored(5, "B", {}, {}, {}, {1}),
        stored(5, "C", {}, {}, {}, {2}),
        stored(6, {}, {}, "A.x"),
        stored(7, "B", "C", "B.k=C.k", 1, {0}),
        stored(7, "A", "B", "A.k=B.k", 2, {1}),
    });
    EXPECT_EQ(joined.sql,
              "SELECT A.x\r\nFROM A LEFT JOIN (B INNER JOIN C ON B.k=C.k) ON A.k=B.k;\r\n");
}

// A join between two tables that earlier joins already connected: its condition joins the ON
// clause of the innermost join holding both, here one level down.
TEST(SavedQueryText, AJoinClosingACycleAddsItsConditionToTheJoinOfItsTables) {
    // A-B starts a group and A-C adds C to it. D-A, a LEFT join, puts the whole group on its
    // right. B-C then finds both tables already joined, and its condition is ANDed, each side in
    // brackets, onto the A..C join.
    const RebuiltQuery query = rebuildSavedQuery({
        stored(1, {}, {}, {}, 1),
        stored(5, "A", {}, {}, {}, {0}),
        stored(5, "B", {}, {}, {}, {1}),
        stored(5, "C", {}, {}, {}, {2}),
        stored(5, "D", {}, {}, {}, {3}),
        stored(6, {}, {}, "A.x"),
        stored(7, "A", "B", "A.k=B.k", 1, {0}),
        stored(7, "A", "C", "A.j=C.j", 1, {1}),
        stored(7, "D", "A", "D.k=A.k", 2, {2}),
        stored(7, "B", "C", "B.m=C.m", 1, {3}),
    });
    EXPECT_EQ(query.sql,
              "SELECT A.x\r\nFROM D LEFT JOIN ((A INNER JOIN B ON A.k=B.k) INNER JOIN C ON "
              "(A.j=C.j) AND (B.m=C.m)) ON D.k=A.k;\r\n");
}

// A subquery in FROM is stored with the semicolon it was written with.
TEST(SavedQueryText, ASubqueryInFromLosesItsSemicolon) {
    // The subquery's text sits in the expression of a table row whose name2 is its alias. It is
    // written in brackets with AS Classes and without the semicolon it was stored with.
    const RebuiltQuery query = rebuildSavedQuery({
        stored(1, {}, {}, {}, 1),
        stored(3, {}, {}, {}, 0x01),
        stored(5, {}, "Classes", "SELECT a FROM t;", {}, {0}),
        stored(8, {}, {}, "a > 1"),
    });
    EXPECT_EQ(query.sql, "SELECT *\r\nFROM (SELECT a FROM t) AS Classes\r\nWHERE a > 1;\r\n");
}

// The Flags values of each query type, as the query test files keep them beside the type row;
// the hidden record sources of forms add the low bits 3, hidden queries 8.
TEST(SavedQueryText, QueriesWithoutATypeRowTakeTheirTypeFromTheirFlags) {
    // The type follows the multiple of 16: 3 and 8 still give Select and 40 still gives Delete. A
    // value with no type, 144, gives nullopt.
    const std::pair<int32_t, std::optional<QueryType>> flags[] = {
        {0, QueryType::Select},        {3, QueryType::Select},
        {8, QueryType::Select},        {16, QueryType::Crosstab},
        {32, QueryType::Delete},       {40, QueryType::Delete},
        {48, QueryType::Update},       {64, QueryType::Append},
        {80, QueryType::MakeTable},    {96, QueryType::DataDefinition},
        {112, QueryType::PassThrough}, {128, QueryType::Union},
        {144, std::nullopt},
    };
    for (const auto& [value, type] : flags)
        EXPECT_EQ(queryTypeFromObjectFlags(value), type) << value;

    const std::vector<StoredQueryRow> select = {stored(5, "t"), stored(6, {}, {}, "t.a")};
    // The second argument is the type used when no attribute 1 row is present.
    const RebuiltQuery rebuilt = rebuildSavedQuery(select, QueryType::Select);
    EXPECT_EQ(rebuilt.type, QueryType::Select);
    EXPECT_EQ(rebuilt.sql, "SELECT t.a\r\nFROM t;\r\n");
    const RebuiltQuery deleted = rebuildSavedQuery(select, QueryType::Delete);
    // The same rows read as a Delete write DELETE with the column list and no SELECT.
    EXPECT_EQ(deleted.sql, "DELETE t.a\r\nFROM t;\r\n");
    // An append keeps its target table in the type row: without it there is nothing to write to.
    EXPECT_THROW(rebuildSavedQuery(select, QueryType::Append), EngineError);
    // A type row says more than the Flags.
    std::vector<StoredQueryRow> typed = select;
    // A type row with flag 5 means Delete and outweighs the Select passed in.
    typed.push_back(stored(1, {}, {}, {}, 5));
    EXPECT_EQ(rebuildSavedQuery(typed, QueryType::Select).type, QueryType::Delete);
}

TEST(SavedQueryText, DamagedDefinitionsAreRefused) {
    // Returns the EngineError's number, or 0 when nothing is thrown, so a damaged definition that
    // is wrongly accepted fails the comparison with 3049 instead of passing.
    auto number = [](std::vector<StoredQueryRow> rows) {
        try {
            rebuildSavedQuery(std::move(rows));
        } catch (const EngineError& error) {
            return error.number();
        }
        return 0;
    };
    EXPECT_EQ(number({stored(5, "t")}), 3049);                   // no type row
    EXPECT_EQ(number({stored(1, {}, {}, {}, 42)}), 3049);        // unknown type
    // The join names table u, which no attribute 5 row supplies.
    EXPECT_EQ(number({stored(1, {}, {}, {}, 1), stored(5, "t"),  // join on a missing table
                      stored(7, "t", "u", "t.a=u.a", 1)}),
              3049);
}

}  // namespace
}  // namespace tavrix::engine::jet::test

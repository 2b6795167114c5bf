// INSERT INTO a saved query: a query that selects fields of one table takes new records into
// that table under its own column names; any other query is refused with 3073.
#include <gtest/gtest.h>

#include "SqlTestDatabase.h"

namespace tavrix::engine::sql::testing {
namespace {

TEST(InsertIntoQueryTest, WritesIntoTheQuerysTableThroughItsColumnNames) {
    SqlTestDatabase db;
    db.run("CREATE TABLE t (id LONG, name TEXT(10), note TEXT(10))");
    db.catalogue.saveQuery("Names", "SELECT name AS who, id FROM t WHERE id > 100");
    db.run("INSERT INTO Names (who, id) VALUES ('Ann', 1)");
    db.run("INSERT INTO names VALUES ('Bob', 2)");  // the query's columns, in its order
    db.run("INSERT INTO Names SELECT 'Cy' AS who, 3 AS id");
    EXPECT_EQ(db.run("SELECT id, name, note FROM t ORDER BY id"),
              (std::vector<std::string>{"1|Ann|Null", "2|Bob|Null", "3|Cy|Null"}));
}

TEST(InsertIntoQueryTest, RefusesQueriesThatCannotTakeRecords) {
    SqlTestDatabase db;
    db.run("CREATE TABLE a (id LONG, name TEXT(10))");
    db.run("CREATE TABLE b (id LONG)");
    const std::pair<const char*, const char*> queries[] = {
        {"Totals", "SELECT Count(*) AS n FROM a"},
        {"Joined", "SELECT a.id FROM a INNER JOIN b ON a.id = b.id"},
        {"Unique", "SELECT DISTINCT id FROM a"},
        {"Computed", "SELECT id + 1 AS next FROM a"},
    };
    for (const auto& [name, sql] : queries) {
        SCOPED_TRACE(name);
        db.catalogue.saveQuery(name, sql);
        try {
            compile(std::string("INSERT INTO ") + name + " VALUES (1)", db.catalogue);
            ADD_FAILURE() << "no error";
        } catch (const EngineError& e) {
            EXPECT_EQ(e.number(), 3073) << e.description();
        }
    }
    db.catalogue.saveQuery("Names", "SELECT name FROM a");
    try {
        compile("INSERT INTO Names (nope) VALUES (1)", db.catalogue);
        ADD_FAILURE() << "no error";
    } catch (const EngineError& e) {
        EXPECT_EQ(e.number(), 3127) << e.description();
    }
}

}  // namespace
}  // namespace tavrix::engine::sql::testing

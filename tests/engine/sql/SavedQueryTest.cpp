// Saved queries inside other statements: updated and deleted through, their parameters surfacing in
// the query that uses them, their faults reported under their names.
#include <gtest/gtest.h>

#include "SqlTestDatabase.h"

namespace tavrix::engine::sql::testing {
namespace {

// Later covers only ids 2 and 3 and renames name to who. The first UPDATE, limited by id < 3,
// reaches only id 2 and writes through the alias. The join UPDATE then appends '?' to both rows
// Later yields. So row 1 stays "a" and row 2 carries both marks.
TEST(SavedQueryTest, UpdateThroughAOneTableQueryWritesOnlyItsRecords) {
    SqlTestDatabase db;
    db.run("CREATE TABLE t (id LONG, name TEXT(10))");
    for (const char* row : {"(1, 'a')", "(2, 'b')", "(3, 'c')"})
        db.run(std::string("INSERT INTO t VALUES ") + row);
    db.catalogue.saveQuery("Later", "SELECT id, name AS who FROM t WHERE id > 1");
    db.run("UPDATE Later SET who = who & '!' WHERE id < 3");
    db.run("UPDATE t INNER JOIN Later AS l ON t.id = l.id SET t.name = t.name & '?'");
    EXPECT_EQ(db.run("SELECT id, name FROM t ORDER BY id"),
              (std::vector<std::string>{"1|a", "2|b!?", "3|c?"}));
}

TEST(SavedQueryTest, DeleteThroughAOneTableQueryRemovesOnlyItsRecords) {
    SqlTestDatabase db;
    db.run("CREATE TABLE t (id LONG, name TEXT(10))");
    for (const char* row : {"(1, 'a')", "(2, 'b')", "(3, 'c')", "(4, 'd')"})
        db.run(std::string("INSERT INTO t VALUES ") + row);
    db.catalogue.saveQuery("Later", "SELECT id, name AS who FROM t WHERE id > 1");
    // Later yields ids 2, 3 and 4. The condition who <> 'c' AND id < 4 keeps only id 2, so t loses
    // just row 2.
    db.run("DELETE FROM Later WHERE who <> 'c' AND id < 4");
    EXPECT_EQ(db.run("SELECT id FROM t ORDER BY id"), (std::vector<std::string>{"1", "3", "4"}));
    // Only row 4 has name 'd', and the expected result shows it matching 'D', so this comparison
    // ignores case. Deleting q.* removes that row from t.
    db.run("DELETE q.* FROM Later AS q INNER JOIN t ON q.id = t.id WHERE t.name = 'D'");
    EXPECT_EQ(db.run("SELECT id FROM t ORDER BY id"), (std::vector<std::string>{"1", "3"}));
    // Later now yields only id 3, so DELETE * leaves row 1, which Later never covered.
    db.run("DELETE * FROM Later");
    EXPECT_EQ(db.run("SELECT id FROM t"), std::vector<std::string>{"1"});
}

// Each saved query faces three statements: a direct UPDATE, an UPDATE joining table a to the
// query, and a DELETE. errorNumber returns 0 when compile succeeds, so 0 marks an accepted
// statement.
TEST(SavedQueryTest, UpdateAndDeleteThroughOtherQueriesAreRefused) {
    SqlTestDatabase db;
    db.run("CREATE TABLE a (id LONG, name TEXT(10))");
    db.run("CREATE TABLE b (id LONG)");
    const std::pair<const char*, const char*> queries[] = {
        {"Totals", "SELECT id, name, Count(*) AS n FROM a GROUP BY id, name"},
        {"Joined", "SELECT a.id, name FROM a INNER JOIN b ON a.id = b.id"},
        {"Unique", "SELECT DISTINCT id, name FROM a"},
        {"Both", "SELECT id, name FROM a UNION SELECT id, 'x' FROM b"},
        {"Computed", "SELECT id, name & '' AS name FROM a"},
    };
    for (const auto& [name, sql] : queries) {
        // SCOPED_TRACE labels any failure with the query under test. All five queries stay saved
        // in the same catalogue as the loop goes on, each under its own name.
        SCOPED_TRACE(name);
        db.catalogue.saveQuery(name, sql);
        EXPECT_EQ(errorNumber(std::string("UPDATE ") + name + " SET name = 'x'", db.catalogue),
                  3073);
        // Only Computed and Joined are accepted when joined to table a, though a direct UPDATE
        // refuses both.
        EXPECT_EQ(errorNumber(std::string("UPDATE a INNER JOIN ") + name +
                                  " AS q ON a.id = q.id SET a.name = 'x'",
                              db.catalogue),
                  name == std::string("Computed") || name == std::string("Joined") ? 0 : 3073);
        // Only Computed can be deleted from; every other saved query gives 3086.
        EXPECT_EQ(errorNumber(std::string("DELETE FROM ") + name, db.catalogue),
                  name == std::string("Computed") ? 0 : 3086);
    }
}

// Base is reached three ways: through Middle, directly as i, and in the Exists subquery. Yet each
// parameter name must appear once.
TEST(SavedQueryTest, NestedParametersSurfaceOncePerName) {
    SqlTestDatabase db;
    db.run("CREATE TABLE t (id LONG, name TEXT(10))");
    db.catalogue.saveQuery("Base",
                           "PARAMETERS [Least] Long; SELECT id FROM t "
                           "WHERE id >= [Least] AND name <> [Skip]");
    db.catalogue.saveQuery("Middle", "SELECT id FROM Base WHERE id <= [Most] AND id <> [Least]");
    CompiledQuery q = compile(
        "SELECT m.id FROM Middle AS m, Base AS i WHERE m.id = i.id AND "
        "Exists (SELECT * FROM Base WHERE id > [most])",
        db.catalogue);
    std::vector<std::pair<std::string, JetType>> parameters;
    for (const ParameterInfo& p : q.parameters) parameters.emplace_back(p.name, p.type);
    // [most] and Middle's [Most] are one parameter, spelled as the outer query wrote it and typed
    // Text since no PARAMETERS clause declares it. Least keeps the Long from Base's declaration
    // even though Middle uses it undeclared.
    EXPECT_EQ(parameters, (std::vector<std::pair<std::string, JetType>>{
                              {"most", JetType::Text},
                              {"Least", JetType::Long},
                              {"Skip", JetType::Text},
                          }));
}

// Broken is reached through Around, through a subquery and through a join UPDATE. Each compile
// must throw EngineError 3145 whose description names 'Broken', not the query that used it.
TEST(SavedQueryTest, AQueryThatNoLongerParsesIsNamedWhereverItIsUsed) {
    SqlTestDatabase db;
    db.run("CREATE TABLE t (id LONG)");
    db.catalogue.saveQuery("Broken", "SELECT id FROM t WHERE");
    db.catalogue.saveQuery("Around", "SELECT id FROM Broken");
    for (const char* sql : {"SELECT * FROM Around",
                            "SELECT id FROM t WHERE id In (SELECT id FROM "
                            "Broken)",
                            "UPDATE t INNER JOIN Around AS a ON t.id = a.id SET t.id = 1"}) {
        SCOPED_TRACE(sql);
        try {
            compile(sql, db.catalogue);
            // Reached only when compile returns without throwing. An exception of another type is
            // not caught here and ends the test as an error.
            ADD_FAILURE() << "no error";
        } catch (const EngineError& e) {
            EXPECT_EQ(e.number(), 3145);
            EXPECT_NE(e.description().find("'Broken'"), std::string::npos) << e.description();
        }
    }
}

}  // namespace
}  // namespace tavrix::engine::sql::testing

// Saved queries' entries: the Parameters collection the catalogue keeps for each saved query,
// so the file's queries are listed without compiling them. Every listing here is read
// through a workspace of its own, so it comes from the file, and must match what a compile
// of the query gives after each kind of change to what the query reads.

#include <sqlite3.h>

#include "EngineTestSupport.h"
#include "engine/storage/Connection.h"
#include "engine/systables/SystemCatalogue.h"

namespace tavrix::engine::testing {
namespace {

class QueryEntryTest : public EngineTest {
  protected:
    // The names of a saved query's parameters as listed by a fresh open of the file;
    // "error N" when it does not compile.
    std::string listed(const std::string& name) {
        DBEngine other;
        auto database = other.Workspaces(0).OpenDatabase(path());
        return parameterNames(database->QueryDefs().Item(name));
    }
    static std::string parameterNames(QueryDef& query) {
        try {
            std::string names;
            for (const Parameter& parameter : query.Parameters().items())
                names += (names.empty() ? "" : ",") + parameter.Name();
            return names;
        } catch (const EngineError& e) {
            return "error " + std::to_string(e.number());
        }
    }
    // Whether the file keeps an entry for the query that still holds.
    bool entryHolds(const std::string& name) {
        sqlite3* raw = nullptr;
        sqlite3_open_v2(path().c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(raw,
                           "SELECT parameters IS NOT NULL AND stamp = (SELECT schema_version FROM "
                           "pragma_schema_version) FROM TavrixSysQueries WHERE name = ?1",
                           -1, &select, nullptr);
        sqlite3_bind_text(select, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        bool holds = sqlite3_step(select) == SQLITE_ROW && sqlite3_column_int(select, 0) != 0;
        sqlite3_finalize(select);
        sqlite3_close(raw);
        return holds;
    }
    void rawExec(const std::string& sql) {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(path().c_str(), &raw), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        sqlite3_close(raw);
    }
};

// A name that is no field of the query's tables is a parameter: each change of a table can
// turn one into the other, and the listing follows.
TEST_F(QueryEntryTest, ListingFollowsTheTablesAQueryReads) {
    db->Execute("CREATE TABLE t (a LONG)");
    db->Execute("CREATE TABLE other (x LONG)");
    db->CreateQueryDef("q", "PARAMETERS [p] Long; SELECT a FROM t WHERE b = p");
    db->CreateQueryDef("later", "SELECT c FROM notYet WHERE a = 1");
    EXPECT_EQ(listed("q"), "p,b");
    EXPECT_EQ(listed("later"), "error 3078");
    struct Step {
        const char* statement;
        const char* q;
        const char* later;
    };
    const Step steps[] = {
        {"ALTER TABLE t ADD COLUMN b LONG", "p", "error 3078"},
        {"CREATE INDEX byB ON t (b)", "p", "error 3078"},
        {"ALTER TABLE other ADD COLUMN y LONG", "p", "error 3078"},
        {"CREATE TABLE notYet (c LONG)", "p", "a"},
        {"DROP INDEX byB ON t", "p", "a"},
        {"ALTER TABLE t DROP COLUMN b", "p,b", "a"},
        {"DROP TABLE t", "error 3078", "a"},
        {"CREATE TABLE t (a LONG, b LONG)", "p", "a"},
        {"ALTER TABLE notYet ADD COLUMN a LONG", "p", ""},
    };
    for (const Step& step : steps) {
        db->Execute(step.statement);
        EXPECT_EQ(listed("q"), step.q) << step.statement;
        EXPECT_EQ(listed("later"), step.later) << step.statement;
    }
}

TEST_F(QueryEntryTest, ListingFollowsTheSavedQueriesAQueryReads) {
    db->Execute("CREATE TABLE t (a LONG)");
    db->CreateQueryDef("base", "SELECT a FROM t WHERE a > [low]");
    db->CreateQueryDef("outer", "SELECT a FROM base WHERE a < [high]");
    EXPECT_EQ(listed("outer"), "high,low");
    db->QueryDefs().Item("base").SetSQL("SELECT a FROM t WHERE a > [least] AND a < [most]");
    EXPECT_EQ(listed("outer"), "high,least,most");
    db->QueryDefs().Delete("base");
    EXPECT_EQ(listed("outer"), "error 3078");
    db->CreateQueryDef("base", "SELECT a FROM t");
    EXPECT_EQ(listed("outer"), "high");
}

// The point of the entries: a change leaves the entries of queries that do not read what it
// changed holding, and those are listed without a compile.
TEST_F(QueryEntryTest, EntriesHoldWhereNothingTheyReadChanged) {
    db->Execute("CREATE TABLE t (a LONG)");
    db->Execute("CREATE TABLE u (a LONG)");
    db->CreateQueryDef("onT", "SELECT a FROM t WHERE a = [x]");
    db->CreateQueryDef("onU", "SELECT a FROM u WHERE a = [y]");
    db->CreateQueryDef("onOnT", "SELECT a FROM onT");
    EXPECT_TRUE(entryHolds("onT") && entryHolds("onU") && entryHolds("onOnT"));

    db->Execute("ALTER TABLE t ADD COLUMN b LONG");
    EXPECT_FALSE(entryHolds("onT"));
    EXPECT_FALSE(entryHolds("onOnT"));
    EXPECT_TRUE(entryHolds("onU"));
    EXPECT_EQ(listed("onOnT"), "x");  // made again as it is read
    EXPECT_TRUE(entryHolds("onOnT"));

    db->QueryDefs().Item("onU").SetSQL("SELECT a FROM u");
    EXPECT_TRUE(entryHolds("onU"));
    EXPECT_TRUE(entryHolds("onOnT"));
}

TEST_F(QueryEntryTest, AChangeMadeByAnotherProgramMakesEveryEntryAgain) {
    rawExec("CREATE TABLE r (a INTEGER)");
    db->CreateQueryDef("q", "SELECT a FROM r WHERE z = 1");
    EXPECT_EQ(listed("q"), "z");
    rawExec("DROP TABLE r; CREATE TABLE r (a INTEGER, z INTEGER)");
    EXPECT_EQ(listed("q"), "");
}

TEST_F(QueryEntryTest, ARolledBackChangeTakesItsEntriesBackWithIt) {
    db->Execute("CREATE TABLE t (a LONG)");
    db->CreateQueryDef("q", "SELECT a FROM t WHERE b = 1");
    workspace().BeginTrans();
    db->Execute("ALTER TABLE t ADD COLUMN b LONG");
    db->QueryDefs().Refresh();
    EXPECT_EQ(parameterNames(db->QueryDefs().Item("q")), "");
    workspace().Rollback();
    db->QueryDefs().Refresh();
    EXPECT_EQ(parameterNames(db->QueryDefs().Item("q")), "b");
    EXPECT_EQ(listed("q"), "b");
}

// A file of format version 1 has no entries: a writable one gains them as it is brought up
// to date, a read-only one is read without them.
TEST_F(QueryEntryTest, AFileWithoutEntriesGainsThemWhenBroughtUpToDate) {
    db->Execute("CREATE TABLE t (a LONG)");
    db->CreateQueryDef("q", "SELECT a FROM t WHERE b = 1");
    db->CreateQueryDef("broken", "SELECT a FROM nowhere");
    db.reset();
    rawExec(
        "ALTER TABLE TavrixSysQueries DROP COLUMN parameters; "
        "ALTER TABLE TavrixSysQueries DROP COLUMN names_read; "
        "ALTER TABLE TavrixSysQueries DROP COLUMN stamp; PRAGMA user_version = 1");
    {
        Connection readOnly(path(), SQLITE_OPEN_READONLY, kSourceDatabase);
        upgradeCatalogue(readOnly, /*readOnly=*/true);
        std::vector<QueryRecord> queries = SystemCatalogue(readOnly).queries();
        ASSERT_EQ(queries.size(), 2u);
        EXPECT_FALSE(queries[1].parameters);
    }
    DBEngine other;
    auto upgraded = other.Workspaces(0).OpenDatabase(path());
    EXPECT_TRUE(entryHolds("q"));
    EXPECT_FALSE(entryHolds("broken"));
    EXPECT_EQ(parameterNames(upgraded->QueryDefs().Item("q")), "b");
    EXPECT_EQ(parameterNames(upgraded->QueryDefs().Item("broken")), "error 3078");
}

}  // namespace
}  // namespace tavrix::engine::testing

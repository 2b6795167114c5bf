// Changing an attached server table, and the server transaction that follows SQLite's.

#include "ServerTestSupport.h"

namespace tavrix::engine::server::testing {
namespace {

class AttachedChangeTest : public ServerTest {
  protected:
    void SetUp() override {
        ServerTest::SetUp();
        if (HasFatalFailure()) return;
        attachNew("stock", "id serial PRIMARY KEY, label varchar(20) NOT NULL, qty int4");
        onServer("INSERT INTO stock (label, qty) VALUES ('bolt', 10), ('nut', 20)");
        ok("CREATE TABLE journal (entry TEXT)");
    }
    std::string onServerNow() {
        return serverValue(
            "SELECT string_agg(id || ':' || label || ':' || coalesce(qty::text, "
            "'-'), ',' ORDER BY id) FROM stock");
    }
};

TEST_F(AttachedChangeTest, InsertUpdateAndDeleteReachTheServer) {
    ok("INSERT INTO stock (label, qty) VALUES ('washer', 5)");
    EXPECT_EQ(rows("SELECT last_insert_rowid()"), (std::vector<std::string>{"3"}));
    ok("UPDATE stock SET qty = qty + 1 WHERE label = 'BOLT'");
    ok("DELETE FROM stock WHERE id = 2");
    EXPECT_EQ(onServerNow(), "1:bolt:11,3:washer:5");
}

// Only the fields an UPDATE sets are written: the others are left to the server (a column it
// computes itself refuses any value), and to whoever changed them meanwhile.
TEST_F(AttachedChangeTest, AnUpdateLeavesTheFieldsItDoesNotSet) {
    attachNew("visits",
              "id serial PRIMARY KEY, qty int4, doubled int4 GENERATED ALWAYS AS (qty * 2) STORED, "
              "note varchar(20)");
    onServer("INSERT INTO visits (qty, note) VALUES (4, 'first')");
    ok("UPDATE visits SET note = 'seen'");
    ok("UPDATE visits SET qty = qty + 1");
    EXPECT_EQ(serverValue("SELECT qty || ' ' || doubled || ' ' || note FROM visits"), "5 10 seen");
}

TEST_F(AttachedChangeTest, ATableWithoutAnIntegerKeyIsReadOnly) {
    attachNew("tags", "name varchar(20), weight int4");
    onServer("INSERT INTO tags VALUES ('red', 1)");
    EXPECT_EQ(rows("SELECT name FROM tags"), (std::vector<std::string>{"red"}));
    auto error = run("INSERT INTO tags VALUES ('blue', 2)");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->number(), 3027);
}

TEST_F(AttachedChangeTest, CommitAndRollbackCoverBothSides) {
    ok("BEGIN; INSERT INTO stock (label) VALUES ('gone'); INSERT INTO journal VALUES ('gone');"
       "ROLLBACK");
    ok("BEGIN; INSERT INTO stock (label) VALUES ('kept'); INSERT INTO journal VALUES ('kept');"
       "SAVEPOINT one; UPDATE stock SET qty = 0; INSERT INTO journal VALUES ('undone');"
       "ROLLBACK TO one; SAVEPOINT two; DELETE FROM stock WHERE label = 'nut'; RELEASE two;"
       "COMMIT");
    EXPECT_EQ(onServerNow(), "1:bolt:10,4:kept:-");
    EXPECT_EQ(rows("SELECT entry FROM journal"), (std::vector<std::string>{"kept"}));
}

TEST_F(AttachedChangeTest, AFailedStatementIsUndoneAndTheTransactionGoesOn) {
    // SQLite's statement savepoint is the server's: the refused UPDATE alone is undone.
    ok("BEGIN; INSERT INTO stock (label) VALUES ('kept')");
    // The server's own refusal comes back as Jet's ODBC call failure, with its message.
    auto error = run("UPDATE stock SET label = NULL WHERE id = 1");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->number(), 3146);
    EXPECT_NE(error->description().find("null value in column \"label\""), std::string::npos)
        << error->description();
    ok("COMMIT");
    EXPECT_EQ(onServerNow(), "1:bolt:10,2:nut:20,3:kept:-");
}

TEST_F(AttachedChangeTest, AServerThatRefusesTheCommitFailsIt) {
    // A deferred check: the server finds the duplicate only when it commits.
    onServer(
        "ALTER TABLE stock ADD CONSTRAINT unique_label UNIQUE (label) DEFERRABLE INITIALLY "
        "DEFERRED");
    ok("BEGIN; INSERT INTO stock (label) VALUES ('bolt'); INSERT INTO journal VALUES ('x')");
    auto error = run("COMMIT");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->number(), 3146);
    EXPECT_NE(error->description().find("unique_label"), std::string::npos) << error->description();
    // SQLite rolled its own side back too.
    EXPECT_TRUE(sqlite3_get_autocommit(db));
    EXPECT_EQ(rows("SELECT count(*) FROM journal"), (std::vector<std::string>{"0"}));
    EXPECT_EQ(onServerNow(), "1:bolt:10,2:nut:20");
}

}  // namespace
}  // namespace tavrix::engine::server::testing

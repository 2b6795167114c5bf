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

// A key of text or of several fields finds its rows as an integer key does, a key field
// changed included; so does a unique index on required fields where there is no primary key.
TEST_F(AttachedChangeTest, TablesKeyedByTextOrSeveralFieldsChange) {
    attachNew("codes", "code varchar(10) PRIMARY KEY, label varchar(20)");
    attachNew("lines", "ord int4, line int2, item varchar(20), qty int4, PRIMARY KEY (ord, line)");
    attachNew("badges",
              "holder varchar(10) NOT NULL, since date NOT NULL, note varchar(10), "
              "UNIQUE (holder, since)");
    onServer(
        "INSERT INTO codes VALUES ('A', 'first'), ('b', 'second'), ('C', 'third');"
        "INSERT INTO lines VALUES (1, 1, 'bolt', 5), (1, 2, 'nut', 6), (2, 1, 'pin', 7);"
        "INSERT INTO badges VALUES ('ann', '2001-02-03', NULL), ('bob', '1890-01-01', NULL)");

    ok("INSERT INTO codes VALUES ('d', 'fourth')");
    ok("UPDATE codes SET label = 'new' WHERE rowid = last_insert_rowid()");
    ok("UPDATE codes SET label = label || '!' WHERE code IN ('A', 'b')");
    ok("UPDATE codes SET code = 'c2', label = 'moved' WHERE code = 'C'");
    ok("DELETE FROM codes WHERE label = 'first!'");
    EXPECT_EQ(serverValue("SELECT string_agg(code || ':' || label, ',' ORDER BY code) FROM codes"),
              "b:second!,c2:moved,d:new");

    // Several rows at once, their key changing: each is found by the key it was read with.
    ok("UPDATE lines SET line = line + 10, qty = qty * 2 WHERE ord = 1");
    ok("DELETE FROM lines WHERE ord = 2 AND line = 1");
    ok("INSERT INTO lines VALUES (3, 1, 'cap', 1)");
    EXPECT_EQ(serverValue("SELECT string_agg(ord || '/' || line || ':' || item || ':' || qty, ',' "
                          "ORDER BY ord, line) FROM lines"),
              "1/11:bolt:10,1/12:nut:12,3/1:cap:1");
    // A rowid found once finds the same row in a later statement.
    const std::vector<std::string> cap = rows("SELECT rowid FROM lines WHERE item = 'cap'");
    ASSERT_EQ(cap.size(), 1u);
    ok("UPDATE lines SET qty = 99 WHERE rowid = " + cap[0]);
    EXPECT_EQ(serverValue("SELECT qty FROM lines WHERE ord = 3"), "99");

    ok("UPDATE badges SET note = 'old' WHERE holder = 'bob'");
    ok("DELETE FROM badges WHERE holder = 'ann'");
    EXPECT_EQ(serverValue("SELECT string_agg(holder || ':' || since || ':' || note, ',') "
                          "FROM badges"),
              "bob:1890-01-01:old");
}

TEST_F(AttachedChangeTest, ATableWithoutAKeyIsReadOnly) {
    attachNew("tags", "name varchar(20), weight int4, UNIQUE (name)");  // name may be Null
    onServer("INSERT INTO tags VALUES ('red', 1)");
    EXPECT_EQ(rows("SELECT name FROM tags"), (std::vector<std::string>{"red"}));
    for (const char* change : {"INSERT INTO tags VALUES ('blue', 2)", "DELETE FROM tags",
                               "UPDATE tags SET weight = 2"}) {
        auto error = run(change);
        ASSERT_TRUE(error) << change;
        EXPECT_EQ(error->number(), 3027) << change;
        EXPECT_NE(error->description().find("no primary key"), std::string::npos);
    }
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

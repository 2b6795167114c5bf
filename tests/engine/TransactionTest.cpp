// Execute and the workspace's transactions: atomic statements, commit and rollback seen
// from a second Database object on the same file.

#include "EngineTestSupport.h"

namespace tavrix::engine::testing {
namespace {

// Table t: id is the primary key, name is required and at most 5 characters, and it starts with
// the row (1, 'a'); the constraint tests below lean on each of these.
class TransactionTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        db->Execute("CREATE TABLE t (id LONG CONSTRAINT pk PRIMARY KEY, name TEXT(5) NOT NULL)");
        db->Execute("INSERT INTO t VALUES (1, 'a')");
    }
    // The tests use this count to tell what has reached the file from what only the workspace
    // sees.
    size_t rowsOfTInFile() { return rowsInFile("SELECT id FROM t").size(); }
};

TEST_F(TransactionTest, CommitKeepsAndRollbackUndoes) {
    workspace().BeginTrans();
    db->Execute("INSERT INTO t VALUES (2, 'b')");
    EXPECT_EQ(rows(*db, "SELECT id FROM t").size(), 2u);
    // reopen gives a second Database object in the same workspace, and it sees the row not yet
    // committed.
    EXPECT_EQ(rows(*reopen(), "SELECT id FROM t").size(), 2u);  // the same workspace sees it
    workspace().Rollback();
    EXPECT_EQ(rowsOfTInFile(), 1u);

    workspace().BeginTrans();
    db->Execute("INSERT INTO t VALUES (3, 'c')");
    db->Execute("UPDATE t SET name = 'z'");
    // 2 is the UPDATE's count alone, rows 1 and 3 with no WHERE; the INSERT's count is replaced,
    // not added to.
    EXPECT_EQ(db->RecordsAffected(), 2);
    workspace().CommitTrans();
    EXPECT_EQ(rowsOfTInFile(), 2u);
    EXPECT_FALSE(workspace().inTransaction());
}

// The inner Rollback undoes only row 3; the outer commit keeps row 2, so the file has rows 1 and
// 2.
TEST_F(TransactionTest, NestedTransactionsUndoOnlyTheirOwnLevel) {
    workspace().BeginTrans();
    db->Execute("INSERT INTO t VALUES (2, 'b')");
    workspace().BeginTrans();
    db->Execute("INSERT INTO t VALUES (3, 'c')");
    workspace().Rollback();
    workspace().CommitTrans();
    EXPECT_EQ(rowsOfTInFile(), 2u);
}

TEST_F(TransactionTest, ATransactionSpansEveryDatabaseOfTheWorkspace) {
    TempFolder otherFolder;
    // Another file, opened in the same workspace, so the transaction begun below covers it as
    // well.
    auto second = workspace().CreateDatabase(otherFolder.file("second.mdb"));
    second->Execute("CREATE TABLE u (id LONG)");
    workspace().BeginTrans();
    db->Execute("INSERT INTO t VALUES (2, 'b')");
    second->Execute("INSERT INTO u VALUES (1)");
    auto third = reopen();  // opened inside the transaction: it joins it
    third->Execute("DELETE FROM t WHERE id = 1");
    // Row 2 is not yet in the file and row 1 is not yet deleted, so the file still has one row.
    EXPECT_EQ(rowsOfTInFile(), 1u);  // nothing reaches the file before the commit
    workspace().Rollback();
    // Still one row: the rollback undid the delete made by the joined database as well as the
    // insert.
    EXPECT_EQ(rowsOfTInFile(), 1u);
    EXPECT_TRUE(rows(*second, "SELECT id FROM u").empty());
}

// Deleting from t cascades into c; the rollback must bring back the child row as well as the
// parent.
TEST_F(TransactionTest, RollbackUndoesACascadeThatOutlivesTheConnection) {
    db->Execute(
        "CREATE TABLE c (id LONG, tid LONG CONSTRAINT toT REFERENCES t (id) ON UPDATE CASCADE "
        "ON DELETE CASCADE)");
    db->Execute("INSERT INTO c VALUES (10, 1)");
    workspace().BeginTrans();
    db->Execute("DELETE FROM t");
    EXPECT_TRUE(rows(*db, "SELECT id FROM c").empty());
    workspace().Rollback();
    using Rows = std::vector<std::vector<std::string>>;
    EXPECT_EQ(rowsInFile("SELECT id, tid FROM c"), (Rows{{"10", "1"}}));
    // The cascade is kept in the file: a database opened anew runs it.
    db.reset();
    DBEngine other;
    other.Workspaces(0).OpenDatabase(path())->Execute("UPDATE t SET id = 2");
    EXPECT_EQ(rowsInFile("SELECT id, tid FROM c"), (Rows{{"10", "2"}}));
}

TEST_F(TransactionTest, CommitAndRollbackNeedBeginTrans) {
    // Without BeginTrans both calls fail with 3034, and the error's source is the workspace.
    EXPECT_EQ(expectEngineError(3034, [&] { workspace().CommitTrans(); }).source(),
              kSourceWorkspace);
    expectEngineError(3034, [&] { workspace().Rollback(); });
}

// src holds 5, which would insert, and 1, which duplicates t's key; the failed INSERT ... SELECT
// leaves neither, while row 2 from earlier in the transaction stays.
TEST_F(TransactionTest, AFailedStatementUndoesItsOwnChangesOnly) {
    db->Execute("CREATE TABLE src (id LONG, name TEXT(5))");
    db->Execute("INSERT INTO src VALUES (5, 'e')");
    db->Execute("INSERT INTO src VALUES (1, 'dup')");
    workspace().BeginTrans();
    db->Execute("INSERT INTO t VALUES (2, 'b')");
    EngineError e =
        expectEngineError(3022, [&] { db->Execute("INSERT INTO t SELECT id, name FROM src"); });
    EXPECT_EQ(e.source(), kSourceDatabase);
    EXPECT_EQ(rows(*db, "SELECT id FROM t ORDER BY id"),
              (std::vector<std::vector<std::string>>{{"1"}, {"2"}}));
    workspace().CommitTrans();
    EXPECT_EQ(rowsOfTInFile(), 2u);
}

// Duplicate key, missing required name and text over 5 characters each give their own Jet number,
// and none leaves a row.
TEST_F(TransactionTest, MapsConstraintFailuresToJetErrors) {
    expectEngineError(3022, [&] { db->Execute("INSERT INTO t VALUES (1, 'x')"); });
    expectEngineError(3162, [&] { db->Execute("INSERT INTO t (id) VALUES (9)"); });
    expectEngineError(3163, [&] { db->Execute("INSERT INTO t VALUES (9, 'too long')"); });
    EXPECT_EQ(rowsOfTInFile(), 1u);
}

// Execute runs only action queries; a SELECT is refused whether given directly or stored as a
// QueryDef, and in the second case the QueryDef is the error's source.
TEST_F(TransactionTest, ExecuteRefusesRecordReturningQueries) {
    expectEngineError(3065, [&] { db->Execute("SELECT * FROM t"); });
    db->CreateQueryDef("q", "SELECT * FROM t");
    EXPECT_EQ(expectEngineError(3065, [&] { db->QueryDefs().Item("q").Execute(); }).source(),
              kSourceQueryDef);
}

// RecordsAffected follows the last Execute: one insert gives 1, deleting rows 1 and 2 gives 2, and
// CREATE TABLE gives 0.
TEST_F(TransactionTest, CountsRecordsAffected) {
    db->Execute("INSERT INTO t VALUES (2, 'b')");
    EXPECT_EQ(db->RecordsAffected(), 1);
    db->Execute("DELETE FROM t");
    EXPECT_EQ(db->RecordsAffected(), 2);
    db->Execute("CREATE TABLE other (id LONG)");
    EXPECT_EQ(db->RecordsAffected(), 0);
}

}  // namespace
}  // namespace tavrix::engine::testing

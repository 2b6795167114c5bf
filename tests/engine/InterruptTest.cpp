// Database::Interrupt: a statement stopped while it runs fails with 3059, a stopped change
// leaves nothing behind, and the database goes on working. The stop comes from the progress
// handler, so it lands after a fixed number of the engine's steps, however fast the machine.

#include "EngineTestSupport.h"

namespace tavrix::engine::testing {
namespace {

class InterruptTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        db->Execute("CREATE TABLE n (v LONG, label TEXT(10))");
        db->Execute("INSERT INTO n VALUES (1, 'one')");
        for (int i = 0; i < 12; ++i)
            db->Execute("INSERT INTO n (v, label) SELECT v + 1, label FROM n");
    }
    // Interrupts from the handler's first call on: what runs long enough to call it stops.
    void stopOnFirstProgress() {
        db->SetProgressHandler([this] {
            ++progressCalls;
            db->Interrupt();
        });
    }
    std::vector<std::vector<std::string>> labels() {
        return rowsInFile("SELECT DISTINCT label FROM n");
    }

    int progressCalls = 0;
};

TEST_F(InterruptTest, StoppedSelectFailsWith3059AndTheNextStatementRuns) {
    stopOnFirstProgress();
    expectEngineError(kErrStopped,
                      [&] { rows(*db, "SELECT Count(*) FROM n AS a, n AS b, n AS c"); });
    EXPECT_GE(progressCalls, 1);
    db->SetProgressHandler({});
    EXPECT_EQ(rows(*db, "SELECT Count(*) FROM n"),
              (std::vector<std::vector<std::string>>{{"4096"}}));
}

// A stop from the progress handler ends only the statement it was called from: a recordset
// held open reads on, and the next statement runs.
TEST_F(InterruptTest, StopFromTheHandlerLeavesAnOpenRecordsetReading) {
    auto open = db->OpenRecordset("SELECT v FROM n ORDER BY v, label");
    stopOnFirstProgress();
    expectEngineError(kErrStopped,
                      [&] { rows(*db, "SELECT Count(*) FROM n AS a, n AS b, n AS c"); });
    db->SetProgressHandler({});
    EXPECT_NO_THROW(open->MoveNext());
    EXPECT_EQ(rows(*db, "SELECT Count(*) FROM n").front().front(), "4096");
}

TEST_F(InterruptTest, StoppedChangeOutsideATransactionChangesNothing) {
    stopOnFirstProgress();
    expectEngineError(kErrStopped, [&] { db->Execute("UPDATE n SET label = 'changed'"); });
    db->SetProgressHandler({});
    EXPECT_EQ(labels(), (std::vector<std::vector<std::string>>{{"one"}}));
    db->Execute("UPDATE n SET label = 'after' WHERE v = 1");
    EXPECT_EQ(db->RecordsAffected(), 1);
}

// A stopped change undoes the whole pending transaction, as SQLite does; Rollback still ends
// it cleanly and the workspace can begin the next one.
TEST_F(InterruptTest, StoppedChangeInsideATransactionUndoesItAndRollbackEndsIt) {
    workspace().BeginTrans();
    db->Execute("INSERT INTO n VALUES (0, 'earlier')");
    stopOnFirstProgress();
    expectEngineError(kErrStopped, [&] { db->Execute("UPDATE n SET label = 'changed'"); });
    db->SetProgressHandler({});
    EXPECT_NO_THROW(workspace().Rollback());
    EXPECT_FALSE(workspace().inTransaction());
    EXPECT_EQ(labels(), (std::vector<std::vector<std::string>>{{"one"}}));

    workspace().BeginTrans();
    db->Execute("UPDATE n SET label = 'kept' WHERE v = 1");
    workspace().CommitTrans();
    EXPECT_EQ(rowsInFile("SELECT Count(*) FROM n WHERE label = 'kept'"),
              (std::vector<std::vector<std::string>>{{"1"}}));
}

TEST_F(InterruptTest, InterruptWithNothingRunningStopsNothingLater) {
    db->Interrupt();
    EXPECT_EQ(rows(*db, "SELECT Count(*) FROM n").front().front(), "4096");
}

}  // namespace
}  // namespace tavrix::engine::testing

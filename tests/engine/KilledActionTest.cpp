// A process killed (SIGKILL) at any moment of a committed action: the file stays sound and
// holds all of each action or none of it. The actions run in a child process of the test,
// killed after a random wait (from a fixed seed, so a failure can be replayed).

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <thread>

#include "EngineTestSupport.h"

namespace tavrix::engine::testing {
namespace {

constexpr int kRows = 3000;

// Runs `work` in a child process until it is killed after `wait`.
void killedDuring(const std::function<void()>& work, std::chrono::microseconds wait) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        try {
            work();
        } catch (...) {
        }
        ::_exit(0);
    }
    std::this_thread::sleep_for(wait);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
}

class KilledAction : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        db->Execute("CREATE TABLE Stock (id COUNTER PRIMARY KEY, batch LONG, code TEXT(40))");
        db->Execute("CREATE TABLE Shipped (id LONG PRIMARY KEY, batch LONG, code TEXT(40))");
        workspace().BeginTrans();
        for (int i = 0; i < kRows; ++i)
            db->Execute("INSERT INTO Stock (batch, code) VALUES (0, 'part " + std::to_string(i) +
                        "')");
        workspace().CommitTrans();
        db.reset();
    }
    std::string single(const std::string& sql) { return rowsInFile(sql).at(0).at(0); }
};

TEST_F(KilledAction, LeavesEachActionWholeOrNotBegun) {
    std::mt19937 random(1214);
    std::uniform_int_distribution<int> waitMicroseconds(1000, 400000);
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        killedDuring(
            [&] {
                DBEngine engine;
                Workspace& workspace = engine.Workspaces(0);
                auto database = workspace.OpenDatabase(path());
                for (int batch = 1;; ++batch) {
                    // One statement: a batch number on every row.
                    database->Execute("UPDATE Stock SET batch = " + std::to_string(batch));
                    // One transaction: rows moved from one table to the other.
                    workspace.BeginTrans();
                    database->Execute(
                        "INSERT INTO Shipped SELECT TOP 20 id, batch, code FROM Stock ORDER BY "
                        "id");
                    database->Execute("DELETE FROM Stock WHERE id IN (SELECT id FROM Shipped)");
                    workspace.CommitTrans();
                }
            },
            std::chrono::microseconds(waitMicroseconds(random)));

        EXPECT_LE(std::stoi(single("SELECT COUNT(*) FROM (SELECT DISTINCT batch FROM Stock)")), 1);
        EXPECT_EQ(single("SELECT (SELECT COUNT(*) FROM Stock) + (SELECT COUNT(*) FROM Shipped)"),
                  std::to_string(kRows));
        EXPECT_EQ(single("SELECT COUNT(*) MOD 20 FROM Shipped"), "0");
        sqlite3* raw = nullptr;
        sqlite3_open(path().c_str(), &raw);
        sqlite3_stmt* check = nullptr;
        sqlite3_prepare_v2(raw, "PRAGMA integrity_check", -1, &check, nullptr);
        ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
        sqlite3_finalize(check);
        sqlite3_close(raw);
    }
}

}  // namespace
}  // namespace tavrix::engine::testing

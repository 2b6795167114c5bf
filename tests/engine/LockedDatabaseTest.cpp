// A database another process holds locked, and one whose file may not be written: every
// operation ends in the engine's error (3045 opening a locked file, 3218 using one, 3027 a
// change to a read-only one) within the lock wait, and the database is usable afterwards.

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "EngineTestSupport.h"
#include "engine/files/DatabaseFile.h"

namespace tavrix::engine::testing {
namespace {

using namespace std::chrono_literals;

// A second connection to the file, as another program would hold it, with a lock taken by
// `begin` until it is dropped.
class ForeignLock {
  public:
    ForeignLock(const std::string& path, const char* begin) {
        sqlite3_open(path.c_str(), &db_);
        EXPECT_EQ(sqlite3_exec(db_, begin, nullptr, nullptr, nullptr), SQLITE_OK);
        // An exclusive lock is taken by the first write; a change the lock holder keeps
        // uncommitted.
        sqlite3_exec(db_, "PRAGMA user_version = user_version", nullptr, nullptr, nullptr);
    }
    ~ForeignLock() {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }
    ForeignLock(const ForeignLock&) = delete;
    ForeignLock& operator=(const ForeignLock&) = delete;

  private:
    sqlite3* db_ = nullptr;
};

class LockedDatabase : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        db->Execute("CREATE TABLE Parts (id COUNTER PRIMARY KEY, code TEXT(20))");
        db->Execute("INSERT INTO Parts (code) VALUES ('a')");
        db->CreateQueryDef("all parts", "SELECT * FROM Parts");
        previousWait_ = lockWait();
        setLockWait(100ms);
        db.reset();  // opened again with the short wait
        db = workspace().OpenDatabase(path());
    }
    void TearDown() override { setLockWait(previousWait_); }

    // What the windows do to a database: read, run an action, add, change and delete a
    // QueryDef. Each gives its error number, 0 when it went through.
    std::vector<int> everyOperation(Database& database) {
        std::vector<std::function<void()>> operations = {
            [&] { EngineTest::readAll(*database.OpenRecordset("SELECT * FROM Parts")); },
            [&] { database.Execute("UPDATE Parts SET code = 'b'"); },
            [&] { database.CreateQueryDef("new query", "SELECT code FROM Parts"); },
            [&] { database.QueryDefs().Item("all parts").SetSQL("SELECT id FROM Parts"); },
            [&] { database.QueryDefs().Delete("all parts"); },
        };
        std::vector<int> numbers;
        for (const auto& operation : operations) {
            try {
                operation();
                numbers.push_back(0);
            } catch (const EngineError& error) {
                numbers.push_back(error.number());
            }
        }
        return numbers;
    }

    std::chrono::milliseconds previousWait_{};
};

TEST_F(LockedDatabase, AnExclusiveLockRefusesOpeningAndEveryOperation) {
    db.reset();
    {
        DBEngine other;
        auto opened = other.Workspaces(0).OpenDatabase(path());
        ForeignLock lock(path(), "BEGIN EXCLUSIVE");
        expectEngineError(3045, [&] { DBEngine().Workspaces(0).OpenDatabase(path()); });
        EXPECT_EQ(everyOperation(*opened), (std::vector<int>{3218, 3218, 3218, 3218, 3218}));
    }
    db = workspace().OpenDatabase(path());  // the lock gone, all is as before
    EXPECT_EQ(rows(*db, "SELECT code FROM Parts"), (std::vector<std::vector<std::string>>{{"a"}}));
    EXPECT_EQ(everyOperation(*db), (std::vector<int>{0, 0, 0, 0, 0}));
}

// A writer's reserved lock leaves reading alone and refuses changes.
TEST_F(LockedDatabase, AWritersLockLetsReadingThroughAndRefusesChanges) {
    ForeignLock lock(path(), "BEGIN IMMEDIATE");
    EXPECT_EQ(everyOperation(*db), (std::vector<int>{0, 3218, 3218, 3218, 3218}));
}

TEST_F(LockedDatabase, AFileThatMayNotBeWrittenOpensForReadingAlone) {
    if (::geteuid() == 0) GTEST_SKIP() << "root may write to a file without write permission";
    db.reset();
    ASSERT_EQ(::chmod(path().c_str(), 0444), 0);
    auto readOnly = workspace().OpenDatabase(path());
    EXPECT_FALSE(readOnly->Updatable());
    EXPECT_EQ(everyOperation(*readOnly), (std::vector<int>{0, 3027, 3027, 3027, 3027}));
    ::chmod(path().c_str(), 0644);
}

}  // namespace
}  // namespace tavrix::engine::testing

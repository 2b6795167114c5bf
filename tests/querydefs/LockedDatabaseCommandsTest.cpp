// RUN, ADD, CHG and DEL on a database another program holds locked: each reports the
// engine's lock error in its error box within the lock wait, changes nothing, and the window
// works as before once the lock is gone.

#include <sqlite3.h>

#include <QPushButton>

#include "engine/files/DatabaseFile.h"
#include "querydefs/QueryDefFixture.h"

namespace tavrix::testing {
namespace {

using namespace std::chrono_literals;
using ui::MsgAnswer;

class LockedDatabaseCommandsTest : public QueryDefFixture {
  protected:
    void SetUp() override {
        QueryDefFixture::SetUp();
        previousWait_ = engine::lockWait();
        engine::setLockWait(100ms);
    }
    void TearDown() override {
        releaseLock();
        engine::setLockWait(previousWait_);
        QueryDefFixture::TearDown();
    }
    // Another program's exclusive lock on the database, held until released.
    void takeLock() {
        sqlite3_open(dbPath.toUtf8().constData(), &foreign_);
        ASSERT_EQ(sqlite3_exec(foreign_, "BEGIN EXCLUSIVE; PRAGMA user_version = user_version",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }
    void releaseLock() {
        if (!foreign_) return;
        sqlite3_exec(foreign_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(foreign_);
        foreign_ = nullptr;
    }
    QString lastText() const { return lastMessageBox().text; }

    sqlite3* foreign_ = nullptr;
    std::chrono::milliseconds previousWait_{};
};

bool namesALock(const QString& text) {
    return text.contains(QStringLiteral("3045")) || text.contains(QStringLiteral("3218"));
}

TEST_F(LockedDatabaseCommandsTest, EachCommandReportsTheLockAndChangesNothing) {
    const QStringList before = namesInFile();
    clickRow(2);
    takeLock();

    platform.expectMessageBox(MsgAnswer::Ok);
    run(QStringLiteral("SELECT name FROM items"));
    EXPECT_TRUE(namesALock(lastText())) << "RUN: " << lastText().toStdString();

    platform.expectMessageBox(MsgAnswer::Ok);
    form.txtSQL->setText(QStringLiteral("SELECT name FROM items"));
    form.cmdAdd->click();
    EXPECT_TRUE(namesALock(lastText())) << "ADD: " << lastText().toStdString();

    platform.expectMessageBox(MsgAnswer::Yes);  // save the changes
    platform.expectMessageBox(MsgAnswer::Ok);
    form.txtSQL->setText(QStringLiteral("SELECT price FROM items"));
    form.cmdChg->click();
    EXPECT_TRUE(namesALock(lastText())) << "CHG: " << lastText().toStdString();

    platform.expectMessageBox(MsgAnswer::Yes);
    platform.expectMessageBox(MsgAnswer::Ok);
    form.cmdDel->click();
    EXPECT_TRUE(namesALock(lastText())) << "DEL: " << lastText().toStdString();

    releaseLock();
    EXPECT_EQ(namesInFile(), before);
    EXPECT_EQ(state().CurrentDb, nullptr);
    form.txtSQL->setText(state().LoadedSql);
    clickRow(1);
    EXPECT_EQ(form.txtSQL->Text(), sqlInFile(QStringLiteral("A cheap")));
}

}  // namespace
}  // namespace tavrix::testing

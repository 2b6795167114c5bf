// Where the program keeps its files: the choice of the settings and shipped folders from the
// program folder and the environment, and the user's data folder made on first start. No test
// reads the real environment: home and $XDG_DATA_HOME are temporary folders of the test's own.

#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>

#include "app/Program.h"
#include "app/UserDataFolder.h"
#include "app/frmSplash.h"
#include "shared/DataFolders.h"
#include "store/SettingsDatabase.h"
#include "support/ProgramDirTest.h"
#include "support/ScriptedPlatform.h"
#include "ui/UiError.h"

namespace tavrix::testing {
namespace {

using shared::DataEnvironment;
using shared::DataFolders;

class DataFoldersTest : public ProgramDirTest {
  protected:
    QString home() const { return QDir(user_.path()).filePath(QStringLiteral("home")); }
    QString xdg() const { return QDir(user_.path()).filePath(QStringLiteral("xdg")); }
    QString userFolder() const { return xdg() + QStringLiteral("/tavrix"); }
    DataEnvironment environment(bool writable) const {
        return {xdg(), home(), [writable](const QString&) { return writable; }};
    }
    // The program folder of a build tree the user may not write to: the shipped files beside
    // the program.
    DataFolders readOnlyBuildTree() const {
        installBuiltFile(shared::kSettingsDatabaseName);
        installBuiltFile(shared::kDemoDatabaseName);
        return shared::ChooseDataFolders(programDir(), environment(false));
    }
    std::string lastDbIn(const QString& folder) {
        store::SettingsDatabase settings(dbEngine.Workspaces(0),
                                         store::SettingsDatabasePath(folder.toStdString()));
        return settings.SelectLastDb();
    }

    engine::DBEngine dbEngine;

  private:
    QTemporaryDir user_;
};

TEST_F(DataFoldersTest, ChoosesByLayoutAndWritability) {
    const QString prefix = programDir() + QStringLiteral("/prefix");
    ASSERT_TRUE(QDir().mkpath(prefix + QStringLiteral("/bin")));
    ASSERT_TRUE(QDir().mkpath(prefix + QStringLiteral("/share/tavrix")));
    const QString installedShare = prefix + QStringLiteral("/share/tavrix");
    struct Case {
        const char* what;
        QString programDir;
        DataEnvironment environment;
        DataFolders expected;
    } cases[] = {
        {"a build tree it may write to", programDir(), environment(true),
         DataFolders::Beside(programDir())},
        {"a read-only build tree", programDir(), environment(false), {userFolder(), programDir()}},
        {"installed, even in a prefix it may write to",
         prefix + QStringLiteral("/bin"),
         environment(true),
         {userFolder(), installedShare}},
        {"no $XDG_DATA_HOME",
         prefix + QStringLiteral("/bin"),
         {QString(), home(), [](const QString&) { return false; }},
         {home() + QStringLiteral("/.local/share/tavrix"), installedShare}},
        {"a relative $XDG_DATA_HOME, which the rule ignores",
         programDir(),
         {QStringLiteral("relative/data"), home(), [](const QString&) { return false; }},
         {home() + QStringLiteral("/.local/share/tavrix"), programDir()}},
    };
    for (const Case& c : cases) {
        const DataFolders chosen = shared::ChooseDataFolders(c.programDir, c.environment);
        EXPECT_EQ(chosen.Settings, c.expected.Settings) << c.what;
        EXPECT_EQ(chosen.Shipped, c.expected.Shipped) << c.what;
    }
}

TEST_F(DataFoldersTest, TheProcessCheckSeesAReadOnlyFolder) {
    // access(W_OK) grants root every folder, so as root the check cannot be shown failing.
    if (::geteuid() == 0) GTEST_SKIP() << "running as root: a read-only folder stays writable";
    const auto writable = DataEnvironment::OfProcess().Writable;
    EXPECT_TRUE(writable(programDir()));
    ASSERT_TRUE(QFile::setPermissions(programDir(), QFile::ReadOwner | QFile::ExeOwner));
    EXPECT_FALSE(writable(programDir()));
    QFile::setPermissions(programDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(DataFoldersTest, FirstStartCopiesTheSettingsAndADemoTheUserMayChange) {
    const DataFolders folders = readOnlyBuildTree();
    app::ProvideUserData(folders, dbEngine.Workspaces(0));

    const QString demo = userFolder() + QStringLiteral("/demo.mdb");
    EXPECT_TRUE(QFileInfo(userFolder() + QStringLiteral("/tavrix.mdb")).isWritable());
    EXPECT_TRUE(QFileInfo(demo).isWritable());
    EXPECT_FALSE(QFileInfo::exists(userFolder() + QStringLiteral("/tavrix.mdb.partial")));
    EXPECT_EQ(lastDbIn(userFolder()), demo.toStdString());
    // The shipped settings database is not written.
    EXPECT_NE(lastDbIn(programDir()), demo.toStdString());
}

TEST_F(DataFoldersTest, ALaterStartKeepsTheUsersSettingsAndDemo) {
    const DataFolders folders = readOnlyBuildTree();
    app::ProvideUserData(folders, dbEngine.Workspaces(0));
    const QString demo = userFolder() + QStringLiteral("/demo.mdb");
    dbEngine.Workspaces(0).OpenDatabase(demo.toStdString())->Execute("CREATE TABLE Mine (n LONG)");
    {
        store::SettingsDatabase settings(
            dbEngine.Workspaces(0), store::SettingsDatabasePath(folders.Settings.toStdString()));
        settings.UpdateLastDb("/data/orders.mdb");
    }
    app::ProvideUserData(folders, dbEngine.Workspaces(0));

    EXPECT_EQ(lastDbIn(userFolder()), "/data/orders.mdb");
    EXPECT_NO_THROW(
        dbEngine.Workspaces(0).OpenDatabase(demo.toStdString())->TableDefs().Item("Mine"));
}

TEST_F(DataFoldersTest, AStartOnTheUsersFolderOffersTheUsersDemo) {
    ScriptedPlatform platform;
    app::Program program{readOnlyBuildTree(), dbEngine, platform, [] {}};
    platform.expectOpenFile(std::nullopt);
    program.Start();
    program.Splash().cmdEnter->click();
    QApplication::processEvents();

    EXPECT_EQ(program.State().LastDB, userFolder() + QStringLiteral("/demo.mdb"));
    EXPECT_EQ(program.State().HelpFile, programDir() + QStringLiteral("/tavrix.hlp"));
    EXPECT_FALSE(program.Ended());
}

TEST_F(DataFoldersTest, AUserFolderThatCannotBeMadeIsReportedAndEndsTheProgram) {
    installBuiltFile(shared::kSettingsDatabaseName);
    // A file where the folder would go: no one can make a folder inside it.
    const QString blocked = programFile(QStringLiteral("not a folder"));
    QFile(blocked).open(QIODevice::WriteOnly);
    ScriptedPlatform platform;
    int ends = 0;
    app::Program program{
        {blocked + QStringLiteral("/tavrix"), programDir()}, dbEngine, platform, [&] { ++ends; }};
    platform.expectMessageBox(ui::MsgAnswer::Ok);
    program.Start();

    ASSERT_EQ(platform.calls().size(), 1u);
    const QString report = std::get<ui::MessageBoxRequest>(platform.calls()[0].request).text;
    EXPECT_TRUE(report.contains(QStringLiteral("Error 75: Path/File access error")))
        << report.toStdString();
    EXPECT_TRUE(report.contains(blocked)) << report.toStdString();
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(program.Splash().isVisible());
}

}  // namespace
}  // namespace tavrix::testing

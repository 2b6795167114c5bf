#pragma once
// A run of the program in a program directory of its own, holding a copy of the settings
// database the build made (last_db Null), on a scripted Platform. The run's end is counted
// instead of quitting an event loop.

#include <QFile>

#include "app/Program.h"
#include "app/frmMain.h"
#include "app/frmSplash.h"
#include "engine/api/Engine.h"
#include "store/SettingsDatabase.h"
#include "support/ProgramDirTest.h"
#include "support/ScriptedPlatform.h"
#include "support/TestFiles.h"

namespace tavrix::testing {

class FrameFixture : public ProgramDirTest {
  protected:
    void SetUp() override {
        const QString settings = programFile(QStringLiteral("tavrix.mdb"));
        const std::string built = existingTestFile(TAVRIX_TEST_SETTINGS_DB);
        ASSERT_TRUE(QFile::copy(QString::fromStdString(built), settings)) << built;
        QFile(settings).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }

    std::string settingsPath() const {
        return programFile(QStringLiteral("tavrix.mdb")).toStdString();
    }
    // One use of the settings database, as the program makes it.
    template <class Use>
    auto withSettings(Use use) {
        store::SettingsDatabase settings(dbEngine.Workspaces(0), settingsPath());
        return use(settings);
    }
    std::string storedLastDb() {
        return withSettings([](store::SettingsDatabase& s) { return s.SelectLastDb(); });
    }
    void storeLastDb(const std::string& path) {
        withSettings([&](store::SettingsDatabase& s) { s.UpdateLastDb(path); });
    }

    // Clicks Enter on the splash and lets the main window activate.
    void enter();
    app::frmMain& main() { return *program.Main(); }
    // The requests of every open-file dialog shown so far.
    std::vector<ui::OpenFileRequest> openFileRequests() const;
    // The texts of every message box shown so far.
    QStringList messageTexts() const;

    engine::DBEngine dbEngine;
    ScriptedPlatform platform;
    int ends = 0;
    app::Program program{shared::DataFolders::Beside(programDir()), dbEngine, platform,
                         [this] { ++ends; }};
};

}  // namespace tavrix::testing

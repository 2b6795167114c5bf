// An import killed (SIGKILL) at any moment leaves no target file: only its temporary file
// next to it, named "<target>.import-<pid>-<n>.tmp" (with its journal), which neither a
// later import nor opening the target touches.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <thread>

#include "EngineTestSupport.h"
#include "JetTestFiles.h"
#include "engine/import/JetImport.h"

namespace tavrix::engine::jet::test {
namespace {

namespace fs = std::filesystem;
using engine::testing::TempFolder;

TEST(KilledImport, LeavesNoTargetAndALaterImportGoesThrough) {
    TempFolder folder;
    const std::string target = folder.file("imported.mdb");
    std::mt19937 random(1214);
    std::uniform_int_distribution<int> waitMicroseconds(0, 300000);
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            try {
                importJetDatabase(jetFile("testV2000.mdb"), target);
            } catch (...) {
            }
            ::_exit(0);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(waitMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Killed after the hand-over, or finished first: the whole database, under its name.
        if (fs::exists(target)) {
            DBEngine engine;
            EXPECT_NO_THROW(engine.Workspaces(0).OpenDatabase(target)->TableDefs().Item("Table1"));
            fs::remove(target);
        } else {
            EXPECT_FALSE(WIFEXITED(status));
        }
        for (const auto& entry : fs::directory_iterator(folder.file("")))
            EXPECT_NE(entry.path().filename().string().find(".import-"), std::string::npos)
                << entry.path();
    }
    const ImportReport report = importJetDatabase(jetFile("testV2000.mdb"), target);
    EXPECT_FALSE(report.tables.empty());
    DBEngine engine;
    EXPECT_NO_THROW(engine.Workspaces(0).OpenDatabase(target)->TableDefs().Item("Table1"));
}

}  // namespace
}  // namespace tavrix::engine::jet::test

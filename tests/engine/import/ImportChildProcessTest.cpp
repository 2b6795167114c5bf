// The child process an import reads in: whatever its build does (loops, crashes, takes
// memory without end, prints), the parent gets a report or an engine error, in bounded time.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <thread>

#include "EngineTestSupport.h"
#include "engine/import/ImportChildProcess.h"
#include "engine/jetfile/JetReadProgress.h"

namespace tavrix::engine::jet::test {
namespace {

using engine::testing::expectEngineError;
using namespace std::chrono_literals;

ImportLimits shortLimits() {
    ImportLimits limits;
    limits.silence = 500ms;
    limits.memoryBytes = 256u << 20;
    limits.processorSeconds = 2;  // and twice that on the clock
    return limits;
}

ImportReport reportNaming(const std::string& table) {
    ImportReport report;
    report.tables.push_back({table, 3, 1});
    report.notes.push_back({table, "a note"});
    return report;
}

TEST(ImportChildProcess, HandsBackTheReportOrTheErrorOfTheBuild) {
    const ImportReport report =
        buildInChildProcess([] { return reportNaming("Parts"); }, "a.mdb", shortLimits());
    ASSERT_EQ(report.tables.size(), 1u);
    EXPECT_EQ(report.tables[0].name, "Parts");
    EXPECT_EQ(report.tables[0].rows, 3);
    ASSERT_EQ(report.notes.size(), 1u);
    EXPECT_EQ(report.notes[0].reason, "a note");

    const EngineError error = expectEngineError(3031, [] {
        buildInChildProcess([]() -> ImportReport { throw EngineError(3031, "locked", "Src"); },
                            "a.mdb", shortLimits());
    });
    EXPECT_EQ(error.description(), "locked");
    EXPECT_EQ(error.source(), "Src");
}

// Each build misbehaves its own way; each ends as 3049 naming the file.
TEST(ImportChildProcess, AMisbehavingReaderIsDamage) {
    struct Case {
        const char* name;
        std::function<ImportReport()> build;
    };
    std::vector<Case> cases = {
        {"silent loop",
         [] {
             for (;;) std::this_thread::sleep_for(10ms);
             return ImportReport{};
         }},
        {"crash",
         [] {
             std::raise(SIGSEGV);
             return ImportReport{};
         }},
        {"waiting for ever once the file is read",
         [] {
             reportReadProgress(ReadStep::Finished);
             for (;;) std::this_thread::sleep_for(10ms);
             return ImportReport{};
         }},
        {"ending without a word", []() -> ImportReport { std::_Exit(0); }},
    };
    if (kChildMemoryIsLimited)
        cases.push_back({"memory without end", [] {
                             std::vector<std::vector<char>> hoard;
                             for (;;) hoard.emplace_back(1u << 20, 'x');
                             return ImportReport{};
                         }});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::testing::internal::CaptureStderr();
        const EngineError error = expectEngineError(
            3049, [&] { buildInChildProcess(c.build, "hostile.mdb", shortLimits()); });
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        EXPECT_NE(error.description().find("'hostile.mdb' is damaged"), std::string::npos)
            << error.description();
    }
}

// A reader that keeps moving on is never cut off, however long it takes; once it has read
// the file, building from what it read is not watched for silence at all.
TEST(ImportChildProcess, AReaderThatMovesOnIsGivenTheTimeItNeeds) {
    const ImportReport report = buildInChildProcess(
        [] {
            std::fputs("said on the way\n", stderr);
            for (int step = 0; step < 12; ++step) {
                std::this_thread::sleep_for(150ms);
                reportReadProgress(ReadStep::Moved);
            }
            reportReadProgress(ReadStep::Finished);
            std::this_thread::sleep_for(800ms);
            return reportNaming("Slow");
        },
        "slow.mdb", shortLimits());
    ASSERT_EQ(report.tables.size(), 1u);
    EXPECT_EQ(report.tables[0].name, "Slow");
    ASSERT_EQ(report.notes.size(), 2u);
    EXPECT_EQ(report.notes[1].object, "slow.mdb");
}

}  // namespace
}  // namespace tavrix::engine::jet::test

// Stopping a run: once a run has taken the platform's progress delay (none in these tests) the
// running window shows, and its Stop button ends the run. The queries are long enough that the
// engine calls the window many times before they could end; the script presses Stop as soon as
// the window shows, so nothing here depends on the machine's speed.

#include "run/RunFixture.h"
#include "run/frmResult.h"
#include "shared/PanelLabel.h"
#include "ui/Grid.h"

namespace tavrix::testing {
namespace {

class StopRunTest : public RunFixture {
  protected:
    void SetUp() override {
        RunFixture::SetUp();
        changeDatabase([](engine::Database& db) { AddNumberedTable(db, "numbers", 2000); });
        platform.setProgressDelay(std::chrono::milliseconds(0));
    }
    // Runs sql, pressing Stop in the running window as it shows.
    void runAndStop(const QString& sql) {
        platform.expectProgress(1);
        run(sql);
        ASSERT_FALSE(platform.progressTexts().isEmpty());
        EXPECT_TRUE(
            platform.progressTexts().front().startsWith(QStringLiteral("Running query ... (00:")));
        const auto& request = std::get<ui::ProgressRequest>(platform.calls().back().request);
        EXPECT_EQ(request.buttonText, "Stop");
        // Nothing is left open: the database, its recordset and its transaction are gone.
        EXPECT_EQ(state().CurrentDb, nullptr);
        EXPECT_EQ(state().CurrentRs, nullptr);
        EXPECT_FALSE(dbEngine.Workspaces(0).inTransaction());
        EXPECT_EQ(pointerStack(), arrowOnly);
    }
};

// A select stopped while it opens (a count over a large cross join) and one stopped while the
// results window reads its rows (the join itself, read row by row) end alike: no results window,
// only the message.
TEST_F(StopRunTest, StoppedSelectShowsNoResultsAndSaysSo) {
    for (const char* sql : {"SELECT Count(*) FROM numbers AS a, numbers AS b",
                            "SELECT a.id, b.label FROM numbers AS a, numbers AS b"}) {
        SCOPED_TRACE(sql);
        form.pnlMsg->setCaption(QString());
        runAndStop(QString::fromLatin1(sql));
        EXPECT_EQ(form.pnlMsg->Caption(), "Query stopped.");
        EXPECT_TRUE(messageTexts().isEmpty());
    }
}

TEST_F(StopRunTest, StoppedActionIsRolledBackAndSaysSo) {
    runAndStop(QStringLiteral("UPDATE numbers SET label = 'changed', qty = qty + 1"));
    EXPECT_EQ(form.pnlMsg->Caption(), "Query stopped. Its changes were rolled back.");
    EXPECT_EQ(rowsInFile(QStringLiteral("SELECT DISTINCT label, qty FROM numbers")),
              (std::vector<QStringList>{{"Row label", "42"}}));
    // No action results window asked for a commit.
    for (const RecordedCall& call : platform.calls()) EXPECT_NE(call.kind, CallKind::Modal);
}

// The stop is the user's, not a failure: the next run of the same database works as ever.
TEST_F(StopRunTest, ARunAfterAStopShowsItsResults) {
    runAndStop(QStringLiteral("SELECT Count(*) FROM numbers AS a, numbers AS b"));
    platform.setProgressDelay(ui::Platform::kNoProgressWindow);
    runSelect(QStringLiteral("SELECT Count(*) FROM numbers"),
              [](run::frmResult& window) { EXPECT_EQ(cell(*window.grdResult, 1, 1), "2000"); });
}

}  // namespace
}  // namespace tavrix::testing

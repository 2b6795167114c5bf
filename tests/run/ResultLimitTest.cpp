// The results window's row limit: 16,530 records fit; a 16,531st is left out with a notice,
// and the label counts the records the engine reached.

#include "run/RunFixture.h"
#include "run/frmResult.h"
#include "ui/Grid.h"

namespace tavrix::testing {
namespace {

class ResultLimitTest : public RunFixture {
  protected:
    // Runs a select of rows records; gives the count label and the grid's row count.
    std::pair<QString, int> runRows(int rows) {
        changeDatabase([&](engine::Database& db) { AddNumberedTable(db, "numbers", rows); });
        std::pair<QString, int> seen;
        platform.expectModal([&](QWidget& w) {
            auto& window = dynamic_cast<run::frmResult&>(w);
            seen = {window.lblCount->text(), window.grdResult->Rows()};
            EXPECT_EQ(cell(*window.grdResult, seen.second - 1, 0),
                      QString::number(seen.second - 1));
            window.cmdExit->click();
        });
        run(QStringLiteral("SELECT * FROM numbers ORDER BY id"));
        return seen;
    }
};

TEST_F(ResultLimitTest, ExactlyTheLimitFillsTheGridWithoutNotice) {
    const auto [label, rows] = runRows(run::kMaxResultRecords);
    EXPECT_EQ(rows, run::kMaxResultRecords + 1);
    EXPECT_TRUE(label.startsWith(QStringLiteral("Query execution produced 16530 rows. ")));
    EXPECT_TRUE(messageTexts().isEmpty());
}

TEST_F(ResultLimitTest, OneRecordMoreIsLeftOutWithTheNoticeAndCountedAsReached) {
    platform.expectMessageBox(ui::MsgAnswer::Ok);
    const auto [label, rows] = runRows(run::kMaxResultRecords + 1);
    EXPECT_EQ(rows, run::kMaxResultRecords + 1);
    EXPECT_EQ(messageTexts(), QStringList{"Result set truncated to fit grid control"});
    EXPECT_TRUE(label.startsWith(QStringLiteral("Query execution produced 16531 rows. ")));
}

}  // namespace
}  // namespace tavrix::testing

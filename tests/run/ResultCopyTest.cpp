// Copy and Save as CSV on the select results window: Ctrl+C and the right-click menu, the cells
// as the grid shows them with Null as an empty field, and the CSV file with every record of a
// new run of the query.

#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QTest>

#include "run/DelimitedText.h"
#include "run/RunFixture.h"
#include "run/frmParams.h"
#include "run/frmResult.h"
#include "shared/TextBox.h"
#include "ui/Grid.h"

namespace tavrix::testing {
namespace {

TEST(DelimitedRow, QuotesOnlyWhatNeedsIt) {
    const std::pair<run::FieldText, const char*> cases[] = {
        {QStringLiteral("plain"), "plain"},
        {std::nullopt, ""},
        {QString(), "\"\""},
        {QStringLiteral("a,b"), "\"a,b\""},
        {QStringLiteral("say \"hi\""), "\"say \"\"hi\"\"\""},
        {QStringLiteral("two\r\nlines"), "\"two\r\nlines\""},
        {QStringLiteral("line\nfeed"), "\"line\nfeed\""},
        {QStringLiteral("tab\there"), "tab\there"},
    };
    for (const auto& [field, csv] : cases) {
        EXPECT_EQ(run::DelimitedRow({field}, u','), QString::fromUtf8(csv)) << csv;
    }
    EXPECT_EQ(run::DelimitedRow({QStringLiteral("tab\there"), std::nullopt}, u'\t'),
              "\"tab\there\"\t");
}

class ResultCopyTest : public RunFixture {
  protected:
    void SetUp() override {
        RunFixture::SetUp();
        // A text that reads as the grid's Null must not be taken for one.
        changeDatabase([](engine::Database& db) {
            db.Execute("INSERT INTO items VALUES (4, 'Quince, \"sweet\"', 4, '{null}')");
        });
    }
    QString copied() const {
        return std::get<ClipboardRequest>(platform.calls().back().request).text;
    }
    static void rightClick(ui::Grid& grid) {
        const QPoint at = grid.cellRect(1, 1).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid.viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid.viewport(), &event);
    }
    QString file(const QString& name) const { return QDir(programDir()).filePath(name); }
    static QByteArray contents(const QString& path) {
        QFile in(path);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<no file>");
    }
    // The files in the program directory: a failed or cancelled save leaves none of its own.
    QStringList csvFolder() const {
        return QDir(programDir())
            .entryList(QDir::Files | QDir::Hidden, QDir::Name)
            .filter(QStringLiteral(".csv"));
    }

    const QString everything = QStringLiteral("SELECT * FROM items ORDER BY id");
};

TEST_F(ResultCopyTest, CtrlCWithNothingPickedCopiesTheWholeGridUnderItsHeadings) {
    runSelect(everything, [&](run::frmResult& window) {
        platform.expectClipboard();
        QTest::keyClick(window.grdResult, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(copied(),
                  "id\tname\tprice\tnote\n"
                  "1\tApple\t1.5\t\n"
                  "2\tPear\t2\t\"\"\n"
                  "3\tPlum\t3.25\tripe\n"
                  "4\t\"Quince, \"\"sweet\"\"\"\t4\t{null}\n");
    });
}

TEST_F(ResultCopyTest, CopyTakesThePickedCellsWithTheirHeadings) {
    runSelect(everything, [&](run::frmResult& window) {
        ui::Grid& grid = *window.grdResult;
        clickCell(grid, 1, 3);
        grid.setSelEndRow(2);
        grid.setSelEndCol(4);
        platform.expectClipboard();
        QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(copied(), "price\tnote\n1.5\t\n2\t\"\"\n");

        // The menu's Copy does the same; a click on one cell copies that cell.
        clickCell(grid, 3, 2);
        platform.expectPopupMenu(0);
        platform.expectClipboard();
        rightClick(grid);
        EXPECT_EQ(
            std::get<ui::PopupMenuRequest>(platform.calls().at(platform.calls().size() - 2).request)
                .entries,
            (QStringList{"Copy", "Save as CSV..."}));
        EXPECT_EQ(copied(), "name\nPlum\n");
    });
}

TEST_F(ResultCopyTest, SaveAsCsvWritesEveryRecordAsRfc4180InUtf8) {
    changeDatabase([](engine::Database& db) {
        db.Execute("INSERT INTO items VALUES (5, 'Äpfel\r\nund Birnen', Null, 'x')");
    });
    const QString target = file(QStringLiteral("items.csv"));
    runSelect(everything, [&](run::frmResult& window) {
        platform.expectPopupMenu(1);
        platform.expectSaveFile(target);
        rightClick(*window.grdResult);
    });
    EXPECT_EQ(contents(target), QStringLiteral("id,name,price,note\r\n"
                                               "1,Apple,1.5,\r\n"
                                               "2,Pear,2,\"\"\r\n"
                                               "3,Plum,3.25,ripe\r\n"
                                               "4,\"Quince, \"\"sweet\"\"\",4,{null}\r\n"
                                               "5,\"Äpfel\r\nund Birnen\",,x\r\n")
                                    .toUtf8());
    const auto& request = std::get<ui::SaveFileRequest>(platform.calls().at(2).request);
    EXPECT_EQ(request.defaultExtension, "csv");
    EXPECT_EQ(csvFolder(), QStringList{"items.csv"});
}

// The file holds every record, not only the 16,530 the grid takes, and the run's parameter
// value is used again without asking for it.
TEST_F(ResultCopyTest, SaveAsCsvRunsTheQueryAgainWithItsParametersPastTheGridLimit) {
    changeDatabase(
        [](engine::Database& db) { AddNumberedTable(db, "numbers", run::kMaxResultRecords + 2); });
    platform.expectModal([](QWidget& w) {
        auto& dialog = dynamic_cast<run::frmParams&>(w);
        clickCell(*dialog.grdParms, 1, 1);
        dialog.txtValue->clear();
        typeInto(*dialog.txtValue, QStringLiteral("2"));
        dialog.cmdRun->click();
    });
    platform.expectMessageBox(ui::MsgAnswer::Ok);  // the grid's row limit
    const QString target = file(QStringLiteral("numbers.csv"));
    runSelect(QStringLiteral("PARAMETERS pFrom Long; SELECT id FROM numbers WHERE id >= pFrom "
                             "ORDER BY id"),
              [&](run::frmResult& window) {
                  EXPECT_EQ(window.grdResult->Rows(), run::kMaxResultRecords + 1);
                  platform.expectPopupMenu(1);
                  platform.expectSaveFile(target);
                  rightClick(*window.grdResult);
              });
    const QList<QByteArray> lines = contents(target).split('\n');
    ASSERT_EQ(lines.size(), run::kMaxResultRecords + 3);  // heading, records, nothing after
    EXPECT_EQ(lines.front(), "id\r");
    EXPECT_EQ(lines.at(1), "2\r");
    EXPECT_EQ(lines.at(lines.size() - 2), QByteArray::number(run::kMaxResultRecords + 2) + '\r');
    EXPECT_TRUE(lines.back().isEmpty());
}

// Cancel is pressed as the progress window shows: on the first record written, or while the
// query sorts before its first record. A cancelled save leaves no file and stops nothing else:
// the next save of a result still being read works.
TEST_F(ResultCopyTest, CancelledSaveLeavesNoFileAndTheNextSaveWorks) {
    changeDatabase(
        [](engine::Database& db) { AddNumberedTable(db, "numbers", run::kMaxResultRecords + 2); });
    platform.expectMessageBox(ui::MsgAnswer::Ok);  // the grid's row limit
    const QString target = file(QStringLiteral("numbers.csv"));
    runSelect(QStringLiteral("SELECT id FROM numbers ORDER BY qty, id DESC"),
              [&](run::frmResult& window) {
                  platform.setProgressDelay(std::chrono::milliseconds(0));
                  platform.expectPopupMenu(1);
                  platform.expectSaveFile(target);
                  platform.expectProgress(1);
                  rightClick(*window.grdResult);
                  EXPECT_EQ(
                      std::get<ui::ProgressRequest>(platform.calls().back().request).buttonText,
                      "Cancel");
                  EXPECT_TRUE(csvFolder().isEmpty());

                  platform.setProgressDelay(ui::Platform::kNoProgressWindow);
                  platform.expectPopupMenu(1);
                  platform.expectSaveFile(target);
                  rightClick(*window.grdResult);
              });
    EXPECT_EQ(messageTexts().size(), 1);
    EXPECT_TRUE(contents(target).startsWith("id\r\n16532\r\n16531\r\n"));
    EXPECT_EQ(csvFolder(), QStringList{"numbers.csv"});
}

TEST_F(ResultCopyTest, UnwritableFolderIsReportedAndLeavesNoFile) {
    runSelect(everything, [&](run::frmResult& window) {
        platform.expectPopupMenu(1);
        platform.expectSaveFile(file(QStringLiteral("missing/items.csv")));
        platform.expectMessageBox(ui::MsgAnswer::Ok);
        rightClick(*window.grdResult);
    });
    ASSERT_EQ(messageTexts().size(), 1);
    EXPECT_TRUE(messageTexts().front().startsWith(
        QStringLiteral("The rows could not be saved as CSV; no file was written.\n\nError 75")))
        << messageTexts().front().toStdString();
    EXPECT_TRUE(csvFolder().isEmpty());
}

}  // namespace
}  // namespace tavrix::testing

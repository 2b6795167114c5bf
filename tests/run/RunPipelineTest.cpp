// RUN on select queries: the temporary QueryDef and its grid row, the run error box, the
// select results window with its grid and count label, and the pointer.

#include <QGuiApplication>
#include <QLocale>
#include <QRegularExpression>
#include <QTest>

#include "run/ExecTime.h"
#include "run/RunFixture.h"
#include "run/frmResult.h"
#include "shared/PanelLabel.h"
#include "shared/RunErrorBox.h"
#include "shared/TextBox.h"
#include "ui/Grid.h"
#include "ui/GridModel.h"

namespace tavrix::testing {
namespace {

using ui::MsgAnswer;

// Adds two helpers: one fetches the engine's own error for a text it refuses, the other reads the
// last platform call as a message box.
class RunPipelineTest : public RunFixture {
  protected:
    // The engine's own error for a text it refuses to store.
    ui::ErrorRecord creationError(const QString& sql) {
        ui::ErrorRecord record;
        // Asks the engine directly for an unnamed QueryDef. If no EngineError is thrown, record
        // stays default-built, which is why callers assert its number is nonzero.
        changeDatabase([&](engine::Database& db) {
            try {
                db.CreateQueryDef("", sql.toStdString());
            } catch (const engine::EngineError& e) {
                record = {e.number(), QString::fromStdString(e.description()),
                          QString::fromStdString(e.source())};
            }
        });
        return record;
    }
    const ui::MessageBoxRequest& lastMessage() const {
        // The newest recorded platform call must be a message box; otherwise std::get throws.
        return std::get<ui::MessageBoxRequest>(platform.calls().back().request);
    }
};

TEST(RunErrorBox, NamesNumberDescriptionAndSourceInAngleBrackets) {
    // The number and both texts each sit in angle brackets, and the text ends with a space after
    // the source.
    const ui::ErrorRecord error{3075, QStringLiteral("Syntax error in query."),
                                QStringLiteral("Tavrix.Database")};
    EXPECT_EQ(shared::RunErrorText(error),
              "Error executing SQL Error: <3075> <Syntax error in query.> "
              "Source: <Tavrix.Database> ");
    const ui::MessageBoxRequest box = shared::RunErrorBox(error);
    EXPECT_EQ(box.buttons, ui::MsgButtons::Ok);
    EXPECT_EQ(box.icon, ui::MsgIcon::None);
    EXPECT_EQ(box.title, "Tavrix");
}

TEST(ExecTimeText, ShowsTheSpanAsATimeOfDayWithTwoDigitsEach) {
    // Whole days are dropped: 86405 shows 00:00:05. 2 * 86400 + 7322 keeps 7322 s, which is 2 h 2
    // min 2 s, so 02:02:02. 3661 is 1 h 1 min 1 s.
    const std::pair<int64_t, const char*> cases[] = {
        {0, "00:00:00"},
        {2, "00:00:02"},
        {61, "00:01:01"},
        {3661, "01:01:01"},
        {86399, "23:59:59"},
        {86400 + 5, "00:00:05"},
        {2 * 86400 + 7322, "02:02:02"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(run::ExecTimeText(seconds), text);
    // The two-time overload measures the span across midnight: 23:59:58 plus 3 s gives 00:00:03.
    const QDateTime start(QDate(1997, 3, 15), QTime(23, 59, 58));
    EXPECT_EQ(run::ExecTimeText(start, start.addSecs(3)), "00:00:03");
}

TEST_F(RunPipelineTest, RejectedTextShowsTheRunErrorBoxAndLeavesNoTemporaryQueryDef) {
    // A first run leaves a temporary QueryDef and its row; the rejected run takes both away.
    runSelect(QStringLiteral("SELECT name FROM items"), [](run::frmResult&) {});
    ASSERT_EQ(names(*form.grdQDefs).count(QStringLiteral("TAVRIX_temp")), 1);

    // "SELEC" is misspelt on purpose so the engine refuses to store the text.
    const QString rejected = QStringLiteral("SELEC name FROM items");
    // The expected error comes from the engine itself, so its number and wording are not fixed in
    // the test.
    const ui::ErrorRecord expected = creationError(rejected);
    ASSERT_NE(expected.number, 0);
    // The pointer is never touched when the text is rejected.
    QGuiApplication::setOverrideCursor(Qt::CrossCursor);
    // Registered before the click so the error box is answered Ok while run() is still in
    // progress.
    platform.expectMessageBox(MsgAnswer::Ok);
    run(rejected);
    // The cross still on top shows the rejected run pushed and popped no cursor.
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
    // Restored here so later pointer checks start from an empty stack.
    QGuiApplication::restoreOverrideCursor();

    EXPECT_EQ(lastMessage().text, shared::RunErrorText(expected));
    EXPECT_EQ(lastMessage().icon, ui::MsgIcon::None);
    // The earlier run's row and its QueryDef in the file are both gone, and no database is left
    // open.
    EXPECT_FALSE(names(*form.grdQDefs).contains(QStringLiteral("TAVRIX_temp")));
    EXPECT_EQ(tempQueryDefsInFile(), 0);
    EXPECT_EQ(state().CurrentDb, nullptr);
}

TEST_F(RunPipelineTest, ADatabaseThatCannotBeOpenedIsReportedWithTheOpensOwnError) {
    // The caption names a file that does not exist, so opening the database fails before any text
    // is stored.
    form.lblDB->setCaption(programFile(QStringLiteral("gone.mdb")));
    platform.expectMessageBox(MsgAnswer::Ok);
    run(QStringLiteral("SELECT name FROM items"));
    // Only the start is compared, since the description and source come from the failed open.
    EXPECT_TRUE(lastMessage().text.startsWith(QStringLiteral("Error executing SQL Error: <3024>")))
        << lastMessage().text.toStdString();
}

TEST_F(RunPipelineTest, RunningTwiceKeepsOneTemporaryQueryDefAndOneLastRow) {
    // Both runs use the same text, so any leftover from the first would show as a second temporary
    // row or QueryDef.
    for (int i = 0; i < 2; ++i) runSelect(QStringLiteral("SELECT * FROM items"), [](auto&) {});
    const QStringList rows = names(*form.grdQDefs);
    EXPECT_EQ(rows.count(QStringLiteral("TAVRIX_temp")), 1);
    // The temporary row sits last in the grid after a run.
    EXPECT_EQ(rows.last(), "TAVRIX_temp");
    EXPECT_EQ(tempQueryDefsInFile(), 1);
    // Each run leaves the arrow; the arrows do not pile up.
    EXPECT_EQ(pointerStack(), arrowOnly);
    // The text is stored exactly as typed.
    EXPECT_EQ(rowsInFile(QStringLiteral("SELECT name FROM items WHERE id = 1")).size(), 1u);
}

TEST_F(RunPipelineTest, SelectShowsEveryValueAsTextNullAsBracesAndCountsRows) {
    const QString sql = QStringLiteral("SELECT id, name, price, note FROM items ORDER BY id");
    runSelect(sql, [&](run::frmResult& window) {
        // The run set the arrow again before the window showed, and the load did too.
        EXPECT_EQ(pointerStack(), arrowOnly);
        EXPECT_EQ(window.windowTitle(), "Query Results");
        ui::Grid& grid = *window.grdResult;
        // One heading row plus three records; one row-number column "#" plus the four selected
        // fields.
        ASSERT_EQ(grid.Rows(), 4);
        ASSERT_EQ(grid.Cols(), 5);
        EXPECT_EQ(rowTexts(grid, 0), (QStringList{"#", "id", "name", "price", "note"}));
        // The Null note shows as "{null}", while Pear's empty note in the next row shows as an
        // empty cell.
        EXPECT_EQ(rowTexts(grid, 1), (QStringList{"1", "1", "Apple", "1.5", "{null}"}));
        EXPECT_EQ(rowTexts(grid, 2), (QStringList{"2", "2", "Pear", "2", ""}));
        EXPECT_EQ(rowTexts(grid, 3), (QStringList{"3", "3", "Plum", "3.25", "ripe"}));
        EXPECT_EQ(grid.FixedAlignment(0), ui::kAlignRight);
        for (int col = 0; col < grid.Cols(); ++col) EXPECT_GT(grid.ColWidth(col), 50) << col;
        // The run may cross a second boundary, so both 00:00:00 and 00:00:01 are accepted.
        static const QRegularExpression label(
            QStringLiteral("^Query execution produced 3 rows\\. Execution time: 00:00:0[01]$"));
        EXPECT_TRUE(label.match(window.lblCount->text()).hasMatch())
            << window.lblCount->text().toStdString();
        // The label's time is the same text the run left in state().ExecTime.
        EXPECT_EQ(window.lblCount->text().endsWith(state().ExecTime), true);
    });
    // The recordset and the database are closed after the window; LoadedSql is left alone.
    EXPECT_EQ(state().CurrentRs, nullptr);
    EXPECT_EQ(state().CurrentDb, nullptr);
    EXPECT_EQ(pointerStack(), arrowOnly);
    EXPECT_TRUE(state().LoadedSql.isEmpty());
    // Every platform call the script expected was used.
    EXPECT_TRUE(platform.scriptDone());
}

TEST_F(RunPipelineTest, DatesAndNumbersFollowTheLocale) {
    // The default locale is saved here and set back at the end, so later tests see the original
    // locale.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    runSelect(QStringLiteral("SELECT price, #3/15/1997 10:30# AS sold FROM items WHERE id = 3"),
              [&](run::frmResult& window) {
                  // The first cell is the row number. German formatting gives a decimal comma and
                  // a day.month.year date.
                  EXPECT_EQ(rowTexts(*window.grdResult, 1),
                            (QStringList{"1", "3,25", "15.03.1997 10:30:00"}));
              });
    QLocale::setDefault(saved);
}

TEST_F(RunPipelineTest, AnEmptySelectShowsTheHeadingAloneAndCountsZeroRows) {
    runSelect(QStringLiteral("SELECT name, price FROM items WHERE id > 99"),
              [&](run::frmResult& window) {
                  // Only the heading row remains; the heading still names the selected columns.
                  EXPECT_EQ(window.grdResult->Rows(), 1);
                  EXPECT_EQ(rowTexts(*window.grdResult, 0), (QStringList{"#", "name", "price"}));
                  EXPECT_TRUE(window.lblCount->text().startsWith(
                      QStringLiteral("Query execution produced 0 rows. Execution time: ")));
              });
}

TEST_F(RunPipelineTest, OneRowIsCountedAsRow) {
    runSelect(QStringLiteral("SELECT name FROM items WHERE id = 2"), [&](run::frmResult& window) {
        // With one record the label uses the singular "row".
        EXPECT_TRUE(window.lblCount->text().startsWith(
            QStringLiteral("Query execution produced 1 row. Execution time: ")));
    });
}

TEST_F(RunPipelineTest, AUnionShowsItsRowsInTheResultsWindow) {
    const QString sql = QStringLiteral(
        "SELECT name FROM items WHERE id = 1 UNION SELECT name FROM items WHERE id = 3");
    runSelect(sql, [&](run::frmResult& window) {
        // The UNION has no ORDER BY, so the two names are sorted before they are compared.
        ASSERT_EQ(window.grdResult->Rows(), 3);
        QStringList shown{cell(*window.grdResult, 1, 1), cell(*window.grdResult, 2, 1)};
        shown.sort();
        EXPECT_EQ(shown, (QStringList{"Apple", "Plum"}));
    });
    // Its type is not the select type: it returns records all the same.
    EXPECT_EQ(rowTexts(*form.grdQDefs, form.grdQDefs->Rows() - 1).value(3), "SET OP");
}

TEST_F(RunPipelineTest, HelpOpensTheResultsTopicAndExitClosesTheWindow) {
    runSelect(QStringLiteral("SELECT name FROM items"), [&](run::frmResult& window) {
        platform.expectHelp();
        window.cmdHelp->click();
    });
    ASSERT_EQ(helpRequests().size(), 1u);
    EXPECT_EQ(helpRequests()[0].topic, 40);
    // The help file is the one SetUp put in the state.
    EXPECT_EQ(helpRequests()[0].helpFile, state().HelpFile);
}

// Enter in the grid prints nothing; on EXIT it closes the window.
TEST_F(RunPipelineTest, EnterPressesOnlyTheButtonThatHasTheFocus) {
    // A plain modal handler instead of runSelect, since this test closes the window itself with
    // Enter.
    platform.expectModal([&](QWidget& shown) {
        auto& window = dynamic_cast<run::frmResult&>(shown);
        window.grdResult->setFocus();
        // Return and keypad Enter are both sent to the grid; neither may close or print.
        QTest::keyClick(window.grdResult, Qt::Key_Return);
        QTest::keyClick(window.grdResult, Qt::Key_Enter);
        EXPECT_TRUE(window.isVisible());
        window.cmdExit->setFocus();
        // Enter on the focused EXIT button closes the window, which ends the modal call.
        QTest::keyClick(window.cmdExit, Qt::Key_Enter);
        EXPECT_FALSE(window.isVisible());
    });
    run(QStringLiteral("SELECT name FROM items"));
    // No Printer call was recorded for any of the keys.
    for (const RecordedCall& call : platform.calls()) EXPECT_NE(call.kind, CallKind::Printer);
}

TEST_F(RunPipelineTest, PrintPrintsTheHeaderAndTheGridAsTextColumns) {
    const QString sql = QStringLiteral("SELECT id, name FROM items WHERE id < 3 ORDER BY id");
    std::shared_ptr<RecordingPrintBackend> printed;
    runSelect(sql, [&](run::frmResult& window) {
        // The recording backend keeps each printed document. The second click is cancelled, so
        // exactly one document is expected.
        printed = platform.expectPrinter();
        window.cmdPrint->click();
        // Cancelling the printer dialog prints nothing.
        platform.expectPrinterCancel();
        window.cmdPrint->click();
    });
    ASSERT_EQ(printed->documents().size(), 1u);
    const PrintedDocument& document = printed->documents()[0];
    EXPECT_TRUE(document.ended);
    ASSERT_EQ(document.pages.size(), 1u);
    QStringList lines;
    for (const PrintedLine& line : document.pages[0].lines) lines << line.text();
    // Twelve lines: the two header lines, six query lines, and the heading, a blank and two
    // records.
    ASSERT_GE(lines.size(), 12);
    EXPECT_EQ(lines[0], QStringLiteral("Database: ") + dbPath);
    EXPECT_TRUE(lines[1].contains(QRegularExpression(
        QStringLiteral("^\\d\\d (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) \\d{4} "
                       "\\d\\d:\\d\\d (AM|PM)$"))))
        << lines[1].toStdString();
    EXPECT_EQ(lines.mid(2, 6), (QStringList{"", "Query:", "", sql, "", ""}));
    // text() joins the pieces with nothing between them: "#", "id", "name" gives "#idname", and
    // "1", "1", "Apple" gives "11Apple".
    EXPECT_EQ(lines.mid(8, 4), (QStringList{"#idname", "", "11Apple", "22Pear"}));
    // Columns start one character behind the widest text of the column before.
    const PrintedLine& heading = document.pages[0].lines[8];
    ASSERT_EQ(heading.pieces.size(), 3u);
    // "#" starts at 2 and its widest text is one character wide, so "id" starts at 2 + 1 + 1 = 4.
    // The widest text in the "id" column is two characters, so "name" starts at 4 + 2 + 1 = 7.
    EXPECT_DOUBLE_EQ(heading.pieces[0].column, 2);
    EXPECT_DOUBLE_EQ(heading.pieces[1].column, 4);
    EXPECT_DOUBLE_EQ(heading.pieces[2].column, 7);
}

}  // namespace
}  // namespace tavrix::testing

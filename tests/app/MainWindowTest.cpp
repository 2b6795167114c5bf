// The main window: its design, the unsaved-SQL guard, MAX SQL, Clear SQL and the display
// options applied at first activation.

#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/FrameFixture.h"
#include "app/SqlWindowCommands.h"
#include "shared/PanelLabel.h"
#include "shared/TextBox.h"
#include "support/ShownWindow.h"
#include "ui/Grid.h"
#include "ui/MeasureLabel.h"
#include "ui/QtPlatform.h"
#include "ui/Twips.h"

namespace tavrix::testing {
namespace {

using ui::MsgAnswer;

// The main window loaded but not shown, so no activation opens the chooser.
class MainWindowTest : public FrameFixture {
  protected:
    void SetUp() override {
        FrameFixture::SetUp();
        form.Form_Load();
    }
    app::frmMain form{program};
};

QRect twipsRect(int left, int top, int width, int height) {
    return QRect(ui::twipsToPixelsX(left), ui::twipsToPixelsY(top), ui::twipsToPixelsX(width),
                 ui::twipsToPixelsY(height));
}

TEST_F(MainWindowTest, EveryControlStandsAtItsPlaceWithItsNameCaptionAndState) {
    struct Control {
        QWidget* widget;
        const char* name;
        const char* caption;
        QRect place;
        bool enabled;
    };
    const Control controls[] = {
        {form.lblDB, "lblDB", "", twipsRect(60, 60, 6315, 255), true},
        {form.grdQDefs, "grdQDefs", nullptr, twipsRect(60, 420, 6495, 1455), true},
        {form.txtSQL, "txtSQL", "", twipsRect(60, 1980, 6492, 2532), true},
        {form.Label2, "Label2", "Tables ...", twipsRect(6780, 60, 1395, 255), true},
        {form.chkTableComma, "chkTableComma", "Paste Comma", twipsRect(6780, 360, 1452, 192), true},
        {form.grdTables, "grdTables", nullptr, twipsRect(6780, 600, 2412, 1692), true},
        {form.Label3, "Label3", "Columns ...", twipsRect(6780, 2400, 1512, 252), true},
        {form.chkColumnComma, "chkColumnComma", "Paste Comma", twipsRect(6780, 2700, 1452, 192),
         true},
        {form.chkTblPrefix, "chkTblPrefix", "Paste Table Prefix", twipsRect(6780, 2940, 1692, 192),
         true},
        {form.grdColumns, "grdColumns", nullptr, twipsRect(6780, 3180, 2412, 2652), true},
        {form.cmdSelDB, "cmdSelDB", "Sel. DB ...", twipsRect(60, 4620, 1032, 372), true},
        {form.cmdAdd, "cmdAdd", "ADD ...", twipsRect(1140, 4620, 1032, 372), false},
        {form.cmdChg, "cmdChg", "CHG ...", twipsRect(2220, 4620, 1032, 372), false},
        {form.cmdDel, "cmdDel", "DEL ...", twipsRect(3300, 4620, 1032, 372), false},
        {form.cmdOptions, "cmdOptions", "Options ...", twipsRect(4380, 4620, 1095, 375), true},
        {form.cmdPrint, "cmdPrint", "PRINT ...", twipsRect(5520, 4620, 1032, 372), false},
        {form.cmdMaxSql, "cmdMaxSql", "MAX SQL", twipsRect(60, 5040, 1032, 372), true},
        {form.cmdPasteTbl, "cmdPasteTbl", "Paste Tbl", twipsRect(1140, 5040, 1032, 372), false},
        {form.cmdExecute, "cmdExecute", "RUN", twipsRect(2220, 5040, 2115, 795), false},
        {form.cmdTemplate, "cmdTemplate", "Template...", twipsRect(4380, 5040, 1095, 375), true},
        {form.cmdHelp, "cmdHelp", "HELP", twipsRect(5520, 5040, 1032, 372), true},
        {form.cmdClearSql, "cmdClearSql", "Clear SQL", twipsRect(60, 5460, 1032, 372), true},
        {form.cmdPasteCol, "cmdPasteCol", "Paste Col", twipsRect(1140, 5460, 1032, 372), false},
        {form.cmdRefresh, "cmdRefresh", "Refresh", twipsRect(4380, 5460, 1095, 375), true},
        {form.cmdExit, "cmdExit", "EXIT", twipsRect(5520, 5460, 1032, 372), true},
        {form.pnlMsg, "pnlMsg", "Columns ...", twipsRect(60, 5880, 9195, 495), true},
    };
    for (const Control& c : controls) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.widget->objectName(), c.name);
        EXPECT_EQ(form.findChild<QWidget*>(c.name), c.widget);
        EXPECT_EQ(c.widget->geometry(), c.place);
        EXPECT_EQ(c.widget->isEnabled(), c.enabled);
        if (!c.caption) continue;
        if (auto* button = qobject_cast<QAbstractButton*>(c.widget)) {
            EXPECT_EQ(button->text(), c.caption);
        } else if (auto* label = qobject_cast<QLabel*>(c.widget)) {
            EXPECT_EQ(label->text(), c.caption);
        } else if (auto* text = qobject_cast<QPlainTextEdit*>(c.widget)) {
            EXPECT_EQ(text->toPlainText(), c.caption);
        }
    }
    EXPECT_EQ(form.lblSize->objectName(), "lblSize");
    EXPECT_TRUE(form.lblSize->isHidden());
    EXPECT_EQ(form.pnlMsg->BackColor(), 0x0000FFFFu);
    EXPECT_EQ(form.pnlMsg->ForeColor(), 0x00FF0000u);
    EXPECT_EQ(form.lblDB->ForeColor(), 0x00FF0000u);
    EXPECT_EQ(form.grdQDefs->Cols(), 8);
    EXPECT_EQ(form.grdTables->Cols(), 5);
    EXPECT_EQ(form.grdColumns->Cols(), 2);
    for (ui::Grid* grid : {form.grdQDefs, form.grdTables, form.grdColumns}) {
        EXPECT_EQ(grid->Rows(), 2);
        EXPECT_EQ(grid->FixedRows(), 1);
        EXPECT_EQ(grid->FixedCols(), 1);
        EXPECT_EQ(grid->FontName(), "MS Sans Serif");
        EXPECT_FLOAT_EQ(grid->FontSize(), 8.25f);
        EXPECT_TRUE(grid->FontBold());
    }
    EXPECT_EQ(form.txtSQL->FontName(), "MS Serif");
    EXPECT_FLOAT_EQ(form.txtSQL->FontSize(), 6.75f);
    EXPECT_EQ(form.lblDB->FontName(), "Fixedsys");
}

TEST_F(MainWindowTest, LoadKeepsTheSqlWindowsDesignInWholeTwips) {
    const shared::AppState& state = program.State();
    EXPECT_EQ(ui::twipsToPixelsX(state.SqlLeft), form.txtSQL->x());
    EXPECT_EQ(ui::twipsToPixelsY(state.SqlTop), form.txtSQL->y());
    EXPECT_EQ(ui::twipsToPixelsX(state.SqlWidth), form.txtSQL->width());
    EXPECT_EQ(ui::twipsToPixelsY(state.SqlHeight), form.txtSQL->height());
    EXPECT_NEAR(state.SqlWidth, 6492, 15);
}

struct GuardCase {
    const char* name;
    const char* text;
    const char* loadedSql;
    std::optional<MsgAnswer> answer;  // none: no question may be asked
    bool mayReplace;
};

class GuardTest : public MainWindowTest, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(GuardTest, OkToReplaceSql) {
    const GuardCase& c = GetParam();
    form.txtSQL->setText(QString::fromUtf8(c.text));
    program.State().LoadedSql = QString::fromUtf8(c.loadedSql);
    if (c.answer) platform.expectMessageBox(*c.answer);

    EXPECT_EQ(form.OkToReplaceSql(), c.mayReplace);

    ASSERT_EQ(platform.calls().size(), c.answer ? 1u : 0u);
    if (c.answer) {
        const auto& box = std::get<ui::MessageBoxRequest>(platform.calls()[0].request);
        EXPECT_EQ(box.text,
                  "The current SQL window may contain new code. Do you want a chance to save it ?");
        EXPECT_EQ(box.buttons, ui::MsgButtons::YesNo);
        EXPECT_EQ(box.icon, ui::MsgIcon::Question);
        EXPECT_EQ(box.title, "Tavrix");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GuardTest,
    ::testing::Values(
        GuardCase{"Empty", "", "SELECT 1;", std::nullopt, true},
        GuardCase{"OnlySpaces", "   ", "SELECT 1;", std::nullopt, true},
        GuardCase{"EqualToLoadedSql", "SELECT 1;", "SELECT 1;", std::nullopt, true},
        GuardCase{"LineBreakEqualToLoadedSql", "\n", "\r\n", std::nullopt, true},
        GuardCase{"LineBreakIsNotBlank", "\n", "", MsgAnswer::No, true},
        GuardCase{"CaseCounts", "select 1;", "SELECT 1;", MsgAnswer::Yes, false},
        GuardCase{"ChangedAnsweredYes", "SELECT 2;", "SELECT 1;", MsgAnswer::Yes, false},
        GuardCase{"ChangedAnsweredNo", "SELECT 2;", "SELECT 1;", MsgAnswer::No, true},
        GuardCase{"TrailingSpaceIsAChange", "SELECT 1; ", "SELECT 1;", MsgAnswer::No, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, MaxSqlAlternatesBetweenEnlargingAndRestoring) {
    form.txtSQL->setText("SELECT * FROM Orders;");
    program.State().LoadedSql = "loaded";
    const QRect designed = form.txtSQL->geometry();
    const QRect enlarged(0, 0, form.grdTables->x(), form.cmdSelDB->y());

    form.cmdMaxSql->click();
    EXPECT_EQ(form.txtSQL->geometry(), enlarged);
    EXPECT_EQ(form.cmdMaxSql->text(), "Norm SQL");

    form.cmdMaxSql->click();
    EXPECT_EQ(form.txtSQL->geometry(), designed);
    EXPECT_EQ(form.cmdMaxSql->text(), "Max SQL");

    form.cmdMaxSql->click();
    EXPECT_EQ(form.txtSQL->geometry(), enlarged);
    EXPECT_EQ(form.cmdMaxSql->text(), "Norm SQL");

    EXPECT_EQ(form.txtSQL->Text(), "SELECT * FROM Orders;");
    EXPECT_EQ(program.State().LoadedSql, "loaded");
    EXPECT_TRUE(platform.calls().empty());
}

TEST_F(MainWindowTest, ClearSqlEmptiesUnchangedTextWithoutAQuestionAndKeepsLoadedSql) {
    form.txtSQL->setText("SELECT 1;");
    program.State().LoadedSql = "SELECT 1;";
    form.cmdClearSql->click();

    EXPECT_EQ(form.txtSQL->Text(), "");
    EXPECT_EQ(program.State().LoadedSql, "SELECT 1;");
    EXPECT_TRUE(platform.calls().empty());

    // Typing the same text again counts as unchanged.
    form.txtSQL->setText("SELECT 1;");
    form.cmdClearSql->click();
    EXPECT_EQ(form.txtSQL->Text(), "");
}

// On the running program's Platform, Escape and the close button of the guard's question are no
// answer: the box stays open and the SQL survives until Yes or No is chosen.
TEST(UnsavedSqlGuard, EscapeOnTheQuestionKeepsTheSql) {
    engine::DBEngine dbEngine;
    ui::QtPlatform platform;
    shared::AppState state(shared::DataFolders(), dbEngine, platform);
    state.LoadedSql = "SELECT 1;";
    shared::TextBox txtSQL;
    txtSQL.setText("SELECT 2;");

    bool leftOpen = false;
    QTimer::singleShot(0, [&] {
        auto* box = shownWindow<QMessageBox>();
        if (!box) return;
        QTest::keyClick(box, Qt::Key_Escape);
        box->close();
        leftOpen = box->isVisible();
        QTest::keyClick(box, Qt::Key_Y);
        // The key clicks Yes a moment later; a failing test never hangs.
        QTimer::singleShot(3000, box, [box] { box->reject(); });
    });
    app::ClearSql(txtSQL, state);

    EXPECT_TRUE(leftOpen);
    EXPECT_EQ(txtSQL.Text(), "SELECT 2;");
}

TEST_F(MainWindowTest, ClearSqlOnChangedTextFollowsTheAnswer) {
    form.txtSQL->setText("SELECT 2;");
    program.State().LoadedSql = "SELECT 1;";

    platform.expectMessageBox(MsgAnswer::Yes);
    form.cmdClearSql->click();
    EXPECT_EQ(form.txtSQL->Text(), "SELECT 2;");

    platform.expectMessageBox(MsgAnswer::No);
    form.cmdClearSql->click();
    EXPECT_EQ(form.txtSQL->Text(), "");
}

// What SetVideoOptions may change on one display area.
struct AreaLook {
    ui::OleColor back;
    ui::OleColor fore;
    QFont font;
    bool operator==(const AreaLook&) const = default;
};

template <class Obj>
AreaLook lookOf(const Obj& obj) {
    return {obj.BackColor(), obj.ForeColor(), obj.font()};
}

TEST_F(MainWindowTest, SetVideoOptionsWithoutRecordsChangesNothing) {
    const AreaLook sql = lookOf(*form.txtSQL), panel = lookOf(*form.pnlMsg),
                   qdefs = lookOf(*form.grdQDefs), tables = lookOf(*form.grdTables),
                   columns = lookOf(*form.grdColumns);
    form.SetVideoOptions();
    EXPECT_EQ(lookOf(*form.txtSQL), sql);
    EXPECT_EQ(lookOf(*form.pnlMsg), panel);
    EXPECT_EQ(lookOf(*form.grdQDefs), qdefs);
    EXPECT_EQ(lookOf(*form.grdTables), tables);
    EXPECT_EQ(lookOf(*form.grdColumns), columns);
}

TEST_F(MainWindowTest, SetVideoOptionsAppliesARecordToItsAreaAlone) {
    store::DisplayOptionRecord record;
    record.BackColor = 0x00C0FFEE;
    record.ForeColor = 0x00123456;
    record.Bold = false;
    record.Italic = true;
    record.FontName = "Courier New";
    record.Size = 12;
    record.Underscore = true;
    withSettings([&](store::SettingsDatabase& s) { s.InsertOptions("QD Grid", record); });
    const AreaLook sql = lookOf(*form.txtSQL), panel = lookOf(*form.pnlMsg),
                   tables = lookOf(*form.grdTables), columns = lookOf(*form.grdColumns);

    form.SetVideoOptions();

    EXPECT_EQ(form.grdQDefs->BackColor(), 0x00C0FFEEu);
    EXPECT_EQ(form.grdQDefs->ForeColor(), 0x00123456u);
    EXPECT_FALSE(form.grdQDefs->FontBold());
    EXPECT_TRUE(form.grdQDefs->FontItalic());
    EXPECT_EQ(form.grdQDefs->FontName(), "Courier New");
    EXPECT_FLOAT_EQ(form.grdQDefs->FontSize(), 12);
    EXPECT_TRUE(form.grdQDefs->FontUnderline());
    EXPECT_FALSE(form.grdQDefs->FontStrikethru());
    EXPECT_EQ(lookOf(*form.txtSQL), sql);
    EXPECT_EQ(lookOf(*form.pnlMsg), panel);
    EXPECT_EQ(lookOf(*form.grdTables), tables);
    EXPECT_EQ(lookOf(*form.grdColumns), columns);
}

TEST_F(MainWindowTest, ARecordForTheMessagePanelKeepsItsText) {
    store::DisplayOptionRecord record;
    record.BackColor = 0x00FFFFFF;
    record.FontName = "Arial";
    record.Size = 10;
    withSettings([&](store::SettingsDatabase& s) { s.InsertOptions("Help Window", record); });
    form.pnlMsg->setCaption("Welcome to Tavrix.");

    EXPECT_TRUE(form.SetVideoOption("Help Window", *form.pnlMsg));

    EXPECT_EQ(form.pnlMsg->BackColor(), 0x00FFFFFFu);
    EXPECT_FALSE(form.pnlMsg->FontBold());
    EXPECT_EQ(form.pnlMsg->Caption(), "Welcome to Tavrix.");
}

}  // namespace
}  // namespace tavrix::testing

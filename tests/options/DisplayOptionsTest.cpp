// Display options: the dialog creating, showing, changing and saving the records of the five
// display areas, and a damaged record at start-up.

#include <sqlite3.h>

#include <QPushButton>
#include <QRadioButton>

#include "catalogue/CatalogueFixture.h"
#include "catalogue/QueryDefGrid.h"
#include "engine/files/DatabaseFile.h"
#include "options/OptionRecord.h"
#include "options/frmOptions.h"
#include "shared/PanelLabel.h"
#include "shared/TextBox.h"
#include "ui/Grid.h"

namespace tavrix::testing {
namespace {

using options::frmOptions;
using store::DisplayOptionRecord;

// Runs the options dialog from the catalogue fixture's main window and reads or writes display
// records in the settings database by area name, such as "SQL Window" or "TBL Grid".
class DisplayOptionsTest : public CatalogueFixture {
  protected:
    // Options ... opens the dialog; drive works it and must close it (EXIT).
    void withDialog(const std::function<void(frmOptions&)>& drive) {
        // The script is registered before the click because the dialog runs modally inside
        // cmdOptions->click(), and only the script can work it and close it.
        platform.expectModal([&](QWidget& shown) {
            auto* dialog = qobject_cast<frmOptions*>(&shown);
            ASSERT_NE(dialog, nullptr);
            drive(*dialog);
        });
        form.cmdOptions->click();
    }
    // Empty when the settings database holds no record under key.
    std::optional<DisplayOptionRecord> stored(const char* key) {
        return withSettings([&](store::SettingsDatabase& s) { return s.SelectOptions(key); });
    }
    void store(const char* key, const DisplayOptionRecord& record) {
        withSettings([&](store::SettingsDatabase& s) { s.InsertOptions(key, record); });
    }
};

// A font choice for the scripted font dialog: not bold, with the three other style flags set.
ui::FontChoice struckUnderlined(const char* name, float size) {
    return ui::FontChoice{name, size, false, true, true, true};
}

// The main window's designed colours and fonts, as records: system colours (&H800000nn) read as
// negative numbers, sizes in points.
constexpr int32_t kSystemWindow = static_cast<int32_t>(0x80000005u);
constexpr int32_t kSystemWindowText = static_cast<int32_t>(0x80000008u);
// The third field is bold, as the sample's FontBold() shows for the panel record; the three
// designed records differ only in colours and font.
const DisplayOptionRecord kSqlWindowAsDesigned{kSystemWindow, kSystemWindowText, true, false, false,
                                               false,         "MS Serif",        6.75f};
const DisplayOptionRecord kPanelAsDesigned{0x0000FFFF, 0x00FF0000,      true, false, false,
                                           false,      "MS Sans Serif", 8.25f};
const DisplayOptionRecord kGridAsDesigned{kSystemWindow, kSystemWindowText, true, false, false,
                                          false,         "MS Sans Serif",   8.25f};

TEST_F(DisplayOptionsTest, ShowingAnAreaWithoutARecordCreatesItFromTheMainWindowsObject) {
    // Opening the dialog selects the SQL window area, and clicking another area creates that
    // area's record at once. Areas never shown, here QD Grid and TBL Grid, get no record even
    // after the dialog closes.
    withDialog([&](frmOptions& dialog) {
        // Loading alone has made the "SQL Window" record.
        EXPECT_TRUE(dialog.optSqlWindow->isChecked());
        EXPECT_EQ(stored("SQL Window"), kSqlWindowAsDesigned);
        EXPECT_FALSE(stored("Help Window"));
        EXPECT_EQ(dialog.txtSample->FontName(), "MS Serif");
        // The control reports the colour unsigned, with the same bits as the stored kSystemWindow.
        EXPECT_EQ(dialog.txtSample->BackColor(), 0x80000005u);

        dialog.optHelpWindow->click();
        EXPECT_EQ(stored("Help Window"), kPanelAsDesigned);
        EXPECT_EQ(dialog.txtSample->BackColor(), 0x0000FFFFu);
        EXPECT_EQ(dialog.txtSample->ForeColor(), 0x00FF0000u);
        EXPECT_TRUE(dialog.txtSample->FontBold());

        dialog.optColumnsGrid->click();
        EXPECT_EQ(stored("COL Grid"), kGridAsDesigned);
        dialog.cmdCancel->click();
    });
    EXPECT_FALSE(stored("QD Grid"));
    EXPECT_FALSE(stored("TBL Grid"));
}

TEST_F(DisplayOptionsTest, TheSampleShowsTheSqlWindowsTextOrAStandInWhenItIsEmpty) {
    // Runs once with an empty SQL window and once with text; the sample copies non-empty text and
    // otherwise shows a fixed sample query.
    for (const char* sql : {"", "SELECT name FROM Customers"}) {
        form.txtSQL->setText(sql);
        withDialog([&](frmOptions& dialog) {
            EXPECT_EQ(dialog.txtSample->Text(),
                      *sql ? QString(sql) : QStringLiteral("SELECT any_column FROM any_table"));
            dialog.cmdCancel->click();
        });
    }
}

// The stored TBL Grid record, not the grid's design look, is loaded into the sample; after Cancel
// the main window's grid still has its design values.
TEST_F(DisplayOptionsTest, ChoosingAnAreaShowsItsStoredRecordNotTheObject) {
    DisplayOptionRecord record = kGridAsDesigned;
    record.BackColor = 0x00102030;
    record.Size = 12;
    store("TBL Grid", record);
    withDialog([&](frmOptions& dialog) {
        dialog.optTablesGrid->click();
        EXPECT_EQ(options::DisplayOptionOf(*dialog.txtSample), record);
        dialog.cmdCancel->click();
    });
    EXPECT_EQ(options::DisplayOptionOf(*form.grdTables), kGridAsDesigned);
}

// SAVE writes the Help Window record and applies it to pnlMsg, whose caption must survive the
// change.
TEST_F(DisplayOptionsTest, SaveOnTheMessagePanelStoresAndAppliesAtOnceKeepingItsText) {
    form.pnlMsg->setCaption("Welcome to Tavrix.");
    withDialog([&](frmOptions& dialog) {
        dialog.optHelpWindow->click();
        // The platform calls are recorded in order: 0 is the options dialog, 1 the back colour
        // dialog, 2 the fore colour dialog and 3 the font dialog, which the checks at the end
        // index into.
        platform.expectColor(0x00336699);
        dialog.cmdBackColor->click();
        platform.expectColor(0x00000080);
        dialog.cmdForeColor->click();
        platform.expectFont(struckUnderlined("DejaVu Serif", 14));
        dialog.cmdFont->click();
        dialog.cmdSave->click();
        // SAVE leaves the dialog open.
        EXPECT_TRUE(dialog.isVisible());
        dialog.cmdCancel->click();
    });
    // The colours and font come from the scripted dialogs; bold is off and the other three flags
    // are set, as struckUnderlined chose.
    const DisplayOptionRecord expected{0x00336699, 0x00000080, false,          true,
                                       true,       true,       "DejaVu Serif", 14};
    EXPECT_EQ(stored("Help Window"), expected);
    EXPECT_EQ(options::DisplayOptionOf(*form.pnlMsg), expected);
    EXPECT_EQ(form.pnlMsg->Caption(), "Welcome to Tavrix.");
    // The colour and font dialogs started on the sample's values.
    const auto& colour = std::get<ui::ColorRequest>(platform.calls()[1].request);
    // The colour dialog opened on the Help Window's designed back colour, and the font dialog on
    // its bold font.
    EXPECT_EQ(colour.initial, 0x0000FFFFu);
    const auto& font = std::get<ui::FontRequest>(platform.calls()[3].request);
    EXPECT_TRUE(font.initial.bold);
    EXPECT_FALSE(font.initial.strikethru);
}

TEST_F(DisplayOptionsTest, CancelledDialogsLeaveTheSampleAsItWas) {
    withDialog([&](frmOptions& dialog) {
        const DisplayOptionRecord before = options::DisplayOptionOf(*dialog.txtSample);
        // nullopt scripts each colour or font dialog as cancelled, so the sample must still equal
        // its earlier state.
        platform.expectColor(std::nullopt);
        dialog.cmdBackColor->click();
        platform.expectColor(std::nullopt);
        dialog.cmdForeColor->click();
        platform.expectFont(std::nullopt);
        dialog.cmdFont->click();
        EXPECT_EQ(options::DisplayOptionOf(*dialog.txtSample), before);
        dialog.cmdCancel->click();
    });
}

TEST_F(DisplayOptionsTest, ExitWithoutSaveStoresNothingAndLeavesTheMainWindowAlone) {
    // The colour reaches the sample, but without SAVE the SQL Window record keeps the values made
    // on loading, and txtSQL keeps its design look.
    withDialog([&](frmOptions& dialog) {
        platform.expectColor(0x00ABCDEF);
        dialog.cmdBackColor->click();
        EXPECT_EQ(dialog.txtSample->BackColor(), 0x00ABCDEFu);
        dialog.cmdCancel->click();
    });
    EXPECT_EQ(stored("SQL Window"), kSqlWindowAsDesigned);
    EXPECT_EQ(options::DisplayOptionOf(*form.txtSQL), kSqlWindowAsDesigned);
}

// Another program holds the settings database locked: SAVE reports the lock within the lock
// wait and stores nothing, the dialog stays, and SAVE once the lock is gone stores the choice.
TEST_F(DisplayOptionsTest, SaveOnALockedSettingsDatabaseReportsTheLockAndCanBeRepeated) {
    // The wait is cut to 100 ms so the locked SAVE gives up quickly; the previous wait is put back
    // once the dialog closes.
    const auto previousWait = engine::lockWait();
    engine::setLockWait(std::chrono::milliseconds(100));
    withDialog([&](frmOptions& dialog) {
        platform.expectColor(0x00ABCDEF);
        dialog.cmdBackColor->click();
        // A second SQLite connection on the settings file opens an exclusive transaction and holds
        // it until the ROLLBACK below.
        sqlite3* foreign = nullptr;
        sqlite3_open(settingsPath().c_str(), &foreign);
        ASSERT_EQ(sqlite3_exec(foreign, "BEGIN EXCLUSIVE; PRAGMA user_version = user_version",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // The lock is reported in a message box answered Ok, whose text must carry 3045 or 3218.
        platform.expectMessageBox(ui::MsgAnswer::Ok);
        dialog.cmdSave->click();
        const auto& report = std::get<ui::MessageBoxRequest>(platform.calls().back().request);
        EXPECT_TRUE(report.text.contains("3045") || report.text.contains("3218"))
            << report.text.toStdString();
        sqlite3_exec(foreign, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(foreign);
        // The failed SAVE wrote nothing, so the record is still the one made when the dialog
        // loaded.
        EXPECT_EQ(stored("SQL Window"), kSqlWindowAsDesigned);

        // With the lock gone the same SAVE succeeds, as the stored back colour checked after the
        // dialog shows.
        dialog.cmdSave->click();
        dialog.cmdCancel->click();
    });
    engine::setLockWait(previousWait);
    EXPECT_EQ(stored("SQL Window")->BackColor, 0x00ABCDEF);
}

TEST_F(DisplayOptionsTest, HelpOpensTheDisplayOptionsTopic) {
    // The help request must carry this help file and topic 20; calls[0] is the options dialog and
    // calls[1] the help.
    program.State().HelpFile = programFile("tavrix.hlp");
    withDialog([&](frmOptions& dialog) {
        platform.expectHelp();
        dialog.cmdHelp->click();
        dialog.cmdCancel->click();
    });
    const auto& help = std::get<ui::HelpRequest>(platform.calls()[1].request);
    EXPECT_EQ(help.topic, 20);
    EXPECT_EQ(help.helpFile, programFile("tavrix.hlp"));
}

// SAVE on a grid refills it: its column widths fit the texts again, in the new font.
struct RefitCase {
    const char* name;
    float size;
    bool wider;
};

class GridRefitTest : public DisplayOptionsTest, public ::testing::WithParamInterface<RefitCase> {};

// Column 1 holds the query name, whose fitted width follows the font: 16 points must widen it and
// 6 points narrow it, both measured against the width fitted in the default font.
TEST_P(GridRefitTest, SaveOnTheQueryDefGridRefitsItsColumns) {
    buildDatabase([](engine::Database& db) {
        db.Execute("CREATE TABLE Orders (id COUNTER, customer TEXT(50))");
        db.CreateQueryDef("All the orders of every customer", "SELECT * FROM Orders");
    });
    openInLabel();
    // Fills the QueryDef grid with a heading row and the one query, two rows in all, before the
    // width is measured.
    catalogue::LoadQueryDefGrid(program.State(), *form.lblDB, *form.grdQDefs, *form.lblSize);
    const int before = form.grdQDefs->ColWidth(1);

    withDialog([&](frmOptions& dialog) {
        dialog.optQdGrid->click();
        platform.expectFont(ui::FontChoice{"DejaVu Sans", GetParam().size, true});
        dialog.cmdFont->click();
        dialog.cmdSave->click();
        dialog.cmdCancel->click();
    });

    EXPECT_FLOAT_EQ(form.grdQDefs->FontSize(), GetParam().size);
    // Still two rows after SAVE, because the refill writes the same heading and query again.
    EXPECT_EQ(form.grdQDefs->Rows(), 2);
    const int after = form.grdQDefs->ColWidth(1);
    if (GetParam().wider) {
        EXPECT_GT(after, before);
    } else {
        EXPECT_LT(after, before);
    }
    EXPECT_EQ(stored("QD Grid")->Size, GetParam().size);
}

INSTANTIATE_TEST_SUITE_P(Cases, GridRefitTest,
                         ::testing::Values(RefitCase{"LargerFont", 16, true},
                                           RefitCase{"SmallerFont", 6, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// With no database open, SAVE on the tables grid stores and applies the colour and shows no
// message box.
TEST_F(DisplayOptionsTest, SaveOnAGridWithNoDatabaseOpenStoresAndAppliesWithoutAWord) {
    withDialog([&](frmOptions& dialog) {
        dialog.optTablesGrid->click();
        platform.expectColor(0x00EEEEEE);
        dialog.cmdBackColor->click();
        dialog.cmdSave->click();
        dialog.cmdCancel->click();
    });
    EXPECT_EQ(form.grdTables->BackColor(), 0x00EEEEEEu);
    EXPECT_EQ(stored("TBL Grid")->BackColor, 0x00EEEEEE);
    EXPECT_EQ(platform.calls().size(), 2u);  // the dialog and the colour dialog alone
}

TEST_F(DisplayOptionsTest, SaveOnTheQueryDefGridWithNoDatabaseOpenRefillsItsHeadings) {
    // With no database the refill leaves only the heading row, one fewer than the design state, in
    // the chosen font.
    ASSERT_EQ(form.grdQDefs->Rows(), 2);  // the design state: a heading row and an empty row
    withDialog([&](frmOptions& dialog) {
        dialog.optQdGrid->click();
        platform.expectFont(ui::FontChoice{"DejaVu Sans", 14, true});
        dialog.cmdFont->click();
        dialog.cmdSave->click();
        dialog.cmdCancel->click();
    });
    EXPECT_FLOAT_EQ(form.grdQDefs->FontSize(), 14);
    EXPECT_EQ(rowTexts(*form.grdQDefs, 0),
              QStringList({"#", "Query Name", "Parms", "Type", "Ret-Recs.", "Updatable", "Created",
                           "Updated"}));
    EXPECT_EQ(form.grdQDefs->Rows(), 1);
    EXPECT_EQ(platform.calls().size(), 2u);  // the dialog and the font dialog alone
}

// A record holding a value its object refuses is reported at start-up, its area keeps the
// design look, the other areas are applied and the program starts.
struct RefusedCase {
    // Each case names the test instance and breaks one field of an otherwise good record.
    const char* name;
    void (*damage)(DisplayOptionRecord& record);
};

class RefusedRecordTest : public DisplayOptionsTest,
                          public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedRecordTest, IsReportedAndTheProgramStarts) {
    // QD Grid gets the damaged record and TBL Grid a good one. Start-up must show exactly one
    // message box naming QD Grid and "Error 380", and the start-up file dialog is scripted as
    // cancelled.
    DisplayOptionRecord damaged{0x00112233, 0x00445566, false, false, false, false, "Arial", 10};
    GetParam().damage(damaged);
    store("QD Grid", damaged);
    DisplayOptionRecord tables{0x00ABCDEF, 0, false, false, false, false, "Arial", 11};
    store("TBL Grid", tables);

    platform.expectMessageBox(ui::MsgAnswer::Ok);
    platform.expectOpenFile(std::nullopt);
    enter();

    ASSERT_EQ(messageTexts().size(), 1u);
    EXPECT_TRUE(messageTexts()[0].contains("\"QD Grid\"")) << messageTexts()[0].toStdString();
    EXPECT_TRUE(messageTexts()[0].contains("Error 380")) << messageTexts()[0].toStdString();
    // ends counts program ends, so zero means start-up went on after the report.
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(main().pnlMsg->Caption(), "Welcome to Tavrix.");
    // The damaged area keeps its design look, colours included.
    EXPECT_EQ(options::DisplayOptionOf(*main().grdQDefs), options::DisplayOptionOf(*form.grdQDefs));
    EXPECT_EQ(options::DisplayOptionOf(*main().grdTables), tables);
}

// The name lambda turns each case's name into the instance's test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedRecordTest,
    ::testing::Values(RefusedCase{"EmptyFontName",
                                  [](DisplayOptionRecord& r) { r.FontName.clear(); }},
                      RefusedCase{"ZeroSize", [](DisplayOptionRecord& r) { r.Size = 0; }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavrix::testing

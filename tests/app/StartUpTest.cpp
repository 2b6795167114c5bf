// Start-up and exit: the splash window, Enter reading the last database, the first activation
// of the main window, EXIT writing the path back and the control box writing nothing.

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QPushButton>

#include "app/FrameFixture.h"
#include "shared/PanelLabel.h"
#include "shared/TextBox.h"

namespace tavrix::testing {
namespace {

using ui::MsgAnswer;

// The fixture every start-up test below uses; it adds only a way to make a real database file for
// the scripted open dialog to return.
class StartUpTest : public FrameFixture {
  protected:
    // An empty database of ours in the program directory, for the open dialog to return.
    QString newDatabase(const QString& name) {
        const QString path = programFile(name);
        // Created through the test's own engine workspace, so a chosen path names a database the
        // main window can open; the result of CreateDatabase is not kept.
        dbEngine.Workspaces(0).CreateDatabase(path.toStdString());
        return path;
    }
};

TEST_F(StartUpTest, SplashLoadShowsTheVersionAndSetsTheHelpFile) {
    // Start alone shows the splash; without Enter there is no main window and no open dialog.
    program.Start();
    EXPECT_EQ(program.Splash().lblVersion->Caption(), "Version 1.0");
    EXPECT_EQ(program.State().HelpFile, programDir() + "/tavrix.hlp");
    EXPECT_TRUE(program.Splash().isVisible());
}

TEST_F(StartUpTest, EnterWithNullLastDbStartsTheChooserWithNoFileName) {
    // nullopt scripts the open dialog as cancelled.
    platform.expectOpenFile(std::nullopt);
    enter();

    ASSERT_NE(program.Main(), nullptr);
    EXPECT_FALSE(program.Splash().isVisible());
    EXPECT_TRUE(main().isVisible());
    EXPECT_EQ(program.State().LastDB, "");
    // With no stored path the dialog is still asked exactly once, with an empty file name, and
    // LastDB stays "".
    ASSERT_EQ(openFileRequests().size(), 1u);
    EXPECT_EQ(openFileRequests()[0].fileName, "");
    EXPECT_EQ(main().pnlMsg->Caption(), "Welcome to Tavrix.");
    EXPECT_EQ(main().windowTitle(), "Tavrix 1.0 ... QueryDef Manager for VB4 Jet 3.0");
    // A FirstActivationDone of 1 shows the first activation ran; ends of 0 shows the program is
    // still running.
    EXPECT_EQ(main().FirstActivationDone, 1);
    EXPECT_EQ(ends, 0);
}

TEST_F(StartUpTest, EnterWithAPathStartsTheChooserOnIt) {
    // The stored path need not exist: the dialog is only started on it, and LastDB keeps it after
    // the cancel.
    storeLastDb("/DATA/GONE.MDB");
    platform.expectOpenFile(std::nullopt);
    enter();

    EXPECT_EQ(program.State().LastDB, "/DATA/GONE.MDB");
    ASSERT_EQ(openFileRequests().size(), 1u);
    const ui::OpenFileRequest dialog = openFileRequests()[0];
    EXPECT_EQ(dialog.fileName, "/DATA/GONE.MDB");
    EXPECT_EQ(dialog.filter, "Jet DB (*.MDB)|*.MDB");
    EXPECT_EQ(dialog.defaultExtension, "MDB");
    EXPECT_TRUE(dialog.fileMustExist);
    EXPECT_TRUE(dialog.noReadOnlyFile);
    ASSERT_TRUE(dialog.help.has_value());
    // Topic 10 of the help file the splash load set.
    EXPECT_EQ(dialog.help->topic, 10);
    EXPECT_EQ(dialog.help->helpFile, programDir() + "/tavrix.hlp");
}

TEST_F(StartUpTest, CancellingTheFirstChooserLeavesNoDatabaseAndLaterActivationsDoNotAsk) {
    platform.expectOpenFile(std::nullopt);
    enter();

    EXPECT_EQ(main().lblDB->Caption(), "");
    for (QPushButton* command : {main().cmdAdd, main().cmdChg, main().cmdDel, main().cmdExecute,
                                 main().cmdPasteCol, main().cmdPasteTbl, main().cmdPrint}) {
        EXPECT_FALSE(command->isEnabled()) << command->objectName().toStdString();
    }
    // A later activation must not raise the chooser again, so the count of requests stays at 1.
    main().Form_Activate();
    EXPECT_EQ(openFileRequests().size(), 1u);
}

TEST_F(StartUpTest, ChoosingADatabaseKeepsItsPathAsChosenAndEnablesTheSevenCommands) {
    // A mixed-case name, so the caption and LastDB must keep the path exactly as the dialog
    // returned it.
    const QString shop = newDatabase(QStringLiteral("Shop.mdb"));
    platform.expectOpenFile(shop);
    enter();

    EXPECT_EQ(main().lblDB->Caption(), shop);
    EXPECT_EQ(program.State().LastDB, shop);
    for (QPushButton* command : {main().cmdAdd, main().cmdChg, main().cmdDel, main().cmdExecute,
                                 main().cmdPasteCol, main().cmdPasteTbl, main().cmdPrint}) {
        EXPECT_TRUE(command->isEnabled()) << command->objectName().toStdString();
    }
}

TEST_F(StartUpTest, CancelEndsWithoutTouchingTheSettingsDatabase) {
    // Without a settings file Cancel still ends quietly: it never opens it.
    ASSERT_TRUE(QFile::remove(programFile("tavrix.mdb")));
    program.Start();
    program.Splash().cmdCancel->click();

    EXPECT_EQ(ends, 1);
    EXPECT_EQ(program.Main(), nullptr);
    EXPECT_FALSE(program.Splash().isVisible());
    // No platform call at all, and the settings file is not created again.
    EXPECT_TRUE(platform.calls().empty());
    EXPECT_FALSE(QFileInfo::exists(programFile("tavrix.mdb")));
}

TEST_F(StartUpTest, ExitWritesTheChosenPathBack) {
    const QString shop = newDatabase(QStringLiteral("shop.mdb"));
    platform.expectOpenFile(shop);
    enter();
    main().cmdExit->click();

    // storedLastDb reads the settings back, so this checks what Exit wrote, not the in-memory
    // state.
    EXPECT_EQ(QString::fromStdString(storedLastDb()), shop);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(main().isVisible());
}

TEST_F(StartUpTest, ExitWithoutAChoiceWritesBackThePathReadAtStart) {
    storeLastDb("/DATA/OLD.MDB");
    platform.expectOpenFile(std::nullopt);
    enter();
    main().cmdExit->click();

    // The cancelled dialog left LastDB as read at start, and Exit writes that same path back.
    EXPECT_EQ(storedLastDb(), "/DATA/OLD.MDB");
    EXPECT_EQ(ends, 1);
}

TEST_F(StartUpTest, ExitAfterANullLastDbWritesAnEmptyPath) {
    platform.expectOpenFile(std::nullopt);
    enter();
    // Text in the SQL window is dropped without a question.
    main().txtSQL->setPlainText("SELECT 1;");
    main().cmdExit->click();

    EXPECT_EQ(storedLastDb(), "");
    EXPECT_EQ(ends, 1);
}

TEST_F(StartUpTest, TheControlBoxEndsWithoutWriting) {
    storeLastDb("/DATA/OLD.MDB");
    platform.expectOpenFile(newDatabase(QStringLiteral("new.mdb")));
    enter();
    // close() goes through the control box: the program ends, yet the stored path stays the old
    // one although new.mdb was chosen.
    main().close();

    EXPECT_EQ(storedLastDb(), "/DATA/OLD.MDB");
    EXPECT_EQ(ends, 1);
}

// A settings database that fails at Enter: the report names the engine's error, no main
// window appears and the program ends.
struct BrokenSettings {
    // name labels the instantiated case; breakIt damages the settings database it is given; number
    // is the engine error number the report must quote.
    const char* name;
    void (*breakIt)(engine::Database& settings);
    int number;
};

class BrokenSettingsAtEnter : public StartUpTest,
                              public ::testing::WithParamInterface<BrokenSettings> {};

TEST_P(BrokenSettingsAtEnter, IsReportedAndEndsTheProgram) {
    {
        // The block scopes this handle, so it is gone before enter() reads the settings.
        auto settings = dbEngine.Workspaces(0).OpenDatabase(settingsPath());
        GetParam().breakIt(*settings);
    }
    // One Ok answer, for the single error report.
    platform.expectMessageBox(MsgAnswer::Ok);
    enter();

    ASSERT_EQ(messageTexts().size(), 1u);
    EXPECT_TRUE(messageTexts()[0].contains(QStringLiteral("Error %1:").arg(GetParam().number)))
        << messageTexts()[0].toStdString();
    EXPECT_TRUE(messageTexts()[0].contains("Source: Tavrix.")) << messageTexts()[0].toStdString();
    EXPECT_EQ(program.Main(), nullptr);
    EXPECT_EQ(ends, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenSettingsAtEnter,
    ::testing::Values(BrokenSettings{"MissingFile",
                                     [](engine::Database& settings) {
                                         // Closed before the file is removed; the path comes from
                                         // the database's own Name().
                                         settings.Close();
                                         QFile::remove(QString::fromStdString(settings.Name()));
                                     },
                                     3024},
                      BrokenSettings{"MissingStoredQuery",
                                     [](engine::Database& settings) {
                                         settings.QueryDefs().Delete("qd_select_last_db");
                                     },
                                     3265},
                      BrokenSettings{"NoRow",
                                     [](engine::Database& settings) {
                                         // The query and table stay, but the table holds no row to
                                         // read.
                                         settings.Execute("DELETE FROM LastDatabase");
                                     },
                                     3021}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartUpTest, AFailureApplyingTheDisplayOptionsAtFirstActivationEndsTheProgram) {
    {
        auto settings = dbEngine.Workspaces(0).OpenDatabase(settingsPath());
        // The options query fails at first activation, which comes before the chooser, so no
        // open-file request is ever made.
        settings->QueryDefs().Delete("qd_select_options");
    }
    platform.expectMessageBox(MsgAnswer::Ok);
    enter();

    ASSERT_EQ(messageTexts().size(), 1u);
    EXPECT_TRUE(messageTexts()[0].contains("Error 3265:")) << messageTexts()[0].toStdString();
    EXPECT_TRUE(openFileRequests().empty());
    EXPECT_EQ(ends, 1);
}

TEST_F(StartUpTest, AFailingUpdateAtExitIsReportedAndKeepsTheOldPath) {
    storeLastDb("/DATA/OLD.MDB");
    platform.expectOpenFile(newDatabase(QStringLiteral("new.mdb")));
    enter();
    {
        auto settings = dbEngine.Workspaces(0).OpenDatabase(settingsPath());
        // Deleted after Enter, so start-up succeeds and only Exit's update fails.
        settings->QueryDefs().Delete("qd_update_last_db");
    }
    platform.expectMessageBox(MsgAnswer::Ok);
    main().cmdExit->click();

    ASSERT_EQ(messageTexts().size(), 1u);
    EXPECT_TRUE(messageTexts()[0].contains("Error 3265:")) << messageTexts()[0].toStdString();
    // The report does not stop the program ending, and the stored path stays the one written
    // before start.
    EXPECT_EQ(storedLastDb(), "/DATA/OLD.MDB");
    EXPECT_EQ(ends, 1);
}

}  // namespace
}  // namespace tavrix::testing

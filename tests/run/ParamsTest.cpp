// The parameters dialog and sticky parameters: the grid and the value box, refused and
// accepted values, CANCEL, and the values offered again per database and QueryDef name.

#include <QApplication>
#include <QFile>

#include "catalogue/QueryDefGrid.h"
#include "run/RunFixture.h"
#include "run/frmParams.h"
#include "run/frmResult.h"
#include "shared/GridSelection.h"
#include "shared/PanelLabel.h"
#include "shared/TextBox.h"
#include "ui/Grid.h"

namespace tavrix::testing {
namespace {

using ui::MsgAnswer;

// kById takes one Long parameter; kTwo takes two Currency bounds on price and orders by id, so
// results come in a known order.
const QString kById = QStringLiteral("PARAMETERS pId Long; SELECT name FROM items WHERE id = pId");
const QString kTwo = QStringLiteral(
    "PARAMETERS pLow Currency, pHigh Currency; SELECT name FROM items "
    "WHERE price BETWEEN pLow AND pHigh ORDER BY id");

class ParamsTest : public RunFixture {
  protected:
    // Ad-hoc SQL: no QueryDef is selected in the grid, so values go under the temporary name.
    void SetUp() override {
        RunFixture::SetUp();
        // Only row 0, the heading row, is selected, so no QueryDef row is picked.
        form.grdQDefs->setSelStartRow(0);
        form.grdQDefs->setSelEndRow(0);
    }

    using Dialog = std::function<void(run::frmParams&)>;

    // Expects the parameters dialog; fill drives it and closes it.
    void expectParams(const Dialog& fill) {
        // fill is captured by value because the dialog opens later, inside run, after expectParams
        // has returned.
        platform.expectModal([fill](QWidget& w) { fill(dynamic_cast<run::frmParams&>(w)); });
    }
    // Expects the select results window; gets the texts of its first data column.
    void expectResults(QStringList& shown) {
        // shown is captured by reference, so the caller's list must outlive the run.
        platform.expectModal([&shown](QWidget& w) {
            auto& window = dynamic_cast<run::frmResult&>(w);
            // Row 0 holds the headings, so data starts at row 1.
            for (int row = 1; row < window.grdResult->Rows(); ++row)
                shown << cell(*window.grdResult, row, 1);
            window.cmdExit->click();
        });
    }
    // Replaces the value of a parameter row as the user does: click the row, clear the box,
    // type.
    static void enterValue(run::frmParams& dialog, int row, const QString& value) {
        // Clicking column 1 selects the row and loads its value into the box, which is then
        // cleared before typing.
        clickCell(*dialog.grdParms, row, 1);
        dialog.txtValue->clear();
        typeInto(*dialog.txtValue, value);
    }
    static QStringList values(run::frmParams& dialog) {
        QStringList all;
        for (int row = 1; row < dialog.grdParms->Rows(); ++row)
            all << cell(*dialog.grdParms, row, 3);
        return all;
    }
    // Runs sql with values for its parameters, expecting rows to be shown.
    QStringList runWith(const QString& sql, const QStringList& typed) {
        QStringList shown;
        expectParams([&](run::frmParams& dialog) {
            // typed[i] goes to parameter row i + 1; rows past typed's size keep the value the
            // dialog offered.
            for (int row = 1; row <= typed.size(); ++row) enterValue(dialog, row, typed[row - 1]);
            dialog.cmdRun->click();
        });
        expectResults(shown);
        run(sql);
        return shown;
    }
    // The values the dialog offers when it opens for sql, then cancelled.
    QStringList offered(const QString& sql) {
        QStringList seen;
        expectParams([&](run::frmParams& dialog) {
            seen = values(dialog);
            dialog.cmdExit->click();
        });
        run(sql);
        return seen;
    }
    void selectQueryDef(const QString& name) {
        // A missing name gives indexOf -1, hence row 0, which ASSERT_GT rejects; otherwise the
        // heading row shifts the index by one.
        const int row = static_cast<int>(names(*form.grdQDefs).indexOf(name)) + 1;
        ASSERT_GT(row, 0);
        shared::SelectQueryDefRow(*form.grdQDefs, row);
    }
    std::vector<std::optional<std::string>> stored(const QString& db, const QString& name) {
        return withSettings([&](store::SettingsDatabase& s) {
            auto id = s.SelectQueryId(db.toStdString(), name.toStdString());
            // No stored query id gives an empty vector, the same as a query with no values.
            return id ? s.SelectParms(*id) : std::vector<std::optional<std::string>>{};
        });
    }
};

TEST_F(ParamsTest, TheDialogListsTheParametersWithTheFirstRowSelected) {
    expectParams([&](run::frmParams& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Enter Querydef Parameters");
        ui::Grid& grid = *dialog.grdParms;
        ASSERT_EQ(grid.Rows(), 3);
        EXPECT_EQ(rowTexts(grid, 0), (QStringList{"#", "Parameter", "Type", "Value"}));
        // The Value column is empty because nothing is stored yet for this database and name.
        EXPECT_EQ(rowTexts(grid, 1), (QStringList{"1", "pLow", "CURRENCY", ""}));
        EXPECT_EQ(rowTexts(grid, 2), (QStringList{"2", "pHigh", "CURRENCY", ""}));
        EXPECT_EQ(grid.SelStartRow(), 1);
        EXPECT_EQ(grid.SelEndRow(), 1);
        EXPECT_EQ(grid.SelStartCol(), 1);
        EXPECT_EQ(grid.SelEndCol(), 3);
        EXPECT_EQ(dialog.focusWidget(), dialog.txtValue);
        // Ad-hoc SQL with no QueryDef selected: its values go under the temporary name.
        EXPECT_TRUE(dialog.optTemp->isChecked());
        EXPECT_FALSE(dialog.optPerm->isEnabled());
        EXPECT_EQ(dialog.StickyQueryName, "TAVRIX_temp");
        dialog.cmdExit->click();
    });
    run(kTwo);
    // Opening the dialog created the pair's entry in the settings database at once.
    EXPECT_TRUE(withSettings([&](store::SettingsDatabase& s) {
        // The entry is looked up by database path and sticky name.
        return s.SelectQueryId(dbPath.toStdString(), "TAVRIX_temp").has_value();
    }));
}

TEST_F(ParamsTest, TheGridFollowsTheValueBoxKeyByKeyAndAClickShowsTheRowsValue) {
    expectParams([&](run::frmParams& dialog) {
        clickCell(*dialog.grdParms, 2, 2);
        EXPECT_EQ(dialog.grdParms->SelStartRow(), 2);
        EXPECT_EQ(dialog.grdParms->SelStartCol(), 1);
        EXPECT_EQ(dialog.grdParms->SelEndCol(), 3);
        typeInto(*dialog.txtValue, QStringLiteral("3"));
        // The grid cell follows the box on each typed key.
        EXPECT_EQ(cell(*dialog.grdParms, 2, 3), "3");
        typeInto(*dialog.txtValue, QStringLiteral(".5"));
        EXPECT_EQ(cell(*dialog.grdParms, 2, 3), "3.5");
        const int narrow = dialog.grdParms->ColWidth(3);
        typeInto(*dialog.txtValue, QStringLiteral("0000000000"));
        // The Value column widens to fit the longer text.
        EXPECT_GT(dialog.grdParms->ColWidth(3), narrow);
        clickCell(*dialog.grdParms, 1, 1);
        EXPECT_EQ(dialog.txtValue->Text(), "");
        clickCell(*dialog.grdParms, 2, 1);
        // The typed pieces "3", ".5" and "0000000000" add up to "3.50000000000".
        EXPECT_EQ(dialog.txtValue->Text(), "3.50000000000");
        // Focus given to the grid goes on to the value box.
        dialog.cmdRun->setFocus();
        dialog.grdParms->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(dialog.focusWidget(), dialog.txtValue);
        dialog.cmdExit->click();
    });
    run(kTwo);
}

TEST_F(ParamsTest, ARefusedValueKeepsTheDialogOpenAndAnAcceptedOneRuns) {
    QStringList shown;
    expectParams([&](run::frmParams& dialog) {
        enterValue(dialog, 1, QStringLiteral("two"));
        dialog.cmdRun->click();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(messageTexts().value(0), "Parameter <pId> will not accept the value <two>");
        // A number out of the Long range is refused the same way.
        enterValue(dialog, 1, QStringLiteral("3000000000"));
        dialog.cmdRun->click();
        EXPECT_EQ(messageTexts().value(1),
                  "Parameter <pId> will not accept the value <3000000000>");
        // Neither refusal counts as entered parameters.
        EXPECT_FALSE(state().ParmsEntered);
        enterValue(dialog, 1, QStringLiteral("2"));
        dialog.cmdRun->click();
    });
    // One OK answer for each of the two refused values typed in the dialog.
    platform.expectMessageBox(MsgAnswer::Ok);
    platform.expectMessageBox(MsgAnswer::Ok);
    expectResults(shown);
    run(kById);
    // Item id 2 is Pear.
    EXPECT_EQ(shown, (QStringList{"Pear"}));
    EXPECT_EQ(stored(dbPath, QStringLiteral("TAVRIX_temp")),
              (std::vector<std::optional<std::string>>{"2"}));
}

TEST_F(ParamsTest, CancelRunsNothingAndStoresNothing) {
    // This first run stores "1", so the final check shows that the cancelled run kept it.
    runWith(kById, {QStringLiteral("1")});
    expectParams([&](run::frmParams& dialog) {
        enterValue(dialog, 1, QStringLiteral("x"));
        // The box refusing "x" is scripted just before the click that raises it.
        platform.expectMessageBox(MsgAnswer::Ok);
        dialog.cmdRun->click();
        dialog.cmdExit->click();
    });
    run(kById);
    EXPECT_FALSE(state().ParmsEntered);
    EXPECT_TRUE(platform.scriptDone());
    // The temporary row stays in the grid after the cancelled run.
    EXPECT_EQ(names(*form.grdQDefs).last(), "TAVRIX_temp");
    EXPECT_EQ(stored(dbPath, QStringLiteral("TAVRIX_temp")),
              (std::vector<std::optional<std::string>>{"1"}));
}

TEST_F(ParamsTest, StoredValuesAreOfferedAgainAfterARestartByPosition) {
    // BETWEEN includes its bounds: Apple at 1.5 and Pear at 2 both fall in 1 to 2.
    EXPECT_EQ(runWith(kTwo, {QStringLiteral("1"), QStringLiteral("2")}),
              (QStringList{"Apple", "Pear"}));
    // A new run of the program on the same directory: the settings database was closed and
    // is opened again.
    engine::DBEngine restartedEngine;
    app::Program restarted{shared::DataFolders::Beside(programDir()), restartedEngine, platform,
                           [] {}};
    app::frmMain again{restarted};
    again.Form_Load();
    again.lblDB->setCaption(dbPath);
    // The new form's label and grid are set up the way the fixture sets up its own.
    catalogue::LoadQueryDefGrid(restarted.State(), *again.lblDB, *again.grdQDefs, *again.lblSize);
    // As in SetUp, only the heading row is selected, so the values come from the temporary name.
    again.grdQDefs->setSelStartRow(0);
    again.grdQDefs->setSelEndRow(0);
    QStringList seen;
    expectParams([&](run::frmParams& dialog) {
        seen = values(dialog);
        // Row 1 shows the new SQL's parameter name b, while its value comes from the stored
        // position 1.
        EXPECT_EQ(rowTexts(*dialog.grdParms, 1).value(1), "b");
        dialog.cmdExit->click();
    });
    // Other names, and one parameter fewer: values go by position, surplus ones are dropped.
    again.txtSQL->setText(
        QStringLiteral("PARAMETERS b Currency; SELECT name FROM items WHERE price > b"));
    again.cmdExecute->setEnabled(true);
    again.cmdExecute->click();
    // Stored "1" fills position 1; the stored "2" has no parameter left and is dropped.
    EXPECT_EQ(seen, (QStringList{"1"}));
}

TEST_F(ParamsTest, AStoredNullAndAStoredEmptyTextBothShowAnEmptyValue) {
    // This first run creates the query id entry that the rows below refer to.
    offered(kTwo);
    const int32_t id = withSettings([&](store::SettingsDatabase& s) {
        return *s.SelectQueryId(dbPath.toStdString(), "TAVRIX_temp");
    });
    engine::DBEngine other;
    auto settings = other.Workspaces(0).OpenDatabase(settingsPath());
    const std::string values = "INSERT INTO StickyParameters (query_id, parm_nbr, parm_value) ";
    // Writes the values straight into the settings file through a second engine: an empty text for
    // parameter 1 and Null for parameter 2.
    settings->Execute(values + "VALUES (" + std::to_string(id) + ", 1, '')");
    settings->Execute(values + "VALUES (" + std::to_string(id) + ", 2, Null)");
    // Releasing the handle closes the second engine's hold on the file before the program reads
    // it.
    settings.reset();
    EXPECT_EQ(offered(kTwo), (QStringList{"", ""}));
}

TEST_F(ParamsTest, APermanentQueryDefKeepsItsOwnValuesApartFromTheTemporaryName) {
    runWith(kTwo, {QStringLiteral("0"), QStringLiteral("1")});  // under TAVRIX_temp
    // The grid is reloaded so the row can be found by name in its current contents.
    loadQueryDefGrid();
    selectQueryDef(QStringLiteral("PriceBetween"));
    QStringList shown;
    expectParams([&](run::frmParams& dialog) {
        EXPECT_TRUE(dialog.optPerm->isChecked());
        EXPECT_EQ(dialog.optPerm->text(), "PriceBetween (Permanent saved QueryDef)");
        EXPECT_EQ(dialog.StickyQueryName, "PriceBetween");
        // The permanent name has nothing stored yet, although the temporary name holds 0 and 1.
        EXPECT_EQ(values(dialog), (QStringList{"", ""}));
        enterValue(dialog, 1, QStringLiteral("2"));
        enterValue(dialog, 2, QStringLiteral("4"));
        dialog.cmdRun->click();
    });
    expectResults(shown);
    run(kTwo);
    // Prices from 2 to 4: Pear at 2 and Plum at 3.25.
    EXPECT_EQ(shown, (QStringList{"Pear", "Plum"}));
    EXPECT_EQ(stored(dbPath, QStringLiteral("PriceBetween")),
              (std::vector<std::optional<std::string>>{"2", "4"}));

    // Switching to the temporary name loads its values; RUN then stores under it.
    expectParams([&](run::frmParams& dialog) {
        EXPECT_EQ(values(dialog), (QStringList{"2", "4"}));
        dialog.optTemp->click();
        // cmdLoad replaces the grid's values with those stored under the chosen name.
        dialog.cmdLoad->click();
        EXPECT_EQ(values(dialog), (QStringList{"0", "1"}));
        enterValue(dialog, 2, QStringLiteral("1.5"));
        dialog.cmdRun->click();
    });
    shown.clear();
    expectResults(shown);
    run(kTwo);
    EXPECT_EQ(stored(dbPath, QStringLiteral("TAVRIX_temp")),
              (std::vector<std::optional<std::string>>{"0", "1.5"}));
    // The second run stored under the temporary name only, so PriceBetween keeps 2 and 4.
    EXPECT_EQ(stored(dbPath, QStringLiteral("PriceBetween")),
              (std::vector<std::optional<std::string>>{"2", "4"}));
}

// The temporary row leaves the grid at the start of every run and hands the selection on to its
// neighbour, a permanent QueryDef; its values stay under the temporary name all the same.
TEST_F(ParamsTest, TheSelectedTemporaryRowKeepsTheValuesUnderTheTemporaryName) {
    runWith(kTwo, {QStringLiteral("0"), QStringLiteral("1")});
    selectQueryDef(QStringLiteral("TAVRIX_temp"));
    QStringList shown;
    expectParams([&](run::frmParams& dialog) {
        EXPECT_TRUE(dialog.optTemp->isChecked());
        EXPECT_FALSE(dialog.optPerm->isEnabled());
        EXPECT_EQ(dialog.optPerm->text(), "(Permanent saved QueryDef)");
        EXPECT_EQ(dialog.StickyQueryName, "TAVRIX_temp");
        EXPECT_EQ(values(dialog), (QStringList{"0", "1"}));
        enterValue(dialog, 2, QStringLiteral("3"));
        dialog.cmdRun->click();
    });
    expectResults(shown);
    run(kTwo);
    EXPECT_EQ(stored(dbPath, QStringLiteral("TAVRIX_temp")),
              (std::vector<std::optional<std::string>>{"0", "3"}));
    // No values were ever stored under the neighbour's name.
    EXPECT_TRUE(stored(dbPath, QStringLiteral("PriceBetween")).empty());
}

TEST_F(ParamsTest, TheSameNameInAnotherDatabaseKeepsIndependentValues) {
    runWith(kById, {QStringLiteral("3")});
    const QString firstDb = dbPath;
    // The new database sits in a subfolder of the program directory, so the sticky values are
    // keyed by a different path.
    dbPath = programFile(QStringLiteral("orders db/other.mdb"));
    buildDatabase([](engine::Database& db) {
        db.Execute("CREATE TABLE items (id LONG, name TEXT(50), price CURRENCY, note TEXT(50))");
    });
    openInLabel();
    // The same temporary name under the new path offers nothing.
    EXPECT_EQ(offered(kById), (QStringList{""}));
    EXPECT_EQ(stored(firstDb, QStringLiteral("TAVRIX_temp")),
              (std::vector<std::optional<std::string>>{"3"}));
}

TEST_F(ParamsTest, ASettingsDatabaseThatFailsIsReportedAndNeverLetsTheQueryRun) {
    // With the settings file removed, both loading and storing values fail.
    ASSERT_TRUE(QFile::remove(programFile(QStringLiteral("tavrix.mdb"))));
    platform.expectMessageBox(MsgAnswer::Ok);  // loading the stored values failed
    expectParams([&](run::frmParams& dialog) {
        EXPECT_TRUE(messageTexts().value(0).contains(QStringLiteral("could not be loaded")));
        // The failed load still lists the parameter, with an empty value.
        EXPECT_EQ(rowTexts(*dialog.grdParms, 1), (QStringList{"1", "pId", "LONG", ""}));
        enterValue(dialog, 1, QStringLiteral("1"));
        platform.expectMessageBox(MsgAnswer::Ok);  // storing them failed
        dialog.cmdRun->click();
        EXPECT_TRUE(messageTexts().value(1).contains(QStringLiteral("could not be stored")));
        // The failed store keeps the dialog open, so the query is not run.
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(state().ParmsEntered);
        dialog.cmdExit->click();
    });
    run(kById);
    EXPECT_FALSE(state().ParmsEntered);
    // Every scripted box and window has been used, and no results window was added to the script.
    EXPECT_TRUE(platform.scriptDone());
}

TEST_F(ParamsTest, HelpOpensTheParametersTopic) {
    expectParams([&](run::frmParams& dialog) {
        platform.expectHelp();
        dialog.cmdHelp->click();
        dialog.cmdExit->click();
    });
    run(kById);
    ASSERT_EQ(helpRequests().size(), 1u);
    // The parameters dialog asks for help topic 50.
    EXPECT_EQ(helpRequests()[0].topic, 50);
}

}  // namespace
}  // namespace tavrix::testing

// RUN on action queries: the transaction, the action results window with COMMIT and ROLLBACK,
// and the run leaving no transaction open whatever happens.

#include <QTest>

#include "run/RunFixture.h"
#include "run/frmResult2.h"
#include "shared/TextBox.h"
#include "ui/Grid.h"

namespace tavrix::testing {
namespace {

using ui::MsgAnswer;

// runAction scripts the modal results window, prices reads the price column from the file, and
// inTransaction asks the first workspace.
class ActionRunTest : public RunFixture {
  protected:
    // Runs sql expecting the action results window; decide gets it while it is open and
    // clicks OK itself.
    void runAction(const QString& sql, const std::function<void(run::frmResult2&)>& decide) {
        // The window opens modally inside run, so the expectation must be scripted first; the
        // reference cast throws std::bad_cast if another window opens.
        platform.expectModal(
            [&](QWidget& window) { decide(dynamic_cast<run::frmResult2&>(window)); });
        run(sql);
    }
    std::vector<QStringList> prices() {
        return rowsInFile(QStringLiteral("SELECT price FROM items ORDER BY id"));
    }
    bool inTransaction() { return dbEngine.Workspaces(0).inTransaction(); }
    // The three items' prices in id order, as the run fixture's database starts.
    const std::vector<QStringList> before{{"1.5"}, {"2"}, {"3.25"}};
};

TEST_F(ActionRunTest, UpdateWithCommitKeepsTheChangesInTheFile) {
    const QString sql = QStringLiteral("UPDATE items SET price = price * 2");
    runAction(sql, [&](run::frmResult2& window) {
        EXPECT_EQ(window.windowTitle(), "Action Query Results");
        EXPECT_EQ(window.txtSQL->Text(), sql);
        EXPECT_FALSE(window.txtSQL->isEnabled());
        EXPECT_EQ(window.lblRecsAffected->text(), "3");
        EXPECT_EQ(window.lblExecTime->text(), state().ExecTime);
        EXPECT_TRUE(window.optCommit->isChecked());
        EXPECT_TRUE(window.optCommit->isEnabled() && window.optRollback->isEnabled());
        EXPECT_EQ(window.focusWidget(), window.optCommit);
        // Nothing is kept yet: another program still sees the old prices.
        EXPECT_EQ(prices(), before);
        window.cmdOK->click();
    });
    // Each price doubled: 1.5 to 3, 2 to 4, 3.25 to 6.5.
    EXPECT_EQ(prices(), (std::vector<QStringList>{{"3"}, {"4"}, {"6.5"}}));
    EXPECT_FALSE(inTransaction());
    EXPECT_EQ(state().AffectedCount, 3);
    EXPECT_EQ(state().LoadedSql, sql);
    EXPECT_EQ(state().CurrentDb, nullptr);
    // The run stored its SQL as the temporary QueryDef, which is the grid's last row.
    EXPECT_EQ(names(*form.grdQDefs).last(), "TAVRIX_temp");
    EXPECT_EQ(pointerStack(), arrowOnly);
}

TEST_F(ActionRunTest, UpdateWithRollbackLeavesTheFileAsItWas) {
    runAction(QStringLiteral("UPDATE items SET price = 0 WHERE id < 3"),
              [&](run::frmResult2& window) {
                  // WHERE id < 3 matches ids 1 and 2, so two records.
                  EXPECT_EQ(window.lblRecsAffected->text(), "2");
                  window.optRollback->click();
                  window.cmdOK->click();
              });
    EXPECT_EQ(prices(), before);
    EXPECT_FALSE(inTransaction());
}

TEST_F(ActionRunTest, ADeleteOfNothingOffersNoChoiceAndRollsBack) {
    runAction(QStringLiteral("DELETE FROM items WHERE id = 99"), [&](run::frmResult2& window) {
        EXPECT_EQ(window.lblRecsAffected->text(), "0");
        EXPECT_FALSE(window.optCommit->isEnabled());
        EXPECT_FALSE(window.optRollback->isEnabled());
        EXPECT_FALSE(window.optCommit->isChecked() || window.optRollback->isChecked());
        EXPECT_EQ(window.focusWidget(), window.cmdOK);
        // The transaction is open even when the window offers no choice; closing it ends the
        // transaction without keeping anything.
        EXPECT_TRUE(inTransaction());
        window.cmdOK->click();
    });
    EXPECT_FALSE(inTransaction());
    // All three items remain.
    EXPECT_EQ(rowsInFile(QStringLiteral("SELECT id FROM items")).size(), 3u);
}

// A data-definition query counts no records, but its change to the file is offered for keeping
// all the same: COMMIT preselected, ROLLBACK available.
TEST_F(ActionRunTest, ADataDefinitionQueryCanBeCommittedOrRolledBack) {
    const QString create = QStringLiteral(
        "CREATE TABLE Notes (NoteID COUNTER CONSTRAINT pkNotes PRIMARY KEY, Note TEXT(200))");
    const auto hasNotes = [&] {
        bool found = false;
        // hasNotes reads the file anew on each call, so it shows what was kept after each run.
        changeDatabase([&](engine::Database& db) {
            for (int i = 0; i < db.TableDefs().Count(); ++i)
                found = found || db.TableDefs().Item(i).Name() == "Notes";
        });
        return found;
    };
    runAction(create, [&](run::frmResult2& window) {
        EXPECT_EQ(window.lblRecsAffected->text(), "0");
        EXPECT_TRUE(window.optCommit->isEnabled() && window.optRollback->isEnabled());
        EXPECT_TRUE(window.optCommit->isChecked());
        EXPECT_EQ(window.focusWidget(), window.optCommit);
        window.optRollback->click();
        window.cmdOK->click();
    });
    // Because the rollback undid the CREATE, the same statement can run again below and be kept.
    EXPECT_FALSE(hasNotes());
    runAction(create, [&](run::frmResult2& window) { window.cmdOK->click(); });
    EXPECT_TRUE(hasNotes());
    EXPECT_FALSE(inTransaction());
}

// Enter presses no default button: away from the buttons it does nothing, on a button it presses
// that button.
TEST_F(ActionRunTest, EnterPressesOnlyTheButtonThatHasTheFocus) {
    runAction(QStringLiteral("UPDATE items SET price = 0"), [&](run::frmResult2& window) {
        ASSERT_EQ(window.focusWidget(), window.optCommit);
        // Neither key closes the window or ends the transaction while the focus is on the option
        // button.
        QTest::keyClick(window.optCommit, Qt::Key_Return);
        QTest::keyClick(window.optCommit, Qt::Key_Enter);
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(inTransaction());
        // The help request is scripted before the key reaches the Help button.
        platform.expectHelp();
        window.cmdHelp->setFocus();
        QTest::keyClick(window.cmdHelp, Qt::Key_Return);
        EXPECT_EQ(helpRequests().size(), 1u);
        window.cmdOK->setFocus();
        QTest::keyClick(window.cmdOK, Qt::Key_Return);
        EXPECT_FALSE(window.isVisible());
    });
    EXPECT_FALSE(inTransaction());
    EXPECT_EQ(prices(), (std::vector<QStringList>{{"0"}, {"0"}, {"0"}}));
}

TEST_F(ActionRunTest, AFailingActionIsReportedAndLeavesNoTransactionOpen) {
    // These preset values let the test check that a failing run leaves them untouched.
    state().AffectedCount = 7;
    state().LoadedSql = QStringLiteral("kept");
    state().ExecTime = QStringLiteral("01:02:03");
    platform.expectMessageBox(MsgAnswer::Ok);
    // The insert reuses id 1, and the test expects the engine to refuse it.
    run(QStringLiteral("INSERT INTO items (id, name) VALUES (1, 'Duplicate')"));
    ASSERT_EQ(messageTexts().size(), 1);
    EXPECT_TRUE(messageTexts()[0].startsWith(QStringLiteral("Error executing SQL Error: <")));
    EXPECT_FALSE(inTransaction());
    EXPECT_EQ(pointerStack(), arrowOnly);
    EXPECT_EQ(state().AffectedCount, 7);
    EXPECT_EQ(state().LoadedSql, "kept");
    EXPECT_EQ(state().ExecTime, "01:02:03");
    EXPECT_EQ(rowsInFile(QStringLiteral("SELECT id FROM items")).size(), 3u);
    // The temporary QueryDef stays, with its row.
    EXPECT_EQ(names(*form.grdQDefs).last(), "TAVRIX_temp");
    EXPECT_EQ(tempQueryDefsInFile(), 1);
}

TEST_F(ActionRunTest, CountsAboveTheSixteenBitRangeAreShownExactly) {
    // 40000 is above 32767, the largest signed 16-bit value.
    changeDatabase([](engine::Database& db) { AddNumberedTable(db, "big", 40000); });
    // The preset 12 shows that the run overwrote the count.
    state().AffectedCount = 12;
    runAction(QStringLiteral("UPDATE big SET qty = qty + 1"), [&](run::frmResult2& window) {
        EXPECT_EQ(window.lblRecsAffected->text(), "40000");
        window.optRollback->click();
        window.cmdOK->click();
    });
    EXPECT_EQ(state().AffectedCount, 40000);
}

TEST_F(ActionRunTest, AFailingCommitIsReportedTheWindowClosesAndNoTransactionStays) {
    runAction(QStringLiteral("UPDATE items SET price = 0"), [&](run::frmResult2& window) {
        // The transaction ended behind the window's back: the commit finds none.
        dbEngine.Workspaces(0).Rollback();
        platform.expectMessageBox(MsgAnswer::Ok);
        window.cmdOK->click();
        EXPECT_FALSE(window.isVisible());
    });
    ASSERT_EQ(messageTexts().size(), 1);
    EXPECT_TRUE(messageTexts()[0].contains(QStringLiteral("could not be committed")));
    EXPECT_TRUE(messageTexts()[0].contains(QStringLiteral("3034")));
    EXPECT_TRUE(messageTexts()[0].contains(QStringLiteral("Tavrix.Workspace")));
    EXPECT_FALSE(inTransaction());
    // The rollback discarded the update, so the prices are as before.
    EXPECT_EQ(prices(), before);
}

TEST_F(ActionRunTest, HelpOpensTheActionResultsTopic) {
    runAction(QStringLiteral("DELETE FROM items WHERE id = 99"), [&](run::frmResult2& window) {
        platform.expectHelp();
        window.cmdHelp->click();
        window.cmdOK->click();
    });
    ASSERT_EQ(helpRequests().size(), 1u);
    EXPECT_EQ(helpRequests()[0].topic, 60);
}

}  // namespace
}  // namespace tavrix::testing

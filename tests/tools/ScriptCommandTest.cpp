// Scripts run all or nothing with --transaction, and --emit shows a statement without running
// it.

#include <gtest/gtest.h>

#include <sstream>

#include "ScriptCommand.h"
#include "StatementSplitter.h"
#include "engine/cases/ScratchFolder.h"

namespace tavrix::tools {
namespace {

using namespace engine;

class ScriptCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Each case starts from a new file holding T, whose primary key on ID lets a repeated ID
        // make a statement fail.
        db = workspace().CreateDatabase(folder.file("script.mdb"));
        db->Execute("CREATE TABLE T (ID LONG CONSTRAINT pk PRIMARY KEY, Made DATETIME)");
    }
    Workspace& workspace() { return engine.Workspaces(0); }
    // Runs the script; the error it stopped on, 0 when none.
    int run(const std::string& script, const RunOptions& options) {
        try {
            runStatements(workspace(), *db, splitStatements(script), options, out, err);
        } catch (const EngineError& e) {
            return e.number();
        }
        return 0;
    }
    // Counts the rows through a query and returns the count as text, so cases compare against
    // strings such as "2".
    std::string count() {
        auto recordset = db->OpenRecordset("SELECT Count(*) FROM T");
        return valueToText(recordset->Fields().Item(0).Value());
    }

    // Members are destroyed in reverse order, so db closes before engine and folder are destroyed.
    cases::ScratchFolder folder;
    DBEngine engine;
    std::unique_ptr<Database> db;
    std::ostringstream out, err;
};

TEST_F(ScriptCommandTest, TransactionKeepsAllOrNothing) {
    // The third statement repeats primary key 1, so it fails with 3022 after the first two have
    // already run.
    const char* failing =
        "INSERT INTO T (ID) VALUES (1); INSERT INTO T (ID) VALUES (2); INSERT INTO T (ID) VALUES "
        "(1)";
    RunOptions each;
    EXPECT_EQ(run(failing, each), 3022);
    EXPECT_EQ(count(), "2");  // each statement is its own commit
    EXPECT_EQ(err.str(), "");

    // The rows from the first run are deleted so the transaction run starts from an empty table.
    db->Execute("DELETE FROM T");
    RunOptions whole;
    whole.transaction = true;
    // With transaction set, the failure rolls back both earlier inserts and the workspace leaves
    // its transaction. err reports the failing statement counted from 1 out of the total.
    EXPECT_EQ(run(failing, whole), 3022);
    EXPECT_EQ(count(), "0");
    EXPECT_FALSE(workspace().inTransaction());
    EXPECT_EQ(err.str(),
              "tavrix-sql: statement 3 of 3 failed: the transaction is rolled back, nothing of "
              "the run was kept\n");

    // A run that succeeds under a transaction commits, so both rows stay and no transaction is
    // left open.
    EXPECT_EQ(run("INSERT INTO T (ID) VALUES (1); INSERT INTO T (ID) VALUES (2)", whole), 0);
    EXPECT_EQ(count(), "2");
    EXPECT_FALSE(workspace().inTransaction());
}

TEST_F(ScriptCommandTest, EmitShowsStatementsAndParametersWithoutRunning) {
    RunOptions emit;
    emit.form = OutputForm::EmittedSql;
    EXPECT_EQ(run("PARAMETERS [When] DateTime, Id Long; INSERT INTO T VALUES (Id, [When]); "
                  "SELECT ID FROM T WHERE Made > #1/2/2020#",
                  emit),
              0);
    // Emitting runs nothing, so the INSERT leaves the table empty.
    EXPECT_EQ(count(), "0");
    const std::string text = out.str();
    EXPECT_NE(text.find("INSERT INTO \"T\""), std::string::npos) << text;
    // ?1 is When, which was declared first, even though the INSERT names Id before it. Each
    // placeholder is listed with its name and type in a comment line.
    EXPECT_NE(text.find("--   ?1  When (Date)\n--   ?2  Id (Long)\n"), std::string::npos) << text;
    // The date literal is in the SQL as its day number.
    EXPECT_NE(text.find("43832"), std::string::npos) << text;
}

TEST_F(ScriptCommandTest, JsonGivesOneLinePerStatement) {
    RunOptions json;
    json.form = OutputForm::Json;
    EXPECT_EQ(run("INSERT INTO T VALUES (7, #1/2/2020 6:30#); SELECT * FROM T", json), 0);
    // Each statement gives one line. An action query gives an object with its affected-record
    // count, and a SELECT gives an array of rows with the date in ISO form.
    EXPECT_EQ(out.str(),
              "{\"recordsAffected\":1}\n[{\"ID\":7,\"Made\":\"2020-01-02T06:30:00\"}]\n");
}

}  // namespace
}  // namespace tavrix::tools

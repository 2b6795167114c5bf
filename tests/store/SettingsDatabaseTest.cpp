// The settings database's ten stored queries, each through SettingsDatabase on a copy of the
// file the build makes.

#include <gtest/gtest.h>

#include <QFile>

#include "engine/api/Engine.h"
#include "store/SettingsDatabase.h"
#include "support/ProgramDirTest.h"

namespace tavrix::testing {
namespace {

using store::DisplayOptionRecord;
using store::SettingsDatabase;

// Gives each test its own writable copy of the settings database in its program directory.
class SettingsDatabaseTest : public ProgramDirTest {
  protected:
    void SetUp() override {
        // Kept as std::string because SettingsDatabase takes its path in that form.
        path = programFile(QStringLiteral("tavrix.mdb")).toStdString();
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(TAVRIX_TEST_SETTINGS_DB), QString::fromStdString(path)));
        // Makes the copy readable and writable by its owner, so updates succeed even if the built
        // file was read-only.
        QFile(QString::fromStdString(path)).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    // Each use opens and closes the file, as the program does.
    SettingsDatabase open() { return SettingsDatabase(dbEngine.Workspaces(0), path); }

    // One engine for the fixture's whole life; each open() uses its first workspace.
    engine::DBEngine dbEngine;
    std::string path;
};

TEST_F(SettingsDatabaseTest, ThePathIsTheProgramDirectoryAndTheFixedName) {
    EXPECT_EQ(store::SettingsDatabasePath("/opt/tavrix"), "/opt/tavrix/tavrix.mdb");
}

// Every call opens a new SettingsDatabase, so each read shows the earlier write reached the file;
// an empty path written reads back as an empty string.
TEST_F(SettingsDatabaseTest, LastDbStartsNullAndKeepsWhatIsWritten) {
    EXPECT_EQ(open().SelectLastDb(), "");
    open().UpdateLastDb("C:\\DATA\\SHOP.MDB");
    EXPECT_EQ(open().SelectLastDb(), "C:\\DATA\\SHOP.MDB");
    open().UpdateLastDb("");
    EXPECT_EQ(open().SelectLastDb(), "");
}

TEST_F(SettingsDatabaseTest, DisplayOptionsAreInsertedFoundAndUpdatedByKey) {
    EXPECT_FALSE(open().SelectOptions("SQL Window").has_value());

    // Fields in order: back colour, fore colour, bold, italic, strikethru, underscore, font name,
    // size, as the checks below read them back by name.
    DisplayOptionRecord record{-2147483643, 0x00FF0000, true,       false,
                               true,        false,      "MS Serif", 6.75f};
    open().InsertOptions("SQL Window", record);
    auto found = open().SelectOptions("SQL Window");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->BackColor, -2147483643);
    EXPECT_EQ(found->ForeColor, 0x00FF0000);
    EXPECT_TRUE(found->Bold);
    EXPECT_FALSE(found->Italic);
    EXPECT_TRUE(found->Strikethru);
    EXPECT_FALSE(found->Underscore);
    EXPECT_EQ(found->FontName, "MS Serif");
    EXPECT_FLOAT_EQ(found->Size, 6.75f);
    // Options are keyed by window name; a key never inserted gives no record.
    EXPECT_FALSE(open().SelectOptions("QD Grid").has_value());

    // Updated under the same key, so the reads below must show every changed field.
    DisplayOptionRecord changed{0x0000FFFF, 0, false, true, false, true, "Arial", 12.0f};
    open().UpdateOptions("SQL Window", changed);
    found = open().SelectOptions("SQL Window");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->BackColor, 0x0000FFFF);
    EXPECT_FALSE(found->Bold);
    EXPECT_TRUE(found->Italic);
    EXPECT_TRUE(found->Underscore);
    EXPECT_EQ(found->FontName, "Arial");
    EXPECT_FLOAT_EQ(found->Size, 12.0f);
}

// The ids must be non-zero and differ between two QueryDefs of one database.
TEST_F(SettingsDatabaseTest, StickyQueriesGetDistinctNonZeroIds) {
    EXPECT_FALSE(open().SelectQueryId("C:\\SHOP.MDB", "TAVRIX_temp").has_value());
    open().InsertQuery("C:\\SHOP.MDB", "TAVRIX_temp");
    open().InsertQuery("C:\\SHOP.MDB", "Orders by Date");
    auto temp = open().SelectQueryId("C:\\SHOP.MDB", "TAVRIX_temp");
    auto orders = open().SelectQueryId("C:\\SHOP.MDB", "Orders by Date");
    ASSERT_TRUE(temp && orders);
    EXPECT_NE(*temp, 0);
    EXPECT_NE(*orders, 0);
    EXPECT_NE(*temp, *orders);
    // The same QueryDef name under another database path is not found.
    EXPECT_FALSE(open().SelectQueryId("C:\\OTHER.MDB", "TAVRIX_temp").has_value());
}

// Paths are kept as chosen, so two that differ only in letter case are two databases; a
// QueryDef's name, like the engine's names, is the same in any case.
TEST_F(SettingsDatabaseTest, StickyQueriesTellPathsApartByLetterCase) {
    open().InsertQuery("/data/Shop.mdb", "Orders by Date");
    // Differs from the inserted path only in letter case, so it must not match.
    EXPECT_FALSE(open().SelectQueryId("/data/SHOP.mdb", "Orders by Date").has_value());
    open().InsertQuery("/data/SHOP.mdb", "Orders by Date");
    // The QueryDef name matches in any case while the path must match exactly.
    auto mixed = open().SelectQueryId("/data/Shop.mdb", "ORDERS BY DATE");
    auto upper = open().SelectQueryId("/data/SHOP.mdb", "Orders by Date");
    ASSERT_TRUE(mixed && upper);
    EXPECT_NE(*mixed, *upper);
}

TEST_F(SettingsDatabaseTest, StickyParametersComeBackInParameterOrderAndAreDeletedPerQuery) {
    open().InsertParm(7, 2, "second");
    // Inserted after parameter 2 yet read back first: SelectParms orders by parameter number, not
    // by insertion.
    open().InsertParm(7, 1, "#1/31/1997#");
    open().InsertParm(8, 1, "other query");
    using Values = std::vector<std::optional<std::string>>;
    EXPECT_EQ(open().SelectParms(7), (Values{"#1/31/1997#", "second"}));

    // Deleting query 7's parameters leaves query 8's in place.
    open().DeleteParms(7);
    EXPECT_TRUE(open().SelectParms(7).empty());
    EXPECT_EQ(open().SelectParms(8), (Values{"other query"}));
}

}  // namespace
}  // namespace tavrix::testing

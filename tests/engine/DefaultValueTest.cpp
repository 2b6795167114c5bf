// Field.DefaultValue: kept in the catalogue as written, through closing the file, changes of
// the table that make it again, and files made before fields had default values.

#include <sqlite3.h>

#include "EngineTestSupport.h"
#include "engine/storage/Connection.h"
#include "engine/systables/SystemCatalogue.h"

namespace tavrix::engine::testing {
namespace {

std::vector<std::string> defaultsOf(Database& database, const std::string& table) {
    database.TableDefs().Refresh();
    std::vector<std::string> defaults;
    for (const Field& field : database.TableDefs().Item(table).Fields().items())
        defaults.push_back(field.DefaultValue());
    return defaults;
}

TEST_F(EngineTest, DefaultValuesAreKeptAsWrittenThroughReopenAndRebuild) {
    db->Execute(
        "CREATE TABLE t (id COUNTER CONSTRAINT pk PRIMARY KEY, n LONG DEFAULT -1, "
        "s TEXT(10) DEFAULT \"abc\", d DATETIME DEFAULT Date(), plain LONG)");
    const std::vector<std::string> expected = {"", "-1", "\"abc\"", "Date()", ""};
    EXPECT_EQ(defaultsOf(*db, "t"), expected);

    db->Execute("ALTER TABLE t DROP CONSTRAINT pk");  // makes the stored table again
    db->Execute("ALTER TABLE t ADD COLUMN f BIT DEFAULT No");
    db->Close();
    db = workspace().OpenDatabase(path());
    std::vector<std::string> afterwards = expected;
    afterwards.push_back("No");
    EXPECT_EQ(defaultsOf(*db, "t"), afterwards);
    db->Execute("INSERT INTO t (plain) VALUES (1)");
    EXPECT_EQ(rows(*db, "SELECT n, s, d = Date(), f FROM t"),
              (std::vector<std::vector<std::string>>{{"-1", "abc", "-1", "False"}}));
}

// A file of an earlier version has no place for default values in its catalogue.
TEST_F(EngineTest, FilesWithoutDefaultValuesOpenReadOnlyAndWritable) {
    db->Execute("CREATE TABLE t (n LONG)");
    db.reset();
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path().c_str(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw,
                           "ALTER TABLE TavrixSysFields DROP COLUMN default_value; "
                           "PRAGMA user_version = 0",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
    {
        Connection readOnly(path(), SQLITE_OPEN_READONLY, kSourceDatabase);
        upgradeCatalogue(readOnly, /*readOnly=*/true);
        std::optional<sql::TableShape> shape = SystemCatalogue(readOnly).findTable("t");
        ASSERT_TRUE(shape);
        EXPECT_EQ(shape->columns.at(0).defaultValue, "");
    }
    DBEngine other;
    auto database = other.Workspaces(0).OpenDatabase(path());
    database->Execute("ALTER TABLE t ADD COLUMN m LONG DEFAULT 5");
    database->Execute("INSERT INTO t (n) VALUES (1)");
    EXPECT_EQ(rows(*database, "SELECT n, m FROM t"),
              (std::vector<std::vector<std::string>>{{"1", "5"}}));
}

}  // namespace
}  // namespace tavrix::engine::testing

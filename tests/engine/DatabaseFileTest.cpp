// Opening and creating database files, and the errors for everything that is not one.

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>

#include "EngineTestSupport.h"
#include "support/TestFiles.h"

namespace tavrix::engine::testing {
namespace {

// The first bytes of a Jet file: a page number, "Standard Jet DB" and the version at 0x14.
std::string jetHeader(char version) {
    // Four bytes with the second set to 1 come first, so the 15-byte signature fills offsets 4 to
    // 18.
    std::string header(4, '\0');
    header[1] = 1;
    header += "Standard Jet DB";
    // Zero padding up to 0x14 puts the version byte at offset 20, right after the signature and
    // one zero byte.
    header.resize(0x14, '\0');
    header += version;
    // Only the first 21 bytes are set; the rest of the 2048 are zeros.
    header.resize(2048, '\0');
    return header;
}

TEST_F(EngineTest, CreatesADatabaseThatOpensAgain) {
    EXPECT_EQ(db->Name(), path());
    EXPECT_TRUE(db->Updatable());
    // Closing first makes reopen read the catalogue back from the file, not from the open object.
    db->Close();
    auto again = reopen();
    EXPECT_EQ(again->QueryDefs().Count(), 0);
    // The file now exists, so creating it again must fail with 3204 and leave it alone.
    expectEngineError(3204, [&] { workspace().CreateDatabase(path()); });
}

TEST_F(EngineTest, RefusesWhatIsNotOneOfOurDatabases) {
    writeFile(folder.file("notes.txt"), "just some text, long enough to be read as a header\n");
    writeFile(folder.file("empty.mdb"), "");
    // The same header is used twice, only the version byte differs: 0 must be reported as Jet 3
    // and 1 as Jet 4.
    writeFile(folder.file("jet3.mdb"), jetHeader(0));
    writeFile(folder.file("jet4.mdb"), jetHeader(1));
    {
        // A plain SQLite file with a table but none of our catalogue, which the cases below expect
        // as 3343 naming another program.
        sqlite3* foreign = nullptr;
        sqlite3_open(folder.file("foreign.db").c_str(), &foreign);
        sqlite3_exec(foreign, "CREATE TABLE t (a)", nullptr, nullptr, nullptr);
        sqlite3_close(foreign);
    }
    struct Case {
        std::string path;
        int number;
        std::string mentioned;
    };
    // Each case gives a path, the error number it must raise, and a phrase its description must
    // contain.
    const Case cases[] = {
        {folder.file("missing.mdb"), 3024, "could not be found"},
        {folder.file("no-such-folder/x.mdb"), 3044, "not a valid path"},
        {folder.file(""), 3044, "not a valid path"},
        {"", 3044, "not a valid path"},
        {folder.file("notes.txt"), 3049, "not a database"},
        {folder.file("empty.mdb"), 3049, "not a database"},
        {folder.file("jet3.mdb"), 3343, "Jet 3"},
        {folder.file("jet4.mdb"), 3343, "Jet 4"},
        {folder.file("foreign.db"), 3343, "another program"},
    };
    for (const Case& c : cases) {
        EngineError e = expectEngineError(c.number, [&] { workspace().OpenDatabase(c.path); });
        EXPECT_NE(e.description().find(c.mentioned), std::string::npos)
            << c.path << ": " << e.description();
        // Every one of these failures is raised with the workspace as its source.
        EXPECT_EQ(e.source(), kSourceWorkspace);
    }
}

TEST_F(EngineTest, TellsRealJetFilesApart) {
    const std::pair<const char*, const char*> files[] = {{"testV1997.mdb", "Jet 3"},
                                                         {"testV2000.mdb", "Jet 4"}};
    for (const auto& [name, version] : files) {
        // Real Jet files from the test data folder must name their version and point to the import
        // tool.
        const std::string jetFile =
            tavrix::testing::existingTestFile(std::string(TAVRIX_JET_TESTDATA_DIR) + "/" + name);
        EngineError e = expectEngineError(3343, [&] { workspace().OpenDatabase(jetFile); });
        EXPECT_NE(e.description().find(version), std::string::npos) << e.description();
        EXPECT_NE(e.description().find("tavrix-sql import"), std::string::npos) << e.description();
    }
}

TEST_F(EngineTest, OpensSeveralDatabaseObjectsOnOneFile) {
    db->Execute("CREATE TABLE t (id LONG)");
    auto second = reopen();
    DBEngine otherEngine;  // a second workspace: its own connection to the file
    auto third = otherEngine.Workspaces(0).OpenDatabase(path());
    db->Execute("INSERT INTO t VALUES (1)");
    second->Execute("INSERT INTO t VALUES (2)");
    // The third object, on its own connection, sees both inserts, so each statement outside a
    // transaction reaches the file at once.
    EXPECT_EQ(rows(*third, "SELECT id FROM t ORDER BY id"),
              (std::vector<std::vector<std::string>>{{"1"}, {"2"}}));
    second->Close();
    EXPECT_EQ(rows(*db, "SELECT id FROM t").size(), 2u);
    // Only the closed object fails, with 3420; db on the same file still reads both rows.
    expectEngineError(3420, [&] { second->Execute("DELETE FROM t"); });
}

TEST_F(EngineTest, ALockedDatabaseFailsInsteadOfHanging) {
    db->Execute("CREATE TABLE t (id LONG)");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path().c_str(), &other), SQLITE_OK);

    // Another writer holding its write lock: reading still works, writing gives up.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    auto started = std::chrono::steady_clock::now();
    expectEngineError(3218, [&] { db->Execute("INSERT INTO t VALUES (1)"); });
    // The insert must give up with 3218 in well under 20 seconds instead of waiting for the lock.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
    EXPECT_TRUE(rows(*db, "SELECT id FROM t").empty());

    // An exclusive lock keeps even readers out: opening reports it.
    ASSERT_EQ(sqlite3_exec(other, "COMMIT; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    DBEngine secondEngine;
    // A separate engine has its own connection, which must read the file and so meets the
    // exclusive lock; db's workspace view would not.
    expectEngineError(3045, [&] { secondEngine.Workspaces(0).OpenDatabase(path()); });
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // With the other connection closed, writing works again and another workspace sees the row.
    db->Execute("INSERT INTO t VALUES (1)");
    EXPECT_EQ(rowsInFile("SELECT id FROM t").size(), 1u);
}

TEST_F(EngineTest, ADeferredFileKeepsItsJournalInMemoryAndEndsAsAnOrdinaryFile) {
    const std::string building = folder.file("building.mdb");
    {
        DBEngine builder;
        Workspace& workspace = builder.Workspaces(0);
        auto database = workspace.CreateDatabase(building, Durability::Deferred);
        database->Execute("CREATE TABLE t (id LONG)");
        workspace.BeginTrans();
        database->Execute("INSERT INTO t VALUES (1)");
        // While the outer transaction is pending no -journal file exists beside the database: the
        // journal is kept in memory.
        EXPECT_FALSE(std::filesystem::exists(building + "-journal"));
        workspace.BeginTrans();
        database->Execute("INSERT INTO t VALUES (2)");
        // Rollback undoes only the inner insert of 2; the outer commit keeps 1.
        workspace.Rollback();
        workspace.CommitTrans();
        EXPECT_EQ(rows(*database, "SELECT id FROM t"),
                  (std::vector<std::vector<std::string>>{{"1"}}));
    }
    // Run after the builder's engine is gone; a file that does not exist raises 3051.
    syncDatabaseFile(building, "test");
    expectEngineError(3051, [&] { syncDatabaseFile(folder.file("missing.mdb"), "test"); });

    // Nothing of the building connection's settings stays with the file.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(building.c_str(), &other), SQLITE_OK);
    sqlite3_stmt* mode = nullptr;
    sqlite3_prepare_v2(other, "PRAGMA journal_mode", -1, &mode, nullptr);
    ASSERT_EQ(sqlite3_step(mode), SQLITE_ROW);
    // "delete" is SQLite's default journal mode, so no setting of the building connection stayed
    // in the file.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)), "delete");
    sqlite3_finalize(mode);
    sqlite3_close(other);
    DBEngine reader;
    auto reopened = reader.Workspaces(0).OpenDatabase(building);
    EXPECT_EQ(rows(*reopened, "SELECT id FROM t"), (std::vector<std::vector<std::string>>{{"1"}}));
}

// An index on text keeps the order it was built in. A file last written with another text
// order (here JETTEXT backwards) has its text indexes rebuilt when it is opened, so lookups
// through them find their rows again.
TEST_F(EngineTest, RebuildsTextIndexesBuiltInAnEarlierOrder) {
    db->Execute("CREATE TABLE w (t TEXT(10) CONSTRAINT pk PRIMARY KEY)");
    for (const char* t : {"Århus", "Bergen", "apple", "Zürich", "zebra", "Oslo"})
        db->Execute(std::string("INSERT INTO w VALUES ('") + t + "')");
    db->Close();
    sqlite3* raw = nullptr;
    sqlite3_open(path().c_str(), &raw);
    // Reverses memcmp over the common prefix and puts the longer text first: "ab" sorts after
    // "abc".
    auto backwards = [](void*, int lengthA, const void* a, int lengthB, const void* b) {
        int c = std::memcmp(a, b, static_cast<size_t>(std::min(lengthA, lengthB)));
        return c != 0 ? -c : lengthB - lengthA;
    };
    sqlite3_create_collation(raw, "JETTEXT", SQLITE_UTF8, nullptr, backwards);
    // REINDEX rebuilds every JETTEXT index in this reversed order, and user_version is set back to
    // 0.
    sqlite3_exec(raw, "REINDEX JETTEXT; PRAGMA user_version = 0", nullptr, nullptr, nullptr);
    sqlite3_close(raw);

    // Each lookup differs in case from the stored text and must find exactly one row through a
    // fresh workspace, which holds only if the index was rebuilt in the engine's own order.
    for (const char* t : {"ÅRHUS", "bergen", "Apple", "zürich", "ZEBRA", "oslo"})
        EXPECT_EQ(rowsInFile(std::string("SELECT Count(*) FROM w WHERE t = '") + t + "'"),
                  (std::vector<std::vector<std::string>>{{"1"}}))
            << t;
}

TEST_F(EngineTest, OnlyTheDefaultWorkspaceExists) {
    // Index 1 does not exist, so Workspaces raises 3265.
    expectEngineError(3265, [&] { engine.Workspaces(1); });
}

}  // namespace
}  // namespace tavrix::engine::testing

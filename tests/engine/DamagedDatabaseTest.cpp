// Databases of ours that are damaged, and SQLite files that only look like ours: opening and
// reading them ends in an engine error saying so (3049), never in a crash or a wrong answer.

#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "EngineTestSupport.h"
#include "engine/systables/SystemCatalogue.h"

namespace tavrix::engine::testing {
namespace {

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Opens the file and reads all of it the way the windows do: the queries and their SQL,
// every table's fields and rows. The first engine error ends it.
int firstError(Workspace& workspace, const std::string& path) {
    try {
        auto database = workspace.OpenDatabase(path);
        for (int q = 0; q < database->QueryDefs().Count(); ++q) database->QueryDefs().Item(q).SQL();
        for (int t = 0; t < database->TableDefs().Count(); ++t) {
            const std::string name = database->TableDefs().Item(t).Name();
            if (isSystemTableName(name)) continue;
            auto rows = database->OpenRecordset("SELECT * FROM [" + name + "]");
            while (!rows->Eof()) rows->MoveNext();
        }
    } catch (const EngineError& error) {
        EXPECT_FALSE(error.description().empty());
        return error.number();
    }
    return 0;
}

TEST_F(EngineTest, ADamagedDatabaseIsReportedAsDamaged) {
    db->Execute("CREATE TABLE Parts (id COUNTER PRIMARY KEY, code TEXT(20))");
    workspace().BeginTrans();
    for (int i = 0; i < 2000; ++i)
        db->Execute("INSERT INTO Parts (code) VALUES ('part number " + std::to_string(i) + "')");
    workspace().CommitTrans();
    db->CreateQueryDef("all parts", "SELECT * FROM Parts");
    db.reset();
    const std::string sound = bytesOf(path());
    constexpr size_t kPage = 4096;
    ASSERT_GT(sound.size(), 8 * kPage);

    std::string everyPageScribbled = sound;  // all but the header page
    for (size_t at = kPage; at < everyPageScribbled.size(); at += 97)
        everyPageScribbled[at] ^= 0x5a;
    std::string headerDamaged = sound;
    headerDamaged.replace(16, 8, "\xff\xff\xff\xff\xff\xff\xff\xff");  // page size and versions
    {
        sqlite3* bare = nullptr;  // our application id, none of our catalogue
        sqlite3_open(folder.file("bare.mdb").c_str(), &bare);
        sqlite3_exec(bare, "PRAGMA application_id = 1415673464; CREATE TABLE t (a)", nullptr,
                     nullptr, nullptr);
        sqlite3_close(bare);
    }
    const std::pair<std::string, std::string> files[] = {
        {"cut in half", sound.substr(0, sound.size() / 2)},
        {"cut to its first bytes", sound.substr(0, 50)},
        {"every page scribbled on", everyPageScribbled},
        {"header damaged", headerDamaged},
    };
    for (const auto& [name, bytes] : files) {
        writeFile(folder.file(name + ".mdb"), bytes);
        EXPECT_EQ(firstError(workspace(), folder.file(name + ".mdb")), 3049) << name;
    }
    EXPECT_EQ(firstError(workspace(), folder.file("bare.mdb")), 3049);
    EXPECT_EQ(firstError(workspace(), path()), 0);  // the sound file, for comparison
}

}  // namespace
}  // namespace tavrix::engine::testing

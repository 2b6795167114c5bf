#pragma once
// Shared fixture for the object API tests: a fresh folder per test with a new database in it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "engine/api/Engine.h"
#include "engine/cases/ScratchFolder.h"

namespace tavrix::engine::testing {

using TempFolder = cases::ScratchFolder;

// Makes the file hold exactly these bytes: a damaged or foreign file made on the spot.
inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs `action` and checks it raises an EngineError with `number`; gives the error back.
inline EngineError expectEngineError(int number, const std::function<void()>& action) {
    try {
        action();
    } catch (const EngineError& e) {
        EXPECT_EQ(e.number(), number) << e.description();
        return e;
    }
    ADD_FAILURE() << "no EngineError " << number << " was raised";
    return EngineError(0, "", "");
}

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override { db = workspace().CreateDatabase(path()); }

    Workspace& workspace() { return engine.Workspaces(0); }
    std::string path() const { return folder.file("test.mdb"); }
    // Another Database object in the same workspace: it shares the workspace's view.
    std::unique_ptr<Database> reopen() { return workspace().OpenDatabase(path()); }
    // The file as another program sees it: through a workspace of its own.
    std::vector<std::vector<std::string>> rowsInFile(const std::string& sql) {
        DBEngine other;
        auto database = other.Workspaces(0).OpenDatabase(path());
        return rows(*database, sql);
    }

    // All rows of a query, each value through valueToText, Null as "<Null>".
    std::vector<std::vector<std::string>> rows(Database& database, const std::string& sql) {
        return readAll(*database.OpenRecordset(sql));
    }
    static std::vector<std::vector<std::string>> readAll(Recordset& recordset) {
        std::vector<std::vector<std::string>> out;
        for (; !recordset.Eof(); recordset.MoveNext()) {
            std::vector<std::string> row;
            for (const Field& field : recordset.Fields().items())
                row.push_back(field.Value().isNull() ? "<Null>" : valueToText(field.Value()));
            out.push_back(row);
        }
        return out;
    }

    TempFolder folder;
    DBEngine engine;
    std::unique_ptr<Database> db;
};

}  // namespace tavrix::engine::testing

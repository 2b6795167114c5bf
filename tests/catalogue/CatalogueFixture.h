#pragma once
// The main window loaded but not shown (so no activation opens the chooser), and a user
// database built through the engine in the test's program directory, under a lower-case
// name. Grid cells are read back through the grid's own members.

#include <QStringList>
#include <functional>
#include <memory>
#include <string>

#include "app/FrameFixture.h"

namespace tavrix::ui {
class Grid;
}

namespace tavrix::testing {

// Catalogue dates a test pins (SQLite SET clause for created and updated) and the texts the grids
// show for them.
inline constexpr const char* kPinnedDatesSql = "created = 45356.5, updated = 45357.75";
inline constexpr const char* kPinnedCreated = "3/5/2024 12:00:00 PM";
inline constexpr const char* kPinnedUpdated = "3/6/2024 6:00:00 PM";

class CatalogueFixture : public FrameFixture {
  protected:
    void SetUp() override;

    // Builds the user database: build gets it freshly created and may fill it.
    void buildDatabase(const std::function<void(engine::Database&)>& build);
    // Shows the database as the open one, in lblDB.
    void openInLabel();
    // A use of the user database through an engine of its own, as another program makes it.
    void changeDatabase(const std::function<void(engine::Database&)>& change);
    // Runs SQLite SQL on the user database's file behind the engine's back: to shape its
    // catalogue as a foreign or damaged file has it, or to pin the dates it holds.
    void rewriteDatabaseFile(const std::string& sqliteSql);

    static QString cell(ui::Grid& grid, int row, int col);
    static QStringList rowTexts(ui::Grid& grid, int row);
    // Column 1 of every body row.
    static QStringList names(ui::Grid& grid);

    QString dbPath;
    app::frmMain form{program};
};

}  // namespace tavrix::testing

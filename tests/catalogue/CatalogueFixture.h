#pragma once
// The main window loaded but not shown (so no activation opens the chooser), and a user
// database built through the engine in the test's program directory, under a lower-case
// name. Grid cells are read back through the grid's own members.

#include <QStringList>
#include <functional>
#include <memory>

#include "app/FrameFixture.h"

namespace tavrix::ui {
class Grid;
}

namespace tavrix::testing {

class CatalogueFixture : public FrameFixture {
  protected:
    void SetUp() override;

    // Builds the user database: build gets it freshly created and may fill it.
    void buildDatabase(const std::function<void(engine::Database&)>& build);
    // Shows the database as the open one, in lblDB.
    void openInLabel();
    // A use of the user database through an engine of its own, as another program makes it.
    void changeDatabase(const std::function<void(engine::Database&)>& change);

    static QString cell(ui::Grid& grid, int row, int col);
    static QStringList rowTexts(ui::Grid& grid, int row);
    // Column 1 of every body row.
    static QStringList names(ui::Grid& grid);

    QString dbPath;
    app::frmMain form{program};
};

}  // namespace tavrix::testing

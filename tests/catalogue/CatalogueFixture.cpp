/*
 * Helpers behind CatalogueFixture. SetUp loads the main form and fixes the user database's path
 * inside an "orders db" subdirectory. Databases are built and changed through engines separate
 * from the fixture's own dbEngine, or rewritten through SQLite directly. Grid cells are read by
 * moving the grid's current row and column and then reading its Text, so every read leaves the
 * grid's position on the last cell read.
 */
#include "catalogue/CatalogueFixture.h"

#include <sqlite3.h>

#include <QDir>

#include "shared/PanelLabel.h"
#include "ui/Grid.h"

namespace tavrix::testing {

void CatalogueFixture::SetUp() {
    FrameFixture::SetUp();
    form.Form_Load();
    // The path has a space in a directory name, so every helper must hand it on whole rather than
    // split it.
    dbPath = programFile(QStringLiteral("orders db/shop.mdb"));
    // The directory must exist before buildDatabase creates its file there; QDir::mkpath also
    // returns true when the path already exists.
    ASSERT_TRUE(QDir(programDir()).mkpath(QStringLiteral("orders db")));
}

void CatalogueFixture::buildDatabase(const std::function<void(engine::Database&)>& build) {
    // A DBEngine of its own per build; db goes out of scope when the function returns.
    engine::DBEngine builder;
    auto db = builder.Workspaces(0).CreateDatabase(dbPath.toStdString());
    build(*db);
}

void CatalogueFixture::openInLabel() { form.lblDB->setCaption(dbPath); }

void CatalogueFixture::changeDatabase(const std::function<void(engine::Database&)>& change) {
    engine::DBEngine other;
    auto db = other.Workspaces(0).OpenDatabase(dbPath.toStdString());
    change(*db);
}

void CatalogueFixture::rewriteDatabaseFile(const std::string& sqliteSql) {
    sqlite3* handle = nullptr;
    // Opens the file as plain SQLite, without going through any engine.
    ASSERT_EQ(sqlite3_open(dbPath.toUtf8().constData(), &handle), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(handle, sqliteSql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "") << " in " << sqliteSql;
    // sqlite3_free accepts a null pointer, so it is called whether or not an error text was set.
    sqlite3_free(error);
    sqlite3_close(handle);
}

QString CatalogueFixture::cell(ui::Grid& grid, int row, int col) {
    // Moving row and column is a side effect: the grid stays on the last cell read.
    grid.setRow(row);
    grid.setCol(col);
    return grid.Text();
}

QStringList CatalogueFixture::rowTexts(ui::Grid& grid, int row) {
    QStringList texts;
    for (int col = 0; col < grid.Cols(); ++col) texts << cell(grid, row, col);
    return texts;
}

QStringList CatalogueFixture::names(ui::Grid& grid) {
    QStringList all;
    // Starts at 1 to skip the heading row; column 1 holds the name.
    for (int row = 1; row < grid.Rows(); ++row) all << cell(grid, row, 1);
    return all;
}

}  // namespace tavrix::testing

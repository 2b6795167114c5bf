#include "CatalogueFixture.h"

#include <QDir>

#include "app/PanelLabel.h"
#include "ui/Grid.h"

namespace tavrix::testing {

void CatalogueFixture::SetUp() {
    FrameFixture::SetUp();
    form.Form_Load();
    dbPath = programFile(QStringLiteral("orders db/shop.mdb"));
    ASSERT_TRUE(QDir(programDir()).mkpath(QStringLiteral("orders db")));
}

void CatalogueFixture::buildDatabase(const std::function<void(engine::Database&)>& build) {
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

QString CatalogueFixture::cell(ui::Grid& grid, int row, int col) {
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
    for (int row = 1; row < grid.Rows(); ++row) all << cell(grid, row, 1);
    return all;
}

}  // namespace tavrix::testing

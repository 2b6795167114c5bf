#include "querydefs/SelectedQueryDef.h"

#include "ui/Grid.h"

namespace tavrix::querydefs {

namespace {

constexpr int kNameColumn = 1;

QString NameIn(ui::Grid& grid, int row) {
    grid.setRow(row);
    grid.setCol(kNameColumn);
    return grid.Text();
}

}  // namespace

QString ReadSelectedName(ui::Grid& grid) { return NameIn(grid, grid.SelStartRow()); }

bool KeepSelectionOn(ui::Grid& grid, const QString& name) {
    if (NameIn(grid, grid.SelStartRow()) == name) return true;
    for (int row = 0; row < grid.Rows(); ++row) {
        if (NameIn(grid, row) == name) {
            grid.setSelStartRow(row);
            grid.setSelEndRow(row);
            return true;
        }
    }
    return false;
}

}  // namespace tavrix::querydefs

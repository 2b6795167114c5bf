/*
 * Reads and selects rows by column 1 of the catalogue grids; each read moves the grid's current
 * cell.
 */
#include "shared/GridSelection.h"

#include "ui/Grid.h"

namespace tavrix::shared {

QString NameInRow(ui::Grid& grid, int row) {
    grid.setRow(row);
    grid.setCol(kNameColumn);
    return grid.Text();
}

// Moves the current cell to column 1 of the selection's first row.
QString SelectedName(ui::Grid& grid) { return NameInRow(grid, grid.SelStartRow()); }

void SelectQueryDefRow(ui::Grid& grid, int row) {
    grid.setSelStartRow(row);
    grid.setSelEndRow(row);
    grid.setSelStartCol(kNameColumn);
    // The selection ends at the grid's last column.
    grid.setSelEndCol(grid.Cols() - 1);
}

}  // namespace tavrix::shared

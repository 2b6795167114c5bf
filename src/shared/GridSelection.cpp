#include "shared/GridSelection.h"

#include "ui/Grid.h"

namespace tavrix::shared {

QString NameInRow(ui::Grid& grid, int row) {
    grid.setRow(row);
    grid.setCol(kNameColumn);
    return grid.Text();
}

QString SelectedName(ui::Grid& grid) { return NameInRow(grid, grid.SelStartRow()); }

}  // namespace tavrix::shared

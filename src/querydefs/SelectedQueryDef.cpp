/*
 * Searches the rows from the top, heading row included, but only when the selection names
 * something other than name. On a match it moves both the start and the end of the selection to
 * that row.
 */
#include "querydefs/SelectedQueryDef.h"

#include "shared/GridSelection.h"
#include "ui/Grid.h"

namespace tavrix::querydefs {

using shared::NameInRow;

bool KeepSelectionOn(ui::Grid& grid, const QString& name) {
    if (shared::SelectedName(grid) == name) return true;
    for (int row = 0; row < grid.Rows(); ++row) {
        if (NameInRow(grid, row) == name) {
            grid.setSelStartRow(row);
            grid.setSelEndRow(row);
            return true;
        }
    }
    return false;
}

}  // namespace tavrix::querydefs

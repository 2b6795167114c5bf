#pragma once
// The QueryDef a command works on (shared::SelectedName of the QueryDef grid) stays selected
// while the command changes the grid around it.

#include <QString>

namespace tavrix::ui {
class Grid;
}

namespace tavrix::querydefs {

// Rows come and go around the selected one while a command runs (the temporary row is removed
// and written again as the last row). When the selection no longer starts on the row named
// name, it moves to the first row so named, keeping its columns. True when such a row is found,
// and then it is also the grid's current row; false when there is none.
bool KeepSelectionOn(ui::Grid& grid, const QString& name);

}  // namespace tavrix::querydefs

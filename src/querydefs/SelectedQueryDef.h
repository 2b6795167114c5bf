#pragma once
// The QueryDef a command works on: the one named in column 1 of the QueryDef grid's row where
// the selection starts.

#include <QString>

namespace tavrix::ui {
class Grid;
}

namespace tavrix::querydefs {

// Makes column 1 of the selection's first row the current cell and gives its text, untrimmed.
QString ReadSelectedName(ui::Grid& grid);

// Rows come and go around the selected one while a command runs (the temporary row is removed
// and written again as the last row). When the selection no longer starts on the row named
// name, it moves to the first row so named, keeping its columns. True when such a row is found,
// and then it is also the grid's current row; false when there is none.
bool KeepSelectionOn(ui::Grid& grid, const QString& name);

}  // namespace tavrix::querydefs

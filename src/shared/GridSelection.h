#pragma once
// Reading names out of the catalogue grids (QueryDefs, tables, columns), which all keep the
// name in column 1, and selecting a QueryDef's row. Reading a cell makes it the grid's current
// cell, as the grid's own Row/Col/Text reading does.

#include <QString>

namespace tavrix::ui {
class Grid;
}

namespace tavrix::shared {

inline constexpr int kNameColumn = 1;

// Column 1 of row, made the current cell first; its text untrimmed.
QString NameInRow(ui::Grid& grid, int row);

// Column 1 of the selection's first row: the name of the selected QueryDef, table or column.
QString SelectedName(ui::Grid& grid);

// Selects a QueryDef's row from column 1 (after the number) to the last column.
void SelectQueryDefRow(ui::Grid& grid, int row);

}  // namespace tavrix::shared

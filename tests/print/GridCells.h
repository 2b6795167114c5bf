#pragma once
// Print tests fill grids from a table of cell texts, the heading row first.

#include <QStringList>
#include <vector>

#include "ui/Grid.h"

namespace tavrix::testing {

using Cells = std::vector<QStringList>;

// Makes the grid exactly as large as the table and writes every cell.
inline void Fill(ui::Grid& grid, const Cells& rows) {
    grid.setRows(static_cast<int>(rows.size()));
    grid.setCols(static_cast<int>(rows.front().size()));
    for (int row = 0; row < grid.Rows(); ++row)
        for (int col = 0; col < grid.Cols(); ++col) {
            grid.setRow(row);
            grid.setCol(col);
            grid.setText(rows[row][col]);
        }
}

}  // namespace tavrix::testing

#pragma once
// The grid cell writer. The grids of the program are filled one cell at a time through
// SetGridCell, which widens the cell's column so its text fits, and the large results grid in
// one piece through SetGridCells, which ends the same way: the text is measured on the
// form's hidden measuring label, which CopyGridFont first gives the grid's font, so a width
// measured on the label is the width of the text in the grid.

#include <QString>
#include <cstdint>

#include "ui/CellTexts.h"

namespace tavrix::ui {
class Grid;
class MeasureLabel;
}  // namespace tavrix::ui

namespace tavrix::shared {

// Room left beside the widest text of a column, in twips; also the width every grid loader
// gives each column before it writes its first cell.
inline constexpr int kCellPaddingTwips = 50;

// Writes text into (row, col), which stays the grid's current cell, after widening the column
// to the text's width plus the padding, rounded to the nearest twip. Columns never narrow.
void SetGridCell(int16_t row, int16_t col, ui::MeasureLabel& measure, ui::Grid& grid,
                 const QString& text);

// Writes every cell of the grid, whole rows of texts (row-major, a text for every column), the
// grid taking as many rows as they make; the end is what writing them cell by cell with
// SetGridCell would leave: each column widened to its widest text (a text sharing the span of
// the one above it is not measured again) and the last cell current. The grid is
// reset once rather than signalled per cell, which is what makes filling a large grid cheap.
void SetGridCells(ui::CellTexts cells, ui::MeasureLabel& measure, ui::Grid& grid);

// Gives the measuring label the grid's font name, bold, italic, size, underline and
// strikethrough, in that order.
void CopyGridFont(const ui::Grid& grid, ui::MeasureLabel& measure);

// Sets every column of the grid to the padding width, as each load starts.
void ResetColumnWidths(ui::Grid& grid);

// The text with leading and trailing spaces (only spaces) removed.
QString TrimSpaces(const QString& text);

}  // namespace tavrix::shared

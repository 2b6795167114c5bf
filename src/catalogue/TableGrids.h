#pragma once
// The table grid (grdTables) and the column grid (grdColumns): the user tables of the open
// database, and the fields of the table in the table grid's first selected row. Each load
// opens the database by the path dbLabel shows and closes it again. Row 0 holds the headings,
// column 0 the row number.

#include <cstdint>

class QLabel;

namespace tavrix::engine {
class Field;
class TableDef;
}  // namespace tavrix::engine
namespace tavrix::ui {
class Grid;
class MeasureLabel;
}  // namespace tavrix::ui
namespace tavrix::shared {
struct AppState;
class MainWindowParts;
}  // namespace tavrix::shared

namespace tavrix::catalogue {

// False for system objects and hidden tables; attached tables are listed like local ones.
bool IsListedTable(int32_t attributes);

// Fills the table grid. A database that can't be opened leaves the grid as it was and goes
// to the caller. True when it ran to the end.
bool LoadTableGrid(shared::AppState& state, const QLabel& dbLabel, ui::Grid& grid,
                   ui::MeasureLabel& measure);
// Writes row's number, the table's name, record count and two dates. Always true.
bool LoadTableRow(ui::Grid& grid, ui::MeasureLabel& measure, int16_t row,
                  engine::TableDef& tableDef);

// Fills the column grid with the fields of the table named in the table grid's first selected
// row, and keeps that name in SelectedTable; a table without fields shows one row of single
// spaces. The column grid is hidden and the hourglass shows while it loads; both come back
// also when the load fails. A failure (the database or the table has gone) leaves the column
// grid and SelectedTable as they were and goes to the caller. True when it ran to the end.
bool LoadColumnGrid(shared::AppState& state, const QLabel& dbLabel, ui::Grid& tableGrid,
                    ui::Grid& columnGrid, ui::MeasureLabel& measure);
// Writes row's number, the field's name, type name, size, "FIXED"/"VAR." and "YES"/"NO".
// Always true.
bool LoadColumnRow(ui::Grid& grid, ui::MeasureLabel& measure, int16_t row, engine::Field& field);

// The table grid's click: shows the columns of the table clicked, unless they already show
// (the name compared case-sensitively with SelectedTable), then hands the focus back to the
// SQL window. A failed column load keeps SelectedTable on the table whose columns still show.
void TableGridClick(shared::MainWindowParts& form);

}  // namespace tavrix::catalogue

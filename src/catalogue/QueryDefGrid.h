#pragma once
// The QueryDef grid (grdQDefs): one row per QueryDef of the open database, in the order the
// engine yields them, with its parameter count, type, flags and dates; row 0 holds the
// headings, column 0 the row number. It also keeps the row of the temporary QueryDef
// "TAVRIX_temp" through which RUN, ADD and CHG try the SQL window's text.

#include <QString>
#include <cstdint>

class QLabel;

namespace tavrix::engine {
class QueryDef;
}
namespace tavrix::ui {
class Grid;
class MeasureLabel;
class Platform;
}  // namespace tavrix::ui
namespace tavrix::shared {
struct AppState;
}

namespace tavrix::catalogue {

// The name shown for an engine query type code; "OTHER" for codes without one (112).
QString QueryDefTypeName(int typeCode);

// Fills the grid from the database whose path is dbLabel's caption. Every step skips its own
// failure: a database that can't be opened leaves the heading row alone. Always true.
bool LoadQueryDefGrid(shared::AppState& state, const QLabel& dbLabel, ui::Grid& grid,
                      ui::MeasureLabel& measure);

// Writes one QueryDef into row. When the engine can't analyse its SQL, the user is asked
// whether to load it anyway: Yes shows "?" as its parameter count, No writes nothing and
// gives false. A cell whose value can't be read keeps what it held.
bool LoadQueryDefRow(ui::Platform& platform, ui::Grid& grid, ui::MeasureLabel& measure, int16_t row,
                     engine::QueryDef& queryDef);

// Rewrites the temporary row in place with queryDef, or adds it at the end when the grid has
// none. A failure goes to the caller.
void ShowTempRow(ui::Platform& platform, ui::Grid& grid, ui::MeasureLabel& measure,
                 engine::QueryDef& queryDef);

// Removes the temporary row, also when it is the only data row; nothing without one.
void RemoveTempRow(ui::Grid& grid);

}  // namespace tavrix::catalogue

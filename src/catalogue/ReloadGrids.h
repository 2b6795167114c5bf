#pragma once
// Reloads the QueryDef, table and column grids from the database whose path is dbLabel's
// caption, in that order. Used by Sel. DB and Refresh; the SQL window is not touched.

class QLabel;

namespace tavrix::ui {
class Grid;
class MeasureLabel;
}  // namespace tavrix::ui

namespace tavrix::catalogue {

void ReloadGrids(const QLabel& dbLabel, ui::Grid& grdQDefs, ui::Grid& grdTables,
                 ui::Grid& grdColumns, ui::MeasureLabel& measure);

}  // namespace tavrix::catalogue

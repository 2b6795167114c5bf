#pragma once
// PRINT of the select results window: after the printer dialog, a header with the database,
// the date and the query's SQL, then the result grid as text columns, as one print job. The
// command reports nothing: a cancelled printer dialog or a printer failure ends it silently.

#include <QString>

namespace tavrix::ui {
class Grid;
class Platform;
}  // namespace tavrix::ui

namespace tavrix::print {

// dbCaption is the open database's path as the main window shows it; sql the SQL window's
// text at the moment of printing.
void PrintResultSet(ui::Platform& platform, const QString& dbCaption, const QString& sql,
                    ui::Grid& grdResult);

}  // namespace tavrix::print

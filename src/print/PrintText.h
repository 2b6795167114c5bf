#pragma once
// Printing a grid as text columns, and the date line of the printed headers. Shared by the
// listings of the main window and the result set print of the select results window.

#include <QDateTime>
#include <QString>

namespace tavrix::ui {
class Grid;
class Printer;
}  // namespace tavrix::ui

namespace tavrix::print {

// Every row of the grid, fixed heading row and column included: each column as wide, in
// characters, as its longest text, one character apart, starting at print column 2; one empty
// line after the heading row. The grid's current cell moves as its cells are read.
void PrintText(ui::Grid& grid, ui::Printer& printer);

// "dd mmm yyyy hh:nn AM/PM": e.g. "05 Mar 1997 02:07 PM".
QString PrintDateLine(const QDateTime& when);

}  // namespace tavrix::print

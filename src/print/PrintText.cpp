/*
 * Lays a grid out as fixed-width text in two passes: one reads every cell to find each column's
 * widest text, and the other prints each cell at a print column computed from those widths. The
 * date line uses the C locale, so month names and AM/PM do not follow the user's locale.
 */
#include "print/PrintText.h"

#include <QLocale>
#include <vector>

#include "ui/Grid.h"
#include "ui/Printer.h"

namespace tavrix::print {

namespace {

QString CellText(ui::Grid& grid, int row, int col) {
    grid.setRow(row);
    grid.setCol(col);
    return grid.Text();
}

}  // namespace

void PrintText(ui::Grid& grid, ui::Printer& printer) {
    std::vector<qsizetype> widths(static_cast<std::size_t>(grid.Cols()), 0);
    for (int row = 0; row < grid.Rows(); ++row)
        for (int col = 0; col < grid.Cols(); ++col)
            widths[col] = std::max(widths[col], CellText(grid, row, col).size());

    for (int row = 0; row < grid.Rows(); ++row) {
        // For example, widths 4 and 6 put column 0 at print column 2 and column 1 at 2+4+1 = 7.
        qsizetype column = 2;
        for (int col = 0; col < grid.Cols(); ++col) {
            printer.moveToColumn(static_cast<int>(column));
            printer.print(CellText(grid, row, col));
            column += widths[col] + 1;
        }
        printer.endLine();
        if (row == 0) printer.endLine();
    }
}

QString PrintDateLine(const QDateTime& when) {
    return QLocale::c().toString(when, QStringLiteral("dd MMM yyyy hh:mm AP"));
}

}  // namespace tavrix::print

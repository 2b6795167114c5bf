#include "catalogue/GridCell.h"

#include <algorithm>
#include <cmath>

#include "ui/Grid.h"
#include "ui/MeasureLabel.h"

namespace tavrix::catalogue {

namespace {

double PaddedWidth(ui::MeasureLabel& measure, const QString& text) {
    measure.setCaption(text);
    return measure.Width() + kCellPaddingTwips;
}

// Widening to the widest of several texts at once ends where widening to each in turn would:
// rounding keeps the order of the widths.
void WidenColumn(ui::Grid& grid, int col, double wanted) {
    if (wanted > grid.ColWidth(col)) grid.setColWidth(col, static_cast<int>(std::lround(wanted)));
}

}  // namespace

void SetGridCell(int16_t row, int16_t col, ui::MeasureLabel& measure, ui::Grid& grid,
                 const QString& text) {
    grid.setRow(row);
    grid.setCol(col);
    WidenColumn(grid, col, PaddedWidth(measure, text));
    grid.setText(text);
}

void SetGridCells(std::vector<QString> cells, ui::MeasureLabel& measure, ui::Grid& grid) {
    const int cols = grid.Cols();
    const std::size_t rows = cells.size() / static_cast<std::size_t>(cols);
    // Row by row, the order the texts were made in, so their characters are read from memory
    // in the order they lie there.
    std::vector<const QString*> above(static_cast<std::size_t>(cols), nullptr);
    std::vector<double> widest(static_cast<std::size_t>(cols), 0.0);
    for (std::size_t row = 0; row < rows; ++row) {
        for (std::size_t col = 0; col < above.size(); ++col) {
            const QString& text = cells[row * above.size() + col];
            if (above[col] && text.isSharedWith(*above[col])) continue;
            widest[col] = std::max(widest[col], measure.widthOf(text) + kCellPaddingTwips);
            above[col] = &text;
        }
    }
    for (int col = 0; col < cols; ++col)
        WidenColumn(grid, col, widest[static_cast<std::size_t>(col)]);
    // The label ends measuring the last cell, as after writing the cells one by one.
    if (!cells.empty()) measure.setCaption(cells.back());
    grid.setCells(std::move(cells));
    grid.setRow(static_cast<int>(rows) - 1);
    grid.setCol(cols - 1);
}

void CopyGridFont(const ui::Grid& grid, ui::MeasureLabel& measure) {
    measure.setFontName(grid.FontName());
    measure.setFontBold(grid.FontBold());
    measure.setFontItalic(grid.FontItalic());
    measure.setFontSize(grid.FontSize());
    measure.setFontUnderline(grid.FontUnderline());
    measure.setFontStrikethru(grid.FontStrikethru());
}

void ResetColumnWidths(ui::Grid& grid) {
    for (int col = 0; col < grid.Cols(); ++col) grid.setColWidth(col, kCellPaddingTwips);
}

QString TrimSpaces(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == QLatin1Char(' ')) ++first;
    while (last > first && text[last - 1] == QLatin1Char(' ')) --last;
    return text.mid(first, last - first);
}

}  // namespace tavrix::catalogue

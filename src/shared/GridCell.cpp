#include "shared/GridCell.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "ui/Grid.h"
#include "ui/MeasureLabel.h"

namespace tavrix::shared {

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

void SetGridCells(ui::CellTexts cells, ui::MeasureLabel& measure, ui::Grid& grid) {
    const auto cols = static_cast<std::size_t>(grid.Cols());
    const std::size_t rows = cells.size() / cols;
    // Row by row, the order the texts were made in, so their characters are read from memory
    // in the order they lie there.
    std::vector<std::optional<ui::CellTexts::Span>> above(cols);
    std::vector<double> widest(cols, 0.0);
    for (std::size_t row = 0; row < rows; ++row) {
        for (std::size_t col = 0; col < cols; ++col) {
            const std::size_t cell = row * cols + col;
            const ui::CellTexts::Span span = cells.span(cell);
            if (above[col] == span) continue;
            widest[col] =
                std::max(widest[col], measure.widthOf(cells.text(cell)) + kCellPaddingTwips);
            above[col] = span;
        }
    }
    for (std::size_t col = 0; col < cols; ++col)
        WidenColumn(grid, static_cast<int>(col), widest[col]);
    // The label ends measuring the last cell, as after writing the cells one by one.
    if (cells.size() > 0) measure.setCaption(cells.text(cells.size() - 1).toString());
    grid.setCells(std::move(cells));
    grid.setRow(static_cast<int>(rows) - 1);
    grid.setCol(static_cast<int>(cols) - 1);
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

}  // namespace tavrix::shared

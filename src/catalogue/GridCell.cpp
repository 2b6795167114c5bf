#include "catalogue/GridCell.h"

#include <cmath>

#include "ui/Grid.h"
#include "ui/MeasureLabel.h"

namespace tavrix::catalogue {

void SetGridCell(int16_t row, int16_t col, ui::MeasureLabel& measure, ui::Grid& grid,
                 const QString& text) {
    grid.setRow(row);
    grid.setCol(col);
    measure.setCaption(text);
    const double wanted = measure.Width() + kCellPaddingTwips;
    if (wanted > grid.ColWidth(col)) grid.setColWidth(col, static_cast<int>(std::lround(wanted)));
    grid.setText(text);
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

// The grid cell writer: columns widen to the text's width plus 50 twips and never narrow, the
// written cell stays current, and the measuring label takes the grid's font; writing a whole
// grid at once ends as writing it cell by cell does.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "shared/GridCell.h"
#include "ui/Grid.h"
#include "ui/MeasureLabel.h"

namespace tavrix::testing {
namespace {

using shared::SetGridCell;

class GridCellTest : public ::testing::Test {
  protected:
    void SetUp() override {
        QFont font(QStringLiteral("MS Sans Serif"));
        font.setPointSizeF(8.25);
        font.setBold(true);
        grid.setFont(font);
        measure.setFont(font);
        grid.setRows(3);
        grid.setCols(3);
        shared::ResetColumnWidths(grid);
    }
    double widthOf(const QString& text) {
        measure.setCaption(text);
        return measure.Width();
    }

    ui::Grid grid;
    ui::MeasureLabel measure;
};

TEST_F(GridCellTest, WidensTheColumnToTheTextPlus50RoundedAndKeepsTheCellCurrent) {
    const QString text = QStringLiteral("Customer name, rather long");
    SetGridCell(2, 1, measure, grid, text);

    EXPECT_EQ(grid.ColWidth(1), std::lround(widthOf(text) + 50));
    EXPECT_EQ(grid.ColWidth(0), 50);
    EXPECT_EQ(grid.ColWidth(2), 50);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.Text(), text);
}

TEST_F(GridCellTest, NeverNarrowsAColumn) {
    SetGridCell(1, 1, measure, grid, QStringLiteral("A wide text for the column"));
    const int wide = grid.ColWidth(1);
    SetGridCell(2, 1, measure, grid, QStringLiteral("x"));
    SetGridCell(1, 1, measure, grid, QString());
    EXPECT_EQ(grid.ColWidth(1), wide);
    EXPECT_EQ(grid.Text(), "");

    // An empty text leaves a column at the 50 twips every load starts from.
    SetGridCell(1, 2, measure, grid, QString());
    EXPECT_EQ(grid.ColWidth(2), 50);
}

TEST_F(GridCellTest, AColumnAlreadyAsWideAsTheTextPlus50IsLeftAsItIs) {
    const QString text = QStringLiteral("Orders");
    const double exact = widthOf(text) + 50;
    // Exactly as wide, and a hair narrower, so only a greater width could change it.
    grid.setColWidth(1, static_cast<int>(std::ceil(exact)));
    SetGridCell(1, 1, measure, grid, text);
    EXPECT_EQ(grid.ColWidth(1), static_cast<int>(std::ceil(exact)));
}

TEST_F(GridCellTest, WritingEveryCellAtOnceEndsAsWritingThemOneByOne) {
    // Runs of equal texts, a narrower text after a wider one, widths that round both ways, and
    // a column left at its heading's width.
    const std::vector<QString> cells = {
        "#", "Name",        "Amount",  "x",  //
        "1", "Ann",         "1.5",     "",   //
        "2", "Ann",         "1234.25", "",   //
        "3", "Bartholomew", "1.5",     "",   //
        "4", "Bartholomew", "7",       "",   //
        "5", "Ann",         "{null}",  "",   //
    };
    ui::Grid oneByOne;
    ui::Grid atOnce;
    for (ui::Grid* grid : {&oneByOne, &atOnce}) {
        grid->setFont(measure.font());
        grid->setCols(4);
        shared::ResetColumnWidths(*grid);
    }
    oneByOne.setRows(6);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 4; ++c) SetGridCell(r, c, measure, oneByOne, cells[r * 4 + c]);
    // Equal texts down a column share their span, as the results window makes them.
    ui::CellTexts texts;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i >= 4 && cells[i] == cells[i - 4])
            texts.add(texts.span(i - 4));
        else
            texts.add(cells[i]);
    }
    shared::SetGridCells(std::move(texts), measure, atOnce);

    ASSERT_EQ(atOnce.Rows(), 6);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(atOnce.ColWidth(c), oneByOne.ColWidth(c)) << c;
    EXPECT_EQ(atOnce.Row(), oneByOne.Row());
    EXPECT_EQ(atOnce.Col(), oneByOne.Col());
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 4; ++c) {
            atOnce.setRow(r);
            atOnce.setCol(c);
            EXPECT_EQ(atOnce.Text(), cells[r * 4 + c]) << r << "," << c;
        }
    }
}

TEST_F(GridCellTest, CopyGridFontGivesTheLabelEveryFontMember) {
    grid.setFontName(QStringLiteral("Courier New"));
    grid.setFontSize(12);
    grid.setFontBold(false);
    grid.setFontItalic(true);
    grid.setFontUnderline(true);
    grid.setFontStrikethru(true);

    shared::CopyGridFont(grid, measure);

    EXPECT_EQ(measure.FontName(), "Courier New");
    EXPECT_FLOAT_EQ(measure.FontSize(), 12);
    EXPECT_FALSE(measure.FontBold());
    EXPECT_TRUE(measure.FontItalic());
    EXPECT_TRUE(measure.FontUnderline());
    EXPECT_TRUE(measure.FontStrikethru());
}

TEST(TrimSpaces, StripsSpacesOnly) {
    EXPECT_EQ(shared::TrimSpaces(QStringLiteral("  TAVRIX_temp ")), "TAVRIX_temp");
    EXPECT_EQ(shared::TrimSpaces(QStringLiteral("   ")), "");
    EXPECT_EQ(shared::TrimSpaces(QStringLiteral("\tq\n")), "\tq\n");
}

}  // namespace
}  // namespace tavrix::testing

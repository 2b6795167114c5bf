// The grid's members, RemoveItem with the selection, and clicks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <functional>

#include "ui/Grid.h"
#include "ui/GridModel.h"
#include "ui/UiError.h"

namespace tavrix::ui {
namespace {

// Fills every cell with "r,c" so moved and kept cells can be told apart.
void fillNumbered(Grid& grid) {
    // Each cell is reached by moving the current cell, since Text and setText act only on the
    // current cell.
    for (int r = 0; r < grid.Rows(); ++r) {
        for (int c = 0; c < grid.Cols(); ++c) {
            grid.setRow(r);
            grid.setCol(c);
            grid.setText(QStringLiteral("%1,%2").arg(r).arg(c));
        }
    }
}

// Moves the current cell to read it. The selection is left alone, as a member case below checks,
// so reading a cell does not disturb selection checks.
QString cell(Grid& grid, int row, int col) {
    grid.setRow(row);
    grid.setCol(col);
    return grid.Text();
}

// Returns the number of the UiError an action raises, or 0 when it completes. Other exceptions
// pass through.
int errorNumber(const std::function<void()>& action) {
    try {
        action();
    } catch (const UiError& error) {
        return error.number();
    }
    return 0;
}

// Each case acts on a grid and then checks it. The name is the trace shown when a check fails.
struct MemberCase {
    const char* name;
    std::function<void(Grid&)> act;
    std::function<void(Grid&)> check;
};

TEST(Grid, MembersBehaveAsTheClassicGrid) {
    const std::vector<MemberCase> cases = {
        {"design state", [](Grid&) {},
         [](Grid& g) {
             // A new grid is two by two with one fixed row and one fixed column, so the current
             // cell starts on the only data cell, 1,1.
             EXPECT_EQ(g.Rows(), 2);
             EXPECT_EQ(g.Cols(), 2);
             EXPECT_EQ(g.FixedRows(), 1);
             EXPECT_EQ(g.FixedCols(), 1);
             EXPECT_EQ(g.Row(), 1);
             EXPECT_EQ(g.Col(), 1);
         }},
        {"growing Rows and Cols keeps cells and adds empty ones",
         [](Grid& g) {
             // The grid is filled at 3 by 3 and then grown to 5 by 4. Cells in rows and columns 0
             // to 2 keep their "r,c" text, and row 4 and column 3 are empty.
             g.setRows(3);
             g.setCols(3);
             fillNumbered(g);
             g.setRows(5);
             g.setCols(4);
         },
         [](Grid& g) {
             EXPECT_EQ(cell(g, 2, 2), "2,2");
             EXPECT_EQ(cell(g, 0, 1), "0,1");
             EXPECT_EQ(cell(g, 4, 3), "");
             EXPECT_EQ(cell(g, 2, 3), "");
         }},
        {"shrinking Rows and Cols keeps the cells that still fit",
         [](Grid& g) {
             // Shrinking to 3 rows and 2 columns drops row 3 and columns 2 and 3. Growing back to
             // 3 columns does not restore the old texts.
             g.setRows(4);
             g.setCols(4);
             fillNumbered(g);
             g.setRows(3);
             g.setCols(2);
             g.setCols(3);
         },
         [](Grid& g) {
             EXPECT_EQ(cell(g, 2, 1), "2,1");
             EXPECT_EQ(cell(g, 2, 2), "") << "a dropped column comes back empty";
         }},
        {"Text is the current cell's",
         [](Grid& g) {
             // Rows is raised to 3 first because row 2 does not exist in the default two-row grid.
             g.setRows(3);
             g.setRow(2);
             g.setCol(0);
             g.setText("x");
         },
         [](Grid& g) {
             EXPECT_EQ(cell(g, 2, 0), "x");
             EXPECT_EQ(cell(g, 1, 0), "");
         }},
        {"ColWidth in twips", [](Grid& g) { g.setColWidth(1, 1234); },
         [](Grid& g) { EXPECT_EQ(g.ColWidth(1), 1234); }},
        {"alignments: fixed cells follow FixedAlignment, data cells ColAlignment",
         [](Grid& g) {
             g.setFixedAlignment(1, kAlignCenter);
             g.setColAlignment(1, kAlignRight);
         },
         [](Grid& g) {
             EXPECT_EQ(g.FixedAlignment(1), kAlignCenter);
             EXPECT_EQ(g.ColAlignment(1), kAlignRight);
             // Reads the alignment the model reports for column 1 in row r. Row 0 is the fixed
             // heading row and row 1 is a data row.
             const auto align = [&](int r) {
                 return g.model()->index(r, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>();
             };
             EXPECT_TRUE(align(0) & Qt::AlignHCenter);
             EXPECT_TRUE(align(1) & Qt::AlignRight);
         }},
        {"FixedRows 0 makes row 0 an ordinary row",
         [](Grid& g) {
             g.setColAlignment(1, kAlignRight);
             // With no fixed rows, row 0 takes the column's data alignment instead of the fixed
             // one.
             g.setFixedRows(0);
         },
         [](Grid& g) {
             EXPECT_EQ(g.FixedRows(), 0);
             EXPECT_TRUE(g.model()->index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>() &
                         Qt::AlignRight);
         }},
        {"setting Row and Col leaves the selection",
         [](Grid& g) {
             g.setRows(5);
             // The selection 3..4 survives moving the current cell to 1,0.
             g.setSelStartRow(3);
             g.setSelEndRow(4);
             g.setRow(1);
             g.setCol(0);
         },
         [](Grid& g) {
             EXPECT_EQ(g.SelStartRow(), 3);
             EXPECT_EQ(g.SelEndRow(), 4);
         }},
        {"a selection end moved past the other takes it along",
         [](Grid& g) {
             g.setRows(10);
             g.setSelStartRow(3);
             g.setSelEndRow(5);
             // Moving the start to 7, past the end at 5, drags the end to 7. Moving the end to 1,
             // below the start, drags the start down to 1 the same way.
             g.setSelStartRow(7);
         },
         [](Grid& g) {
             EXPECT_EQ(g.SelStartRow(), 7);
             EXPECT_EQ(g.SelEndRow(), 7);
             g.setSelEndRow(1);
             EXPECT_EQ(g.SelStartRow(), 1);
             EXPECT_EQ(g.SelEndRow(), 1);
         }},
        {"shrinking keeps current cell and selection inside the grid",
         [](Grid& g) {
             // Shrinking from 6 rows to 3 clamps both the current row and the selection end from 5
             // to the new last row, 2.
             g.setRows(6);
             g.setRow(5);
             g.setSelEndRow(5);
             g.setRows(3);
         },
         [](Grid& g) {
             EXPECT_EQ(g.Row(), 2);
             EXPECT_EQ(g.SelEndRow(), 2);
         }},
        {"colours and font members",
         [](Grid& g) {
             g.setBackColor(0x0000FFFF);
             g.setForeColor(0x00FF0000);
             g.setFontName("DejaVu Serif");
             g.setFontSize(12.0f);
             g.setFontBold(true);
             g.setFontItalic(true);
             g.setFontUnderline(true);
             g.setFontStrikethru(true);
         },
         [](Grid& g) {
             // Colours read back as the same values they were set with, compared as unsigned.
             EXPECT_EQ(g.BackColor(), 0x0000FFFFu);
             EXPECT_EQ(g.ForeColor(), 0x00FF0000u);
             EXPECT_EQ(g.FontName(), "DejaVu Serif");
             EXPECT_FLOAT_EQ(g.FontSize(), 12.0f);
             EXPECT_TRUE(g.FontBold() && g.FontItalic() && g.FontUnderline() && g.FontStrikethru());
         }},
        {"Visible is the grid's own flag", [](Grid& g) { g.setVisible(false); },
         [](Grid& g) { EXPECT_FALSE(g.Visible()); }},
        {"invalid values and indexes raise 380 and 381", [](Grid&) {},
         [](Grid& g) {
             // The default grid has only rows and columns 0 and 1, so row 2 and column -1 give
             // kErrInvalidIndex. Three fixed rows in a two-row grid, zero rows and alignment 3 are
             // refused with kErrInvalidPropertyValue.
             EXPECT_EQ(errorNumber([&] { g.setRow(2); }), kErrInvalidIndex);
             EXPECT_EQ(errorNumber([&] { g.ColWidth(-1); }), kErrInvalidIndex);
             EXPECT_EQ(errorNumber([&] { g.setFixedRows(3); }), kErrInvalidPropertyValue);
             EXPECT_EQ(errorNumber([&] { g.setRows(0); }), kErrInvalidPropertyValue);
             EXPECT_EQ(errorNumber([&] { g.setColAlignment(1, 3); }), kErrInvalidPropertyValue);
         }},
    };
    // A fresh grid for each case keeps one case's rows and selection out of the next.
    for (const MemberCase& c : cases) {
        SCOPED_TRACE(c.name);
        Grid grid;
        c.act(grid);
        c.check(grid);
    }
}

struct RemoveCase {
    // removed is the row taken out. selStart and selEnd are the selection before the removal, and
    // expectStart and expectEnd the selection after it.
    int removed;
    int selStart, selEnd;
    int expectStart, expectEnd;
};

TEST(Grid, RemoveItemKeepsTheSelectionOnItsRows) {
    const std::vector<RemoveCase> cases = {
        {2, 4, 5, 3, 4},  // above: the selection moves up with its rows
        {4, 4, 5, 4, 4},  // at its start: the rest of the selection stays
        {5, 4, 5, 4, 4},  // at its end
        {6, 3, 4, 3, 4},  // below: nothing moves
        {3, 3, 3, 3, 3},  // the only selected row: the next row takes its place
    };
    for (const RemoveCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "remove " << c.removed << " from " << c.selStart << ".." << c.selEnd);
        Grid grid;
        grid.setRows(8);
        fillNumbered(grid);
        grid.setSelStartRow(c.selStart);
        grid.setSelEndRow(c.selEnd);
        // The end row's column-1 text is kept to show that the selection still covers the same
        // content after rows above it are removed.
        const QString selectedBefore = cell(grid, c.selEnd, 1);
        // Removing one of 8 rows leaves 7, and every later row moves up one. For example, removing
        // row 2 puts the old row 3 text "3,0" at row 2.
        grid.RemoveItem(c.removed);
        EXPECT_EQ(grid.Rows(), 7);
        EXPECT_EQ(grid.SelStartRow(), c.expectStart);
        EXPECT_EQ(grid.SelEndRow(), c.expectEnd);
        EXPECT_EQ(cell(grid, c.removed, 0), QStringLiteral("%1,0").arg(c.removed + 1))
            << "later rows move up";
        // The content is compared only when the removed row lies above the selection, because then
        // the whole range moves up intact. In the other cases the end row may itself be the one
        // removed.
        if (c.removed < c.selStart) {
            EXPECT_EQ(cell(grid, grid.SelEndRow(), 1), selectedBefore);
        }
    }
}

TEST(Grid, RemovingTheLastDataRowNeedsFixedRowsDropped) {
    // A default grid has one fixed row and one data row. Removing the data row is allowed and
    // leaves the heading row alone.
    Grid grid;
    grid.setRow(0);
    grid.setCol(1);
    grid.setText("Query Name");
    EXPECT_EQ(errorNumber([&] { grid.RemoveItem(1); }), 0) << "the heading row may stay alone";
    EXPECT_EQ(grid.Rows(), 1);

    Grid other;
    other.setRows(3);
    // With no fixed rows the grid can come down to one row, but removing that last row is refused.
    other.setFixedRows(0);
    other.RemoveItem(2);
    other.RemoveItem(1);
    EXPECT_EQ(other.Rows(), 1);
    EXPECT_EQ(errorNumber([&] { other.RemoveItem(0); }), kErrInvalidPropertyValue);
}

class ShownGrid : public ::testing::Test {
  protected:
    void SetUp() override {
        // 50 rows and 6 columns of 2000 twips give more than fits in 400 by 200, so both scroll
        // bars have a range. The scrolling case relies on this.
        grid.resize(400, 200);
        grid.setRows(50);
        grid.setCols(6);
        for (int c = 0; c < grid.Cols(); ++c) grid.setColWidth(c, 2000);
        fillNumbered(grid);
        grid.show();
        // Processing events after show lets the layout settle before cellRect is used to aim
        // clicks.
        QApplication::processEvents();
        QObject::connect(&grid, &Grid::Click, [this] { ++clicks; });
        QObject::connect(&grid, &Grid::DblClick, [this] { ++doubleClicks; });
    }

    // Aims at the centre of the cell's rectangle in viewport coordinates and delivers the event to
    // the viewport, where the view takes its mouse input. Press, move and double-click carry
    // LeftButton as held; release carries no buttons, since the button is up after it.
    void send(QEvent::Type type, int row, int col) {
        const QPoint at = grid.cellRect(row, col).center();
        QMouseEvent event(type, at, grid.viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(grid.viewport(), &event);
    }
    void click(int row, int col) {
        send(QEvent::MouseButtonPress, row, col);
        send(QEvent::MouseButtonRelease, row, col);
    }

    Grid grid;
    int clicks = 0;
    int doubleClicks = 0;
};

// One click on a data cell makes it current, selects just that cell and fires Click once.
TEST_F(ShownGrid, ClickSelectsTheCellAndFiresClick) {
    click(3, 2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_EQ(grid.SelStartRow(), 3);
    EXPECT_EQ(grid.SelEndRow(), 3);
    EXPECT_EQ(grid.SelStartCol(), 2);
    EXPECT_EQ(grid.SelEndCol(), 2);
}

TEST_F(ShownGrid, ClickOnARowHeadingSelectsTheRow) {
    // Column 0 is the fixed number column, so a click there selects row 4 across data columns 1 to
    // 5.
    click(4, 0);
    EXPECT_EQ(grid.SelStartRow(), 4);
    EXPECT_EQ(grid.SelEndRow(), 4);
    EXPECT_EQ(grid.SelStartCol(), 1);
    EXPECT_EQ(grid.SelEndCol(), 5);
}

TEST_F(ShownGrid, DragSelectsARangeAndDoubleClickFiresBoth) {
    // A press at 2,1 dragged to 4,3 selects rows 2 to 4 and columns 1 to 3, with the press cell as
    // the start.
    send(QEvent::MouseButtonPress, 2, 1);
    send(QEvent::MouseMove, 4, 3);
    send(QEvent::MouseButtonRelease, 4, 3);
    EXPECT_EQ(grid.SelStartRow(), 2);
    EXPECT_EQ(grid.SelEndRow(), 4);
    EXPECT_EQ(grid.SelEndCol(), 3);

    // The sequence is press, release, double-click, release. Click fires once for it and DblClick
    // fires once.
    clicks = 0;
    click(5, 1);
    send(QEvent::MouseButtonDblClick, 5, 1);
    send(QEvent::MouseButtonRelease, 5, 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_EQ(grid.SelStartRow(), 5);
}

TEST_F(ShownGrid, FixedRowsAndColumnsStayWhileTheRestScrolls) {
    // Scrolling counts in rows and columns. Value 10 puts row 11 just below the fixed heading row
    // (1 + 10), and value 2 puts column 3 beside the fixed column (1 + 2).
    grid.verticalScrollBar()->setValue(10);
    grid.horizontalScrollBar()->setValue(2);
    EXPECT_EQ(grid.cellRect(0, 3).top(), 0) << "the heading row stays on top";
    EXPECT_EQ(grid.cellRect(7, 0).left(), 0) << "the number column stays left";
    const QModelIndex firstScrolled =
        grid.indexAt(grid.cellRect(0, 0).bottomRight() + QPoint(2, 2));
    EXPECT_EQ(firstScrolled.row(), 11);
    EXPECT_EQ(firstScrolled.column(), 3);
    // Scrolling to row 2, column 1 moves back until row 2 is the first scrolled row (value 1) and
    // column 1 is the first scrolled column (value 0).
    grid.scrollTo(grid.model()->index(2, 1));
    EXPECT_EQ(grid.verticalScrollBar()->value(), 1);
    EXPECT_EQ(grid.horizontalScrollBar()->value(), 0);
}

}  // namespace
}  // namespace tavrix::ui

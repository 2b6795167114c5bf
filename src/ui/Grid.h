#pragma once
// Grid: the program's grid control. Cells live in a GridModel; the view draws fixed rows and
// columns as headings that stay in place while the other cells scroll, and keeps the current
// cell (Row, Col) and the selection (SelStartRow..SelEndRow, SelStartCol..SelEndCol) itself.
//
// Behaviour the program relies on:
// - Setting Row and Col in code moves the current cell only; the selection stays. A click
//   makes the clicked cell current and the selection (a fixed column cell selects its row, a
//   fixed row cell its column), then fires Click; a double-click also fires DblClick.
// - Setting Rows or Cols keeps the cells that still fit and adds empty ones.
// - RemoveItem moves later rows up; a selection below the removed row moves up with its rows.
// - FixedRows and FixedCols may be 0: those rows and columns are then ordinary cells.
// - Invalid values raise UiError (380 invalid value, 381 index out of range).

#include <QAbstractItemView>
#include <vector>

#include "ui/CellTexts.h"
#include "ui/FontMembers.h"
#include "ui/OleColor.h"

namespace tavrix::ui {

class GridModel;

class Grid : public QAbstractItemView, public FontMembers<Grid> {
    Q_OBJECT
  public:
    explicit Grid(QWidget* parent = nullptr);

    int Rows() const;
    void setRows(int rows);
    int Cols() const;
    void setCols(int cols);
    int FixedRows() const;
    void setFixedRows(int rows);
    int FixedCols() const;
    void setFixedCols(int cols);

    int Row() const { return row_; }
    void setRow(int row);
    int Col() const { return col_; }
    void setCol(int col);
    // The text of the current cell.
    QString Text() const;
    void setText(const QString& text);

    // Column width in twips.
    int ColWidth(int col) const;
    void setColWidth(int col, int twips);
    // kAlignLeft, kAlignRight or kAlignCenter, for the column's data cells and fixed cells.
    int ColAlignment(int col) const;
    void setColAlignment(int col, int alignment);
    int FixedAlignment(int col) const;
    void setFixedAlignment(int col, int alignment);

    int SelStartRow() const { return selStartRow_; }
    int SelEndRow() const { return selEndRow_; }
    int SelStartCol() const { return selStartCol_; }
    int SelEndCol() const { return selEndCol_; }
    // Moving one end past the other takes the other end along, so start never passes end.
    void setSelStartRow(int row);
    void setSelEndRow(int row);
    void setSelStartCol(int col);
    void setSelEndCol(int col);

    void RemoveItem(int row);
    // Replaces every cell at once by cells, whole rows of texts (row-major, Cols() texts a
    // row): Rows becomes the number of rows given, and the current cell and the selection
    // stay, kept inside the grid as by setRows.
    void setCells(CellTexts cells);
    // Repaints now.
    void Refresh();
    // Whether the grid itself is shown (its own flag, whatever its window does).
    bool Visible() const { return !isHidden(); }

    OleColor BackColor() const { return backColor_; }
    void setBackColor(OleColor color);
    OleColor ForeColor() const { return foreColor_; }
    void setForeColor(OleColor color);

    // A cell's rectangle in viewport pixels; cells scrolled out of view lie outside it.
    QRect cellRect(int row, int col) const;

    QModelIndex indexAt(const QPoint& point) const override;
    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

  signals:
    void Click();
    void DblClick();

  protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex& index) const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags flags) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    // How a click selects: a cell, a whole row, a whole column or everything.
    enum class Pick { Cell, Row, Column, All };

    void checkRow(int row) const;
    void checkCol(int col) const;
    void clampState();
    void selectRect(int startRow, int endRow, int startCol, int endCol);
    void pickAt(const QPoint& point);
    void dragTo(const QPoint& point);
    void updateRowHeight();

    int colWidthPixels(int col) const;
    int fixedWidth() const;
    int fixedHeight() const;
    int topRow() const;
    int leftCol() const;
    bool isSelected(int row, int col) const;
    void paintCell(QPainter& painter, int row, int col, const QRect& rect);

    GridModel* cells_;
    std::vector<int> colWidths_;  // twips
    int rowHeight_ = 0;           // pixels
    int row_ = 1;
    int col_ = 1;
    int selStartRow_ = 1;
    int selEndRow_ = 1;
    int selStartCol_ = 1;
    int selEndCol_ = 1;
    OleColor backColor_;
    OleColor foreColor_;

    Pick pick_ = Pick::Cell;
    int anchorRow_ = 0;
    int anchorCol_ = 0;
    bool dragging_ = false;
    bool releaseEndsDoubleClick_ = false;
};

}  // namespace tavrix::ui

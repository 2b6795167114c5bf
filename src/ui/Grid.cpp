/*
 * Shows a table from a GridModel as a QAbstractItemView whose first FixedRows() rows and
 * FixedCols() columns never scroll. It keeps column widths in twips, a current cell (row_, col_)
 * and a rectangular selection held as four inclusive bounds. Setters check their input and throw
 * UiError; after the grid changes size, clampState pulls the current cell and the selection back
 * inside it. Scroll bar values count whole rows and columns past the fixed ones, and cellRect,
 * indexAt and the offsets all derive positions from them. Mouse presses pick a cell, row, column
 * or everything, drags extend that pick from its anchor, and keys move the current cell through
 * moveCursor.
 */
#include "ui/Grid.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <string>

#include "ui/CellText.h"
#include "ui/GridDelegate.h"
#include "ui/GridModel.h"
#include "ui/Twips.h"
#include "ui/UiError.h"

namespace tavrix::ui {

namespace {
// A new grid has two rows and two columns; the constructor then makes the first of each fixed.
constexpr int kDesignRows = 2;
constexpr int kDesignCols = 2;
// The width every new column gets, in twips, both here and when setCols adds columns.
constexpr int kDefaultColWidthTwips = 960;
// Colours are kept as OleColor values and turned into QColor by colorFromOle only when a cell is
// painted.
constexpr OleColor kWindowBackground = kSystemColorFlag | 5;
constexpr OleColor kWindowText = kSystemColorFlag | 8;
constexpr const char* kSource = "Tavrix.Grid";

// For example, invalidValue("Rows") throws "Invalid Rows value" with the invalid property value
// number.
[[noreturn]] void invalidValue(const std::string& what) {
    throw UiError(kErrInvalidPropertyValue, "Invalid " + what + " value", kSource);
}
[[noreturn]] void invalidIndex(const std::string& what) {
    throw UiError(kErrInvalidIndex, what + " index out of range", kSource);
}
}  // namespace

// colWidths_ starts with one entry per design column and must keep one per column, because
// colWidthPixels indexes it without a check.
Grid::Grid(QWidget* parent)
    : QAbstractItemView(parent),
      cells_(new GridModel(kDesignRows, kDesignCols, this)),
      colWidths_(kDesignCols, kDefaultColWidthTwips),
      backColor_(kWindowBackground),
      foreColor_(kWindowText) {
    cells_->setFixedRows(1);
    cells_->setFixedCols(1);
    setModel(cells_);
    setItemDelegate(new GridDelegate(this));
    // The view's own selection model is left unused: the selection lives in the selStart/selEnd
    // fields and paintCell draws it.
    setSelectionMode(NoSelection);
    setEditTriggers(NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // This must run before any geometry is used, since indexAt divides by rowHeight_.
    updateRowHeight();
}

// --- rows, columns and cells ---------------------------------------------------------------

int Grid::Rows() const { return cells_->rowCount(); }
int Grid::Cols() const { return cells_->columnCount(); }
int Grid::FixedRows() const { return cells_->fixedRows(); }
int Grid::FixedCols() const { return cells_->fixedCols(); }

void Grid::setRows(int rows) {
    // For example, with one fixed row, setRows(0) throws and setRows(1) leaves only the fixed row.
    if (rows < 1 || rows < FixedRows()) invalidValue("Rows");
    cells_->setRows(rows);
    clampState();
}

void Grid::setCols(int cols) {
    if (cols < 1 || cols < FixedCols()) invalidValue("Cols");
    cells_->setCols(cols);
    // Keeps the widths in step with the columns: added columns get the default width, and the
    // widths of dropped columns go.
    colWidths_.resize(static_cast<std::size_t>(cols), kDefaultColWidthTwips);
    clampState();
}

void Grid::setFixedRows(int rows) {
    // Zero is allowed, and so is making every row fixed, but no more rows than the grid has.
    if (rows < 0 || rows > Rows()) invalidValue("FixedRows");
    cells_->setFixedRows(rows);
    updateGeometries();
}

void Grid::setFixedCols(int cols) {
    if (cols < 0 || cols > Cols()) invalidValue("FixedCols");
    cells_->setFixedCols(cols);
    updateGeometries();
}

void Grid::checkRow(int row) const {
    if (row < 0 || row >= Rows()) invalidIndex("Row");
}
void Grid::checkCol(int col) const {
    if (col < 0 || col >= Cols()) invalidIndex("Col");
}

// Moves only the current cell; the selection and the scroll position stay as they were.
void Grid::setRow(int row) {
    checkRow(row);
    row_ = row;
}

void Grid::setCol(int col) {
    checkCol(col);
    col_ = col;
}

// Reads the current cell and copies its text out of the model's view into a QString of its own.
QString Grid::Text() const { return cells_->text(row_, col_).toString(); }
void Grid::setText(const QString& text) { cells_->setText(row_, col_, text); }

int Grid::ColWidth(int col) const {
    checkCol(col);
    return colWidths_[static_cast<std::size_t>(col)];
}

void Grid::setColWidth(int col, int twips) {
    checkCol(col);
    // A width of zero is accepted; the scroll range is recomputed because it depends on the column
    // widths.
    if (twips < 0) invalidValue("ColWidth");
    colWidths_[static_cast<std::size_t>(col)] = twips;
    updateGeometries();
    viewport()->update();
}

int Grid::ColAlignment(int col) const {
    checkCol(col);
    return cells_->colAlignment(col);
}
void Grid::setColAlignment(int col, int alignment) {
    checkCol(col);
    // The alignment must lie from kAlignLeft to kAlignCenter inclusive.
    if (alignment < kAlignLeft || alignment > kAlignCenter) invalidValue("ColAlignment");
    cells_->setColAlignment(col, alignment);
}
int Grid::FixedAlignment(int col) const {
    checkCol(col);
    return cells_->fixedAlignment(col);
}
void Grid::setFixedAlignment(int col, int alignment) {
    checkCol(col);
    if (alignment < kAlignLeft || alignment > kAlignCenter) invalidValue("FixedAlignment");
    cells_->setFixedAlignment(col, alignment);
}

// --- selection -----------------------------------------------------------------------------

void Grid::setSelStartRow(int row) {
    // Moving the start past the end drags the end along, so start never exceeds end: with rows
    // 2..4 selected, setSelStartRow(6) gives 6..6.
    checkRow(row);
    selStartRow_ = row;
    selEndRow_ = std::max(selEndRow_, row);
    viewport()->update();
}
void Grid::setSelEndRow(int row) {
    checkRow(row);
    // Moving the end before the start pulls the start back: with rows 2..4, setSelEndRow(1) gives
    // 1..1.
    selEndRow_ = row;
    selStartRow_ = std::min(selStartRow_, row);
    viewport()->update();
}
void Grid::setSelStartCol(int col) {
    checkCol(col);
    selStartCol_ = col;
    selEndCol_ = std::max(selEndCol_, col);
    viewport()->update();
}
void Grid::setSelEndCol(int col) {
    checkCol(col);
    selEndCol_ = col;
    selStartCol_ = std::min(selStartCol_, col);
    viewport()->update();
}

// The bounds are put in order but not range-checked; every caller passes indices already inside
// the grid.
void Grid::selectRect(int startRow, int endRow, int startCol, int endCol) {
    selStartRow_ = std::min(startRow, endRow);
    selEndRow_ = std::max(startRow, endRow);
    selStartCol_ = std::min(startCol, endCol);
    selEndCol_ = std::max(startCol, endCol);
    viewport()->update();
}

bool Grid::isSelected(int row, int col) const {
    return row >= selStartRow_ && row <= selEndRow_ && col >= selStartCol_ && col <= selEndCol_;
}

void Grid::RemoveItem(int row) {
    checkRow(row);
    // The last row is refused while it would leave fewer than max(1, FixedRows()) rows: with two
    // rows and one fixed, one may go; with one row, none may.
    if (Rows() - 1 < std::max(1, FixedRows())) invalidValue("RemoveItem row");
    cells_->removeRow(row);
    // Rows below the removed one move up, and the current cell and the selection move with
    // them, so they keep marking the same data. A selection that loses one of its rows shrinks
    // by one; a single selected row that goes is replaced by the row that moves into its place.
    const bool shrinksSelection =
        row >= selStartRow_ && row <= selEndRow_ && selEndRow_ > selStartRow_;
    // Trace: with rows 3..5 selected, removing row 4 leaves 3..4; with only row 4 selected,
    // removing it keeps 4..4, now the row that moved up, and clampState lowers it if row 4 was the
    // last.
    if (row_ > row) --row_;
    if (selStartRow_ > row) --selStartRow_;
    if (selEndRow_ > row || shrinksSelection) --selEndRow_;
    clampState();
}

void Grid::setCells(CellTexts cells) {
    // The cells are laid out row by row at the current column count, so 12 cells in 3 columns make
    // 4 rows and 13 cells are refused; the columns, and so colWidths_, stay as they are.
    const auto cols = static_cast<std::size_t>(Cols());
    const auto rows = cells.size() / cols;
    if (cells.size() % cols != 0 || rows < 1 || rows < static_cast<std::size_t>(FixedRows()))
        invalidValue("Rows");
    cells_->replaceCells(std::move(cells));
    clampState();
}

// Keeps the current cell and the selection inside the grid after it shrank.
void Grid::clampState() {
    // Only lowers values; since Rows() and Cols() are at least one here, the last indices are
    // never negative.
    const int lastRow = Rows() - 1;
    const int lastCol = Cols() - 1;
    row_ = std::min(row_, lastRow);
    col_ = std::min(col_, lastCol);
    selStartRow_ = std::min(selStartRow_, lastRow);
    selEndRow_ = std::min(selEndRow_, lastRow);
    selStartCol_ = std::min(selStartCol_, lastCol);
    selEndCol_ = std::min(selEndCol_, lastCol);
    updateGeometries();
    viewport()->update();
}

void Grid::Refresh() {
    updateGeometries();
    // repaint draws at once, where the setters' update only schedules a paint.
    viewport()->repaint();
}

void Grid::setBackColor(OleColor color) {
    backColor_ = color;
    viewport()->update();
}

void Grid::setForeColor(OleColor color) {
    foreColor_ = color;
    viewport()->update();
}

// --- geometry --------------------------------------------------------------------------------

void Grid::updateRowHeight() {
    // Four pixels of room are added to the font's line height: a height of 15.2 gives 16 + 4 = 20.
    const QFontMetricsF metrics(cellFont(font()));
    rowHeight_ = static_cast<int>(std::ceil(metrics.height())) + 4;
}

int Grid::colWidthPixels(int col) const {
    return twipsToPixelsX(colWidths_[static_cast<std::size_t>(col)]);
}

int Grid::fixedWidth() const {
    int width = 0;
    for (int col = 0; col < FixedCols(); ++col) width += colWidthPixels(col);
    return width;
}

int Grid::fixedHeight() const { return FixedRows() * rowHeight_; }
// The scroll value counts the scrolling rows hidden above, so with one fixed row and a value of
// 10, row 11 is the first shown below the fixed band.
int Grid::topRow() const { return FixedRows() + verticalScrollBar()->value(); }
int Grid::leftCol() const { return FixedCols() + horizontalScrollBar()->value(); }

// Fixed columns are laid out from the left edge; other columns start at the fixed width, shifted
// by the widths between leftCol() and them. With leftCol() 3, column 5 lies at fixedWidth + w3 +
// w4, and column 2 at fixedWidth - w2, hidden under the fixed band.
QRect Grid::cellRect(int row, int col) const {
    int x = 0;
    if (col < FixedCols()) {
        for (int c = 0; c < col; ++c) x += colWidthPixels(c);
    } else {
        x = fixedWidth();
        for (int c = leftCol(); c < col; ++c) x += colWidthPixels(c);
        for (int c = col; c < leftCol(); ++c) x -= colWidthPixels(c);
    }
    const int y =
        row < FixedRows() ? row * rowHeight_ : fixedHeight() + (row - topRow()) * rowHeight_;
    return {x, y, colWidthPixels(col), rowHeight_};
}

QRect Grid::visualRect(const QModelIndex& index) const {
    return index.isValid() ? cellRect(index.row(), index.column()) : QRect();
}

QModelIndex Grid::indexAt(const QPoint& point) const {
    if (point.x() < 0 || point.y() < 0) return {};
    // Inside the fixed band, the row follows from y alone; below it, rows count on from topRow().
    int row = point.y() / rowHeight_;
    if (point.y() >= fixedHeight()) row = topRow() + (point.y() - fixedHeight()) / rowHeight_;
    if (row >= Rows()) return {};
    int x = 0;
    for (int col = 0; col < Cols(); ++col) {
        // After the fixed columns, the walk jumps to leftCol(), skipping the columns scrolled out
        // of view.
        if (col == FixedCols()) col = leftCol();
        if (col >= Cols()) break;
        x += colWidthPixels(col);
        if (point.x() < x) return cells_->index(row, col);
    }
    return {};
}

void Grid::scrollTo(const QModelIndex& index, ScrollHint) {
    if (!index.isValid()) return;
    const int row = index.row();
    const int col = index.column();
    if (row >= FixedRows()) {
        // Counts the rows that fit below the fixed band, at least one. A row above the view
        // becomes the top row; one below it becomes the last shown: with one fixed row, ten
        // visible and row 25, the value is 15, showing rows 16 to 25.
        const int visibleRows =
            std::max(1, (viewport()->height() - fixedHeight()) / std::max(1, rowHeight_));
        if (row < topRow()) {
            verticalScrollBar()->setValue(row - FixedRows());
        } else if (row >= topRow() + visibleRows) {
            verticalScrollBar()->setValue(row - FixedRows() - visibleRows + 1);
        }
    }
    if (col >= FixedCols()) {
        if (col < leftCol()) {
            horizontalScrollBar()->setValue(col - FixedCols());
        } else {
            // Scroll right until the whole column shows, or until it is the first one shown.
            int first = leftCol();
            // The ScrollHint is ignored: a column left of the view becomes the first shown, and
            // one to the right moves just far enough to show whole, if it fits at all.
            int room = viewport()->width() - fixedWidth();
            auto widthFrom = [this, col](int from) {
                int width = 0;
                for (int c = from; c <= col; ++c) width += colWidthPixels(c);
                return width;
            };
            while (first < col && widthFrom(first) > room) ++first;
            horizontalScrollBar()->setValue(first - FixedCols());
        }
    }
    viewport()->update();
}

void Grid::updateGeometries() {
    const int scrollRows = Rows() - FixedRows();
    // The range stops where the last rows fill the view: 100 rows, 1 fixed and 20 visible give
    // 0..79.
    const int visibleRows =
        std::max(1, (viewport()->height() - fixedHeight()) / std::max(1, rowHeight_));
    verticalScrollBar()->setRange(0, std::max(0, scrollRows - visibleRows));
    verticalScrollBar()->setPageStep(visibleRows);
    verticalScrollBar()->setSingleStep(1);

    // The last left column that still shows every column up to the grid's right end.
    const int room = viewport()->width() - fixedWidth();
    // Walks from the right end, adding widths while they fit, to find the smallest left column
    // that still shows every column up to the end.
    int first = Cols();
    int width = 0;
    while (first > FixedCols() && width + colWidthPixels(first - 1) <= room) {
        width += colWidthPixels(--first);
    }
    // When even the last column does not fit, it still gets a scroll position of its own.
    if (first == Cols() && first > FixedCols()) --first;
    horizontalScrollBar()->setRange(0, std::max(0, first - FixedCols()));
    // One page of the horizontal bar is one column.
    horizontalScrollBar()->setPageStep(1);
    horizontalScrollBar()->setSingleStep(1);
    QAbstractItemView::updateGeometries();
}

// Scrolling moves whole rows and columns under the fixed ones: repaint rather than shift.
void Grid::scrollContentsBy(int, int) { viewport()->update(); }

int Grid::horizontalOffset() const {
    int offset = 0;
    // Sums the widths of the scrolling columns scrolled out of view; verticalOffset does the same
    // for rows, in whole row heights.
    for (int col = FixedCols(); col < leftCol(); ++col) offset += colWidthPixels(col);
    return offset;
}

int Grid::verticalOffset() const { return verticalScrollBar()->value() * rowHeight_; }

bool Grid::isIndexHidden(const QModelIndex&) const { return false; }

// The selection flags are ignored; a band with either corner off the cells selects nothing.
void Grid::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags) {
    const QModelIndex from = indexAt(rect.topLeft());
    const QModelIndex to = indexAt(rect.bottomRight());
    if (from.isValid() && to.isValid()) {
        selectRect(from.row(), to.row(), from.column(), to.column());
    }
}

QRegion Grid::visualRegionForSelection(const QItemSelection&) const {
    // Built from the grid's own selection bounds; the argument is not used.
    return QRect(cellRect(selStartRow_, selStartCol_).topLeft(),
                 cellRect(selEndRow_, selEndCol_).bottomRight());
}

// --- painting --------------------------------------------------------------------------------

void Grid::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const int width = viewport()->width();
    const int height = viewport()->height();
    // Clears everything first, so the area past the last row and column shows the window colour.
    painter.fillRect(viewport()->rect(), palette().color(QPalette::Window));

    std::vector<int> rows;
    for (int row = 0; row < FixedRows(); ++row) rows.push_back(row);
    // Gathers every fixed row, then scrolling rows from topRow() until one starts past the bottom
    // edge; columns are gathered the same way by pixel width.
    for (int row = topRow(), y = fixedHeight(); row < Rows() && y < height; ++row, y += rowHeight_)
        rows.push_back(row);
    std::vector<int> cols;
    for (int col = 0; col < FixedCols(); ++col) cols.push_back(col);
    for (int col = leftCol(), x = fixedWidth(); col < Cols() && x < width;
         x += colWidthPixels(col++))
        cols.push_back(col);

    for (int row : rows) {
        for (int col : cols) paintCell(painter, row, col, cellRect(row, col));
    }
}

void Grid::paintCell(QPainter& painter, int row, int col, const QRect& rect) {
    // Fixed cells take the button colours and never show as selected; selected cells take the
    // highlight colours; the rest use BackColor and ForeColor.
    const bool fixed = cells_->isFixed(row, col);
    const bool selected = !fixed && isSelected(row, col);
    QColor background = colorFromOle(backColor_);
    QColor foreground = colorFromOle(foreColor_);
    if (fixed) {
        background = palette().color(QPalette::Button);
        foreground = palette().color(QPalette::ButtonText);
    } else if (selected) {
        background = palette().color(QPalette::Highlight);
        foreground = palette().color(QPalette::HighlightedText);
    }
    painter.fillRect(rect, background);
    // Each cell draws only its right and bottom edges, so neighbouring cells share one line,
    // darker around the fixed cells.
    painter.setPen(palette().color(fixed ? QPalette::Dark : QPalette::Mid));
    painter.drawLine(rect.topRight(), rect.bottomRight());
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());

    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // The text area stops a pixel short of the edges so the delegate does not paint over the grid
    // lines.
    option.rect = rect.adjusted(0, 0, -1, -1);
    option.font = font();
    // The chosen text colour reaches the delegate through the Text role of the palette.
    option.palette.setColor(QPalette::Text, foreground);
    itemDelegate()->paint(&painter, option, cells_->index(row, col));

    // The dotted mark of the current cell shows only while the grid has focus.
    if (hasFocus() && row == row_ && col == col_) {
        painter.setPen(QPen(foreground, 1, Qt::DotLine));
        painter.drawRect(rect.adjusted(1, 1, -2, -2));
    }
}

// --- mouse and keys --------------------------------------------------------------------------

void Grid::pickAt(const QPoint& point) {
    const QModelIndex index = indexAt(point);
    if (!index.isValid()) return;
    const int row = index.row();
    const int col = index.column();
    const int lastRow = Rows() - 1;
    const int lastCol = Cols() - 1;
    // The first non-fixed row and column; when every row or column is fixed, the last one instead.
    const int firstRow = std::min(FixedRows(), lastRow);
    const int firstCol = std::min(FixedCols(), lastCol);
    const bool headingRow = row < FixedRows();
    const bool headingCol = col < FixedCols();
    // The fixed corner selects all the non-fixed cells, a fixed row selects the column below it,
    // and a fixed column selects the row beside it.
    if (headingRow && headingCol) {
        pick_ = Pick::All;
        row_ = firstRow;
        col_ = firstCol;
        selectRect(firstRow, lastRow, firstCol, lastCol);
    } else if (headingRow) {
        pick_ = Pick::Column;
        row_ = firstRow;
        col_ = col;
        selectRect(firstRow, lastRow, col, col);
    } else if (headingCol) {
        pick_ = Pick::Row;
        row_ = row;
        col_ = firstCol;
        selectRect(row, row, firstCol, lastCol);
    } else {
        pick_ = Pick::Cell;
        row_ = row;
        col_ = col;
        selectRect(row, row, col, col);
    }
    // The anchor is what dragTo extends from; dragging_ is set only when the press hit a cell.
    anchorRow_ = row_;
    anchorCol_ = col_;
    dragging_ = true;
}

void Grid::dragTo(const QPoint& point) {
    const QModelIndex index = indexAt(point);
    if (!index.isValid()) return;
    // Dragging over the fixed cells is held at the first non-fixed row and column, so the
    // selection stays out of them.
    const int row = std::max(index.row(), std::min(FixedRows(), Rows() - 1));
    const int col = std::max(index.column(), std::min(FixedCols(), Cols() - 1));
    switch (pick_) {
        case Pick::Cell:
            selectRect(anchorRow_, row, anchorCol_, col);
            break;
        case Pick::Row:
            // A row pick extends only its rows and a column pick only its columns; a pick of
            // everything ignores drags.
            selectRect(anchorRow_, row, selStartCol_, selEndCol_);
            break;
        case Pick::Column:
            selectRect(selStartRow_, selEndRow_, anchorCol_, col);
            break;
        case Pick::All:
            break;
    }
}

void Grid::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // Focus is taken before picking so the current cell's mark is drawn.
    setFocus(Qt::MouseFocusReason);
    pickAt(event->position().toPoint());
}

void Grid::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_ && (event->buttons() & Qt::LeftButton)) dragTo(event->position().toPoint());
}

void Grid::mouseReleaseEvent(QMouseEvent* event) {
    // Click fires only after a press that landed on a cell.
    if (event->button() != Qt::LeftButton || !dragging_) return;
    dragging_ = false;
    // The release that ends a double-click belongs to DblClick, which has fired already.
    if (releaseEndsDoubleClick_) {
        releaseEndsDoubleClick_ = false;
        return;
    }
    emit Click();
}

void Grid::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // Picks again; a double click off the cells leaves dragging_ clear and fires nothing.
    pickAt(event->position().toPoint());
    if (!dragging_) return;
    // Makes the release that follows skip Click.
    releaseEndsDoubleClick_ = true;
    emit DblClick();
}

QModelIndex Grid::moveCursor(CursorAction action, Qt::KeyboardModifiers) {
    const int firstRow = std::min(FixedRows(), Rows() - 1);
    const int firstCol = std::min(FixedCols(), Cols() - 1);
    const int page = verticalScrollBar()->pageStep();
    // Starts from the current cell raised to the first non-fixed one; the result is clamped back
    // into the non-fixed cells. From row 5 with a page of 20, PageUp gives -15, clamped to the
    // first row; modifiers are ignored.
    int row = std::max(row_, firstRow);
    int col = std::max(col_, firstCol);
    switch (action) {
        case MoveUp:
            --row;
            break;
        case MoveDown:
            ++row;
            break;
        case MoveLeft:
            --col;
            break;
        case MoveRight:
            ++col;
            break;
        case MovePageUp:
            row -= page;
            break;
        case MovePageDown:
            row += page;
            break;
        // Home and End move only the column.
        case MoveHome:
            col = firstCol;
            break;
        case MoveEnd:
            col = Cols() - 1;
            break;
        default:
            break;
    }
    return cells_->index(std::clamp(row, firstRow, Rows() - 1),
                         std::clamp(col, firstCol, Cols() - 1));
}

void Grid::keyPressEvent(QKeyEvent* event) {
    CursorAction action;
    switch (event->key()) {
        case Qt::Key_Up:
            action = MoveUp;
            break;
        case Qt::Key_Down:
            action = MoveDown;
            break;
        case Qt::Key_Left:
            action = MoveLeft;
            break;
        case Qt::Key_Right:
            action = MoveRight;
            break;
        case Qt::Key_PageUp:
            action = MovePageUp;
            break;
        case Qt::Key_PageDown:
            action = MovePageDown;
            break;
        case Qt::Key_Home:
            action = MoveHome;
            break;
        case Qt::Key_End:
            action = MoveEnd;
            break;
        default:
            // Keys other than the moving ones go straight to QAbstractScrollArea, not through
            // QAbstractItemView's own handling.
            QAbstractScrollArea::keyPressEvent(event);
            return;
    }
    const QModelIndex target = moveCursor(action, event->modifiers());
    row_ = target.row();
    col_ = target.column();
    // A key move collapses the selection onto the new current cell and scrolls it into view.
    selectRect(row_, row_, col_, col_);
    scrollTo(target);
}

void Grid::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        // The row height follows the font, and the scroll ranges follow the row height, so this
        // order is needed.
        updateRowHeight();
        updateGeometries();
        viewport()->update();
    }
    QAbstractItemView::changeEvent(event);
}

}  // namespace tavrix::ui

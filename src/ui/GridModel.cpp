/*
 * Holds a grid's texts in one row-major CellTexts buffer, with a data alignment and a fixed
 * alignment per column, and tells attached views of each change through the model signals. Each
 * resize wraps the buffer change between the matching begin and end calls, so views never see
 * counts that disagree with the buffer. A cell is fixed when it lies in the first fixedRows_ rows
 * or the first fixedCols_ columns, and data() picks its alignment by that test.
 */
#include "ui/GridModel.h"

namespace tavrix::ui {

namespace {
// Every result is centred vertically; any code other than right or center is drawn left aligned.
Qt::Alignment toQt(int alignment) {
    switch (alignment) {
        case kAlignRight:
            return Qt::AlignRight | Qt::AlignVCenter;
        case kAlignCenter:
            return Qt::AlignHCenter | Qt::AlignVCenter;
        default:
            return Qt::AlignLeft | Qt::AlignVCenter;
    }
}
}  // namespace

GridModel::GridModel(int rows, int cols, QObject* parent)
    : QAbstractTableModel(parent),
      rows_(rows),
      cols_(cols),
      colAlignment_(static_cast<std::size_t>(cols), kAlignLeft),
      fixedAlignment_(static_cast<std::size_t>(cols), kAlignLeft) {
    // The buffer holds rows × cols texts: a 3 × 4 grid has 12, and cell (1, 2) sits at offset 1 *
    // 4 + 2 = 6.
    cells_.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
}

int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : cols_; }

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int row = index.row();
    const int col = index.column();
    if (role == Qt::DisplayRole) return text(row, col).toString();
    if (role == Qt::TextAlignmentRole) {
        // The alignment vectors are kept exactly cols long by the constructor and setCols, so any
        // column of a valid index has an entry.
        const int alignment = isFixed(row, col) ? fixedAlignment_[col] : colAlignment_[col];
        return QVariant::fromValue(toQt(alignment));
    }
    return {};
}

void GridModel::setText(int row, int col, const QString& text) {
    cells_.set(offset(row, col), text);
    const QModelIndex changed = QAbstractTableModel::index(row, col);
    // Only DisplayRole is named, so views know the alignment of the cell is unchanged.
    emit dataChanged(changed, changed, {Qt::DisplayRole});
}

void GridModel::setRows(int rows) {
    if (rows > rows_) {
        // New rows go at the end; since the buffer is row-major, growing it appends whole empty
        // rows.
        beginInsertRows({}, rows_, rows - 1);
        cells_.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols_));
        rows_ = rows;
        endInsertRows();
    } else if (rows < rows_) {
        // Shrinking keeps the first rows × cols texts, which are exactly the leading rows: 5 rows
        // of 4 cut to 3 keeps texts 0 to 11.
        beginRemoveRows({}, rows, rows_ - 1);
        cells_.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols_));
        rows_ = rows;
        endRemoveRows();
    }
}

void GridModel::setCols(int cols) {
    // An equal count returns before any begin call, as there would be no columns to name in the
    // range.
    if (cols == cols_) return;
    if (cols > cols_) {
        beginInsertColumns({}, cols_, cols - 1);
    } else {
        beginRemoveColumns({}, cols, cols_ - 1);
    }
    // Taken before cols_ changes, because the end call chosen below must match the begin call made
    // for the old count.
    const bool growing = cols > cols_;
    // The old and new widths are both passed because each cell's offset depends on the column
    // count; resizing the flat buffer alone would shift cells into other rows.
    cells_.reshape(static_cast<std::size_t>(rows_), static_cast<std::size_t>(cols_),
                   static_cast<std::size_t>(cols));
    cols_ = cols;
    // New columns start left aligned for data and fixed cells; removed columns lose their
    // alignments.
    colAlignment_.resize(static_cast<std::size_t>(cols), kAlignLeft);
    fixedAlignment_.resize(static_cast<std::size_t>(cols), kAlignLeft);
    if (growing) {
        endInsertColumns();
    } else {
        endRemoveColumns();
    }
}

void GridModel::removeRow(int row) {
    beginRemoveRows({}, row, row);
    // The row's cols_ texts are erased from its first cell, so every later row moves up by one.
    cells_.erase(offset(row, 0), static_cast<std::size_t>(cols_));
    --rows_;
    endRemoveRows();
}

void GridModel::replaceCells(CellTexts cells) {
    // One reset tells views to reread everything, instead of a signal per cell.
    beginResetModel();
    cells_ = std::move(cells);
    // The row count follows from the buffer size: 24 texts with 12 columns give 2 rows.
    rows_ = static_cast<int>(cells_.size() / static_cast<std::size_t>(cols_));
    endResetModel();
}

void GridModel::setFixedRows(int rows) {
    fixedRows_ = rows;
    // A new fixed count can change the alignment of any cell, so the whole table is announced;
    // with no rows or columns there is no last index to name.
    if (rows_ > 0 && cols_ > 0) {
        emit dataChanged(QAbstractTableModel::index(0, 0),
                         QAbstractTableModel::index(rows_ - 1, cols_ - 1));
    }
}

void GridModel::setFixedCols(int cols) {
    fixedCols_ = cols;
    if (rows_ > 0 && cols_ > 0) {
        emit dataChanged(QAbstractTableModel::index(0, 0),
                         QAbstractTableModel::index(rows_ - 1, cols_ - 1));
    }
}

void GridModel::setColAlignment(int col, int alignment) {
    colAlignment_[col] = alignment;
    emitColumnChanged(col);
}

void GridModel::setFixedAlignment(int col, int alignment) {
    fixedAlignment_[col] = alignment;
    emitColumnChanged(col);
}

void GridModel::emitColumnChanged(int col) {
    // With no rows there is no valid index for the column, so nothing is signalled.
    if (rows_ == 0) return;
    emit dataChanged(QAbstractTableModel::index(0, col), QAbstractTableModel::index(rows_ - 1, col),
                     {Qt::TextAlignmentRole});
}

}  // namespace tavrix::ui

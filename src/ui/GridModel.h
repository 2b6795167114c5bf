#pragma once
// The cells of a Grid: a table of texts, row-major in one buffer (CellTexts), with the fixed row
// and column counts and the alignment of each column's data and fixed cells. The result grid
// holds over 16,000 rows of a dozen columns, so cells are plain texts, never widgets or items.

#include <QAbstractTableModel>
#include <QString>
#include <vector>

#include "ui/CellTexts.h"

namespace tavrix::ui {

// The classic alignment codes.
enum GridAlignment { kAlignLeft = 0, kAlignRight = 1, kAlignCenter = 2 };

class GridModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit GridModel(int rows, int cols, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // DisplayRole: the text; TextAlignmentRole: the alignment of the cell (fixed cells follow
    // the column's fixed alignment, the others its data alignment).
    QVariant data(const QModelIndex& index, int role) const override;

    QStringView text(int row, int col) const { return cells_.text(offset(row, col)); }
    void setText(int row, int col, const QString& text);

    // Growing adds empty cells; shrinking drops the cells that no longer fit.
    void setRows(int rows);
    void setCols(int cols);
    void removeRow(int row);
    // Replaces every cell by cells (row-major, cols() texts a row, as many rows as they make):
    // one model reset, where writing the cells one by one would signal each of them.
    void replaceCells(CellTexts cells);

    int fixedRows() const { return fixedRows_; }
    int fixedCols() const { return fixedCols_; }
    void setFixedRows(int rows);
    void setFixedCols(int cols);
    bool isFixed(int row, int col) const { return row < fixedRows_ || col < fixedCols_; }

    int colAlignment(int col) const { return colAlignment_[col]; }
    int fixedAlignment(int col) const { return fixedAlignment_[col]; }
    void setColAlignment(int col, int alignment);
    void setFixedAlignment(int col, int alignment);

  private:
    std::size_t offset(int row, int col) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) +
               static_cast<std::size_t>(col);
    }
    void emitColumnChanged(int col);

    int rows_;
    int cols_;
    int fixedRows_ = 0;
    int fixedCols_ = 0;
    CellTexts cells_;
    std::vector<int> colAlignment_;
    std::vector<int> fixedAlignment_;
};

}  // namespace tavrix::ui

#pragma once
// Draws one grid cell's text: the cell font and layout of CellText, so the drawn width is the
// width TextMeasure reports for the same text and font.

#include <QAbstractItemDelegate>

namespace tavrix::ui {

class GridDelegate : public QAbstractItemDelegate {
    Q_OBJECT
  public:
    using QAbstractItemDelegate::QAbstractItemDelegate;

    // Room between a cell's left or right edge and its text, in pixels.
    static constexpr int kTextPadding = 1;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The width paint() gives text drawn in font, in pixels.
    static qreal drawnTextWidth(const QFont& font, const QString& text);
};

}  // namespace tavrix::ui

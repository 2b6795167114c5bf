/*
 * Paints grid cells and reports their size through CellLayout with the font from cellFont, so the
 * painted width, the size hint and drawnTextWidth all come from one measurement. The text sits
 * kTextPadding pixels in from each side and is clipped to the cell.
 */
#include "ui/GridDelegate.h"

#include <QPainter>
#include <cmath>

#include "ui/CellText.h"

namespace tavrix::ui {

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    const QString text = index.data(Qt::DisplayRole).toString();
    // Empty cells draw nothing and keep whatever background the view painted.
    if (text.isEmpty()) return;
    const auto alignment = index.data(Qt::TextAlignmentRole).value<Qt::Alignment>();
    const QRectF textRect = QRectF(option.rect).adjusted(kTextPadding, 0, -kTextPadding, 0);
    painter->save();
    // Intersecting with any clip already set keeps a long text from spilling into the neighbouring
    // cells.
    painter->setClipRect(option.rect, Qt::IntersectClip);
    painter->setPen(option.palette.color(QPalette::Text));
    CellLayout(text, cellFont(option.font)).draw(*painter, textRect, alignment);
    painter->restore();
}

QSize GridDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const CellLayout layout(index.data(Qt::DisplayRole).toString(), cellFont(option.font));
    // The width rounds the layout width up and adds the padding on both sides: a text 40.3 pixels
    // wide gives 41 + 2 = 43.
    return {static_cast<int>(std::ceil(layout.width())) + 2 * kTextPadding,
            option.fontMetrics.height()};
}

qreal GridDelegate::drawnTextWidth(const QFont& font, const QString& text) {
    return CellLayout(text, cellFont(font)).width();
}

}  // namespace tavrix::ui

#include "ui/CellText.h"

#include <QPainter>
#include <QTextLine>
#include <QTextOption>

namespace tavrix::ui {

QFont cellFont(const QFont& font) {
    QFont result = font;
    result.setKerning(false);
    result.setStyleStrategy(QFont::PreferNoShaping);
    return result;
}

QString cellDisplayText(const QString& text) {
    QString display = text;
    for (QChar& ch : display) {
        if (isCellBlank(ch.unicode())) ch = u' ';
    }
    return display;
}

CellLayout::CellLayout(const QString& text, const QFont& cellFont)
    : layout_(cellDisplayText(text), cellFont) {
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    // Trailing spaces take room in a cell just as leading ones do.
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout_.setTextOption(option);
    layout_.beginLayout();
    QTextLine line = layout_.createLine();
    if (line.isValid()) line.setLineWidth(1e9);
    layout_.endLayout();
}

qreal CellLayout::width() const {
    // The advance, not the ink: a glyph that overhangs its advance (an italic's last letter)
    // does not make the text wider, as with any label's text extent.
    return layout_.lineCount() ? layout_.lineAt(0).horizontalAdvance() : 0.0;
}

void CellLayout::draw(QPainter& painter, const QRectF& rect, Qt::Alignment alignment) const {
    if (!layout_.lineCount()) return;
    const QTextLine line = layout_.lineAt(0);
    qreal x = rect.left();
    if (alignment & Qt::AlignRight) {
        x = rect.right() - width();
    } else if (alignment & Qt::AlignHCenter) {
        x = rect.left() + (rect.width() - width()) / 2;
    }
    const qreal y = rect.top() + (rect.height() - line.height()) / 2;
    line.draw(&painter, QPointF(x, y));
}

}  // namespace tavrix::ui

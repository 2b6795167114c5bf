#pragma once
// How the text of a grid cell (and of the measuring label) is laid out: one line, control
// characters shown as spaces, drawn without kerning or shaping. Without kerning and shaping
// the width of a text is exactly the sum of its characters' advances, which is what lets
// TextMeasure measure from a cache and still agree with the drawing to the last fraction of a
// pixel.

#include <QFont>
#include <QRectF>
#include <QString>
#include <QTextLayout>

class QPainter;

namespace tavrix::ui {

// The font a cell is drawn in: the control's font with kerning and shaping switched off.
QFont cellFont(const QFont& font);

// Characters that would break or tab the line are shown as spaces: a cell is one line.
inline bool isCellBlank(char16_t unit) {
    return unit < 0x20 || unit == 0x7F || unit == 0x85 || unit == 0x2028 || unit == 0x2029;
}
QString cellDisplayText(const QString& text);

// One laid-out line of cell text.
class CellLayout {
  public:
    CellLayout(const QString& text, const QFont& cellFont);

    // The width the text takes when drawn (its advance), in pixels.
    qreal width() const;
    // Draws the line inside rect, aligned horizontally by alignment and centred vertically.
    void draw(QPainter& painter, const QRectF& rect, Qt::Alignment alignment) const;

  private:
    QTextLayout layout_;
};

}  // namespace tavrix::ui

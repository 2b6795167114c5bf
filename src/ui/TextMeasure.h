#pragma once
// Text widths in one font, as the grid draws them. Every character's advance is looked up once
// and kept; a width is then the sum of the advances, which equals the width CellLayout gives
// the same text because cells are drawn without kerning or shaping. Filling the result grid
// measures every cell, so this has to be cheap.
//
// A character the font lacks is drawn in a fallback font, and the fallback also takes over
// the spaces between such characters; a text with one is therefore measured by laying it out
// whole, as the grid draws it.

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QRawFont>
#include <QStringView>
#include <array>

namespace tavrix::ui {

class TextMeasure {
  public:
    explicit TextMeasure(const QFont& font = QFont());

    void setFont(const QFont& font);
    // The font cells are drawn in (cellFont of the font given).
    const QFont& font() const { return font_; }

    qreal widthPixels(QStringView text) const;
    double widthTwips(QStringView text) const;
    // Pixels to twips at the DPI the font is measured in (as pixelsToTwipsX, without asking
    // the screen each time).
    double toTwips(qreal pixels) const;

  private:
    // The advance of a character outside Latin-1, or kNeedsLayout for one the font lacks.
    qreal advance(char32_t codePoint) const;
    qreal measureAdvance(char32_t codePoint) const;

    QFont font_;
    QFontMetricsF metrics_;
    // The font itself, without its fallbacks: what it lacks comes from elsewhere.
    QRawFont primary_;
    // Taken with the font: the screen's DPI is what the font's pixel sizes came from.
    double dpiX_;
    // Latin-1 is where nearly all text lives: a flat table, -1 until measured.
    mutable std::array<qreal, 256> latin1_;
    mutable QHash<char32_t, qreal> others_;
};

}  // namespace tavrix::ui

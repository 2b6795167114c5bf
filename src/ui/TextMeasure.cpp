/*
 * Measures cell text by summing cached per-character advances: Latin-1 advances live in a flat
 * table and others in a hash, each filled on first use by measureAdvance, and setFont clears both
 * because every advance belongs to one font. A character the primary font lacks yields
 * kNeedsLayout, which makes widthPixels lay the whole text out instead.
 */
#include "ui/TextMeasure.h"

#include "ui/CellText.h"
#include "ui/Twips.h"

namespace tavrix::ui {

namespace {
// Both markers are negative, so no measured advance can equal either.
constexpr qreal kUnmeasured = -1.0;
constexpr qreal kNeedsLayout = -2.0;
}  // namespace

TextMeasure::TextMeasure(const QFont& font)
    : font_(cellFont(font)),
      metrics_(font_),
      primary_(QRawFont::fromFont(font_)),
      dpiX_(logicalDpiX()) {
    latin1_.fill(kUnmeasured);
}

void TextMeasure::setFont(const QFont& font) {
    font_ = cellFont(font);
    metrics_ = QFontMetricsF(font_);
    primary_ = QRawFont::fromFont(font_);
    dpiX_ = logicalDpiX();
    latin1_.fill(kUnmeasured);
    others_.clear();
}

qreal TextMeasure::measureAdvance(char32_t codePoint) const {
    if (!primary_.supportsCharacter(codePoint)) return kNeedsLayout;
    // Measured as a one-character text so that font fallback and zero-width marks come out
    // exactly as in a laid-out line.
    return metrics_.horizontalAdvance(QString::fromUcs4(&codePoint, 1));
}

qreal TextMeasure::advance(char32_t codePoint) const {
    auto it = others_.constFind(codePoint);
    // kNeedsLayout is cached as well, so each missing character is checked against the font only
    // once.
    if (it == others_.constEnd()) it = others_.insert(codePoint, measureAdvance(codePoint));
    return it.value();
}

qreal TextMeasure::widthPixels(QStringView text) const {
    qreal width = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = text[i].unicode();
        qreal step;
        if (unit < latin1_.size()) {
            // The hot path: one table read. Blank characters are kept as a space's advance.
            step = latin1_[unit];
            if (step == kUnmeasured) {
                // The entry is stored under the blank's own code unit, so later blanks read the
                // space's advance directly.
                step = latin1_[unit] = measureAdvance(isCellBlank(unit) ? u' ' : unit);
            }
        } else if (QChar::isHighSurrogate(unit) && i + 1 < size &&
                   QChar::isLowSurrogate(text[i + 1].unicode())) {
            step = advance(QChar::surrogateToUcs4(unit, text[i + 1].unicode()));
            ++i;
        } else {
            step = advance(isCellBlank(unit) ? u' ' : unit);
        }
        // The sum so far is dropped and the layout's width returned in its place.
        if (step == kNeedsLayout) return CellLayout(text.toString(), font_).width();
        width += step;
    }
    return width;
}

double TextMeasure::widthTwips(QStringView text) const { return toTwips(widthPixels(text)); }

// At 96 DPI, 96 pixels come to kTwipsPerInch twips.
double TextMeasure::toTwips(qreal pixels) const { return pixels * kTwipsPerInch / dpiX_; }

}  // namespace tavrix::ui

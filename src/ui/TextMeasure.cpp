#include "ui/TextMeasure.h"

#include "ui/CellText.h"
#include "ui/Twips.h"

namespace tavrix::ui {

namespace {
constexpr qreal kUnmeasured = -1.0;
constexpr qreal kNeedsLayout = -2.0;
}  // namespace

TextMeasure::TextMeasure(const QFont& font)
    : font_(cellFont(font)), metrics_(font_), primary_(QRawFont::fromFont(font_)) {
    latin1_.fill(kUnmeasured);
}

void TextMeasure::setFont(const QFont& font) {
    font_ = cellFont(font);
    metrics_ = QFontMetricsF(font_);
    primary_ = QRawFont::fromFont(font_);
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
    if (codePoint < latin1_.size()) {
        qreal& cached = latin1_[codePoint];
        if (cached == kUnmeasured) cached = measureAdvance(codePoint);
        return cached;
    }
    auto it = others_.constFind(codePoint);
    if (it == others_.constEnd()) it = others_.insert(codePoint, measureAdvance(codePoint));
    return it.value();
}

qreal TextMeasure::widthPixels(QStringView text) const {
    qreal width = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = text[i].unicode();
        char32_t codePoint = isCellBlank(unit) ? u' ' : unit;
        if (QChar::isHighSurrogate(unit) && i + 1 < size &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            codePoint = QChar::surrogateToUcs4(unit, text[i + 1].unicode());
            ++i;
        }
        const qreal step = advance(codePoint);
        if (step == kNeedsLayout) return CellLayout(text.toString(), font_).width();
        width += step;
    }
    return width;
}

double TextMeasure::widthTwips(QStringView text) const {
    return pixelsToTwipsX(widthPixels(text));
}

}  // namespace tavrix::ui

/*
 * Converts between FontChoice and QFont, each field to one font attribute and back.
 */
#include "ui/PlatformRequests.h"

namespace tavrix::ui {

QFont FontChoice::toFont() const {
    QFont font(name);
    font.setPointSizeF(size);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikethru);
    return font;
}

FontChoice FontChoice::fromFont(const QFont& font) {
    // The point size narrows from qreal to float, so it may lose precision over a round trip.
    return FontChoice{font.family(),    static_cast<float>(font.pointSizeF()),
                      font.bold(),      font.italic(),
                      font.underline(), font.strikeOut()};
}

}  // namespace tavrix::ui

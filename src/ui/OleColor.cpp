/*
 * Converts between 32-bit OleColor values and QColor. Plain values unpack with red in the low
 * byte, then green, then blue. Values with the top bit set take their low byte as a system colour
 * index and look it up in the application palette through a fixed table of roles.
 */
#include "ui/OleColor.h"

#include <QGuiApplication>
#include <QPalette>

namespace tavrix::ui {

namespace {
// Any index not listed falls back to the Window role.
QPalette::ColorRole systemColorRole(unsigned index) {
    switch (index) {
        case 5:
            return QPalette::Base;  // window background
        case 8:
            return QPalette::Text;  // window text
        case 13:
            return QPalette::Highlight;  // highlight
        case 14:
            return QPalette::HighlightedText;  // highlight text
        case 15:
            return QPalette::Button;  // button face
        case 18:
            return QPalette::ButtonText;  // button text
        case 1:
            return QPalette::Window;  // desktop
        case 4:
            return QPalette::Window;  // menu bar
        case 7:
            return QPalette::WindowText;  // menu text
        case 9:
            return QPalette::WindowText;  // caption text
        default:
            return QPalette::Window;
    }
}
}  // namespace

QColor colorFromOle(OleColor value) {
    if (value & kSystemColorFlag) {
        // Only the low byte is the index; bits between it and the flag are ignored, so 0x80000005
        // gives index 5, the Base role.
        return QGuiApplication::palette().color(systemColorRole(value & 0xFFu));
    }
    // 0x00336699 gives red 0x99, green 0x66 and blue 0x33.
    return QColor(static_cast<int>(value & 0xFFu), static_cast<int>((value >> 8) & 0xFFu),
                  static_cast<int>((value >> 16) & 0xFFu));
}

OleColor oleFromColor(const QColor& color) {
    // toRgb converts HSV, CMYK and other specs before the channels are read; the top byte stays
    // zero, so the system flag is never set.
    const QColor rgb = color.toRgb();
    return static_cast<OleColor>(rgb.red()) | (static_cast<OleColor>(rgb.green()) << 8) |
           (static_cast<OleColor>(rgb.blue()) << 16);
}

}  // namespace tavrix::ui

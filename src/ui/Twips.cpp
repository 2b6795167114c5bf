#include "ui/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace tavrix::ui {

namespace {
// Without a screen (never in the program, possible in a tool) the classic 96 DPI applies.
constexpr double kFallbackDpi = 96.0;

QScreen* screen() { return QGuiApplication::primaryScreen(); }
}  // namespace

double logicalDpiX() { return screen() ? screen()->logicalDotsPerInchX() : kFallbackDpi; }
double logicalDpiY() { return screen() ? screen()->logicalDotsPerInchY() : kFallbackDpi; }

int twipsToPixelsX(double twips) {
    return static_cast<int>(std::lround(twips * logicalDpiX() / kTwipsPerInch));
}
int twipsToPixelsY(double twips) {
    return static_cast<int>(std::lround(twips * logicalDpiY() / kTwipsPerInch));
}
double pixelsToTwipsX(double pixels) { return pixels * kTwipsPerInch / logicalDpiX(); }
double pixelsToTwipsY(double pixels) { return pixels * kTwipsPerInch / logicalDpiY(); }

void placeTwips(QWidget& widget, int left, int top, int width, int height) {
    widget.setGeometry(twipsToPixelsX(left), twipsToPixelsY(top), twipsToPixelsX(width),
                       twipsToPixelsY(height));
}

}  // namespace tavrix::ui

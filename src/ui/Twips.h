#pragma once
// Positions and sizes of the program's windows are given in twips (1440 to the inch). They are
// turned into pixels with the screen's logical DPI, so the layout scales on HiDPI screens.

class QWidget;

namespace tavrix::ui {

inline constexpr double kTwipsPerInch = 1440.0;

double logicalDpiX();
double logicalDpiY();

int twipsToPixelsX(double twips);
int twipsToPixelsY(double twips);
double pixelsToTwipsX(double pixels);
double pixelsToTwipsY(double pixels);

// Places a control at left/top with width/height, all in twips.
void placeTwips(QWidget& widget, int left, int top, int width, int height);

}  // namespace tavrix::ui

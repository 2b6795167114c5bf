#pragma once
// Colours and fonts of the program's window designs.

#include <QFont>
#include <QString>

#include "ui/OleColor.h"
#include "ui/Twips.h"

class QWidget;

namespace tavrix::shared {

inline constexpr ui::OleColor kBlue = 0x00FF0000;
inline constexpr ui::OleColor kYellow = 0x0000FFFF;
// The system's button-face colour: the back colour of forms and their labels.
inline constexpr ui::OleColor kSystemButtonFace = ui::kSystemColorFlag | 0x0F;

// A font asked for by the design's name and size in points; where the system lacks the face,
// it substitutes its own.
QFont DesignFont(const QString& family, double points, bool bold = false);

// Where a face the designs name is missing, prefers the metric-compatible face the system may
// have (Liberation Sans for MS Sans Serif, ...) over the system's general fallback, which is
// often much wider and cuts captions off. Called once, before any window is made.
void PreferDesignFontSubstitutes();

// Gives a control its name (Qt's objectName) and its font.
void NameControl(QWidget& control, const char* name, const QFont& font);

// Names a control, gives it its font and places it in twips inside its parent.
template <class Control>
Control* Place(Control* control, const char* name, const QFont& font, int left, int top, int width,
               int height) {
    NameControl(*control, name, font);
    ui::placeTwips(*control, left, top, width, height);
    return control;
}

// The fonts the designs share.
QFont BoldSansSerif();   // MS Sans Serif 8.25 bold, the buttons' and captions' font
QFont PlainSansSerif();  // MS Sans Serif 8.25, the forms' own font
QFont FixedsysFont();    // Fixedsys 9

}  // namespace tavrix::shared

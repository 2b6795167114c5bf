/*
 * Builds a font from a family, a point size and a weight, and names a control while setting its
 * font.
 */
#include "app/Design.h"

#include <QWidget>

namespace tavrix::app {

QFont DesignFont(const QString& family, double points, bool bold) {
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

void NameControl(QWidget& control, const char* name, const QFont& font) {
    control.setObjectName(QString::fromLatin1(name));
    control.setFont(font);
}

}  // namespace tavrix::app

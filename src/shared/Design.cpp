/*
 * Builds the designs' fonts by face name and point size, and registers font substitutes
 * process-wide. The substitutes must be registered before the first window so that every font
 * built later resolves through them.
 */
#include "shared/Design.h"

#include <QStringList>
#include <QWidget>

namespace tavrix::shared {

QFont DesignFont(const QString& family, double points, bool bold) {
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

void PreferDesignFontSubstitutes() {
    const QStringList sans = {QStringLiteral("Liberation Sans"), QStringLiteral("Arial")};
    const QStringList serif = {QStringLiteral("Liberation Serif"),
                               QStringLiteral("Times New Roman")};
    // Each missing face gets its metric-compatible face first and a common system face second;
    // "Old English Text MT" shares the serif list.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), sans);
    QFont::insertSubstitutions(QStringLiteral("MS Serif"), serif);
    QFont::insertSubstitutions(QStringLiteral("Old English Text MT"), serif);
    QFont::insertSubstitutions(QStringLiteral("Fixedsys"),
                               {QStringLiteral("Liberation Mono"), QStringLiteral("Courier New")});
}

// setPointSizeF keeps the fractional 8.25 points rather than rounding it to 8.
QFont BoldSansSerif() { return DesignFont(QStringLiteral("MS Sans Serif"), 8.25, true); }
QFont PlainSansSerif() { return DesignFont(QStringLiteral("MS Sans Serif"), 8.25); }
QFont FixedsysFont() { return DesignFont(QStringLiteral("Fixedsys"), 9); }

void NameControl(QWidget& control, const char* name, const QFont& font) {
    control.setObjectName(QString::fromLatin1(name));
    control.setFont(font);
}

}  // namespace tavrix::shared

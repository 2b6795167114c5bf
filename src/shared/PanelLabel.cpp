/*
 * Builds the label with its colours applied through ColorMembers' palette roles.
 */
#include "shared/PanelLabel.h"

namespace tavrix::shared {

PanelLabel::PanelLabel(const QString& caption, ui::OleColor backColor, ui::OleColor foreColor,
                       QWidget* parent)
    : QLabel(caption, parent) {
    // Without auto-fill the Window role's colour set by setBackColor would not be painted.
    setAutoFillBackground(true);
    setBackColor(backColor);
    setForeColor(foreColor);
}

}  // namespace tavrix::shared

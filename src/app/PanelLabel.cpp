/*
 * A captioned label with back and fore colours; auto-fill is turned on so the back colour gets
 * painted.
 */
#include "app/PanelLabel.h"

namespace tavrix::app {

PanelLabel::PanelLabel(const QString& caption, ui::OleColor backColor, ui::OleColor foreColor,
                       QWidget* parent)
    : QLabel(caption, parent) {
    setAutoFillBackground(true);
    setBackColor(backColor);
    setForeColor(foreColor);
}

}  // namespace tavrix::app

/*
 * Sets up the SQL window's text box with the system window colours, a vertical scroll bar that is
 * always shown, and lines wrapped at the widget's width, so no horizontal bar is needed.
 */
#include "app/TextBox.h"

namespace tavrix::app {

TextBox::TextBox(QWidget* parent) : QPlainTextEdit(parent) {
    setBackColor(kSystemWindow);
    setForeColor(kSystemWindowText);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
}

}  // namespace tavrix::app

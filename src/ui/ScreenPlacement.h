#pragma once
// Where a dialog goes when it loads: centred on the screen, unless it is minimised or maximised.

class QWidget;

namespace tavrix::ui {

// Left = (screen width - width) / 2, top = (screen height - height) / 2, when the window is
// neither minimised nor maximised.
void centreOnScreen(QWidget& window);

}  // namespace tavrix::ui

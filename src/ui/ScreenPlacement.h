#pragma once
// Where a window goes: a dialog when it loads, centred on the screen unless it is minimised or
// maximised; a window that serves a dialog, beside it.

class QWidget;

namespace tavrix::ui {

// Left = (screen width - width) / 2, top = (screen height - height) / 2, when the window is
// neither minimised nor maximised.
void centreOnScreen(QWidget& window);

// Puts window beside owner, top edges level, so that it covers none of owner: on the right where
// it fits there, else on the left, else on the side with more room, narrowed to that room.
void placeBeside(QWidget& window, const QWidget& owner);

}  // namespace tavrix::ui

#pragma once
// Finding the window the running program's Platform has just opened, from a timer that fires
// inside the window's modal loop, so a test can drive it with real key and mouse events.

#include <QApplication>
#include <QWidget>

namespace tavrix::testing {

// The visible top-level window of type W, or nullptr when none is shown.
template <class W>
W* shownWindow() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* shown = qobject_cast<W*>(window); shown && shown->isVisible()) return shown;
    }
    return nullptr;
}

}  // namespace tavrix::testing

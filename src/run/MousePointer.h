#pragma once
// The screen's mouse pointer while a query runs: the hourglass over every window of the program
// while the engine works, the arrow afterwards. The arrow too lies over every window, the text
// boxes included, until something else sets the pointer.

namespace tavrix::run {

enum class MousePointer { Arrow = 1, Hourglass = 11 };

void SetMousePointer(MousePointer pointer);

}  // namespace tavrix::run

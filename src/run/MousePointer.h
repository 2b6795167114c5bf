#pragma once
// The screen's mouse pointer while a query runs: the hourglass over every window of the program
// while the engine works, the arrow again afterwards. The arrow is the windows' own pointer:
// setting it takes away every pointer the program laid over them, so the text boxes show
// their text cursor again.

namespace tavrix::run {

enum class MousePointer { Arrow = 1, Hourglass = 11 };

void SetMousePointer(MousePointer pointer);

}  // namespace tavrix::run

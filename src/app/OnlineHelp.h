#pragma once
// On-line help from the main window: its HELP button opens the program's help file at the
// contents page. (Each dialog's HELP button opens its own topic, by its help context number.)

#include "shared/AppState.h"

namespace tavrix::app {

void ShowHelpContents(shared::AppState& state);

}  // namespace tavrix::app

/*
 * Opens the help file at its contents page, with no topic given.
 */
#include "app/OnlineHelp.h"

#include "ui/Platform.h"

namespace tavrix::app {

void ShowHelpContents(shared::AppState& state) {
    state.Platform.showHelp(ui::HelpRequest{state.HelpFile, std::nullopt});
}

}  // namespace tavrix::app

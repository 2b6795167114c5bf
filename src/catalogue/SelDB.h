#pragma once
// Sel. DB: the user chooses a database file in the open-file dialog; its path, in upper case,
// becomes the open database (lblDB's caption and LastDB), the grids are loaded from it and the
// database commands become available. The first activation of the main window runs it too.

namespace tavrix::app {
class frmMain;
}

namespace tavrix::catalogue {

void SelDB(app::frmMain& form);

}  // namespace tavrix::catalogue

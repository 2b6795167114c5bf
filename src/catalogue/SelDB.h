#pragma once
// Sel. DB: the user chooses a database file in the open-file dialog; its path, exactly as the
// dialog returned it, becomes the open database (lblDB's caption and LastDB), the three grids
// are loaded from it, the first QueryDef's SQL is shown and the database commands become
// available. A file that does not open as a database of ours is reported and changes nothing;
// a real Jet file is offered for import, and the new database is opened in its place (see
// ChosenDatabase.h). The first activation of the main window runs it too.

namespace tavrix::shared {
class MainWindowParts;
}

namespace tavrix::catalogue {

void SelDB(shared::MainWindowParts& form);

}  // namespace tavrix::catalogue

#pragma once
// PRINT ... of the main window: the print selection dialog, then the printer dialog, then each
// selected listing of the open database as a print job of its own, always in the order
// QueryDef list, SQL statement, table list, column list. The command reports nothing: a
// cancelled printer dialog or a printer failure ends it, skipping the listings not yet printed.
// The focus goes back to the SQL window.

namespace tavrix::app {
class frmMain;
}

namespace tavrix::print {

void PrintListings(app::frmMain& form);

}  // namespace tavrix::print

#pragma once
// PRINT ... of the main window: the print selection dialog, then the printer dialog, then each
// selected listing of the open database as a print job of its own, always in the order
// QueryDef list, SQL statement, table list, column list. A cancelled printer dialog or a
// printer failure ends it silently, skipping the listings not yet printed. When the listings
// went to files (a PDF file chosen in the printer dialog) the files written are named through
// showMessage, the message panel's. The focus goes back to the SQL window.

#include <QString>
#include <functional>

namespace tavrix::shared {
class MainWindowParts;
}

namespace tavrix::print {

void PrintListings(shared::MainWindowParts& form,
                   const std::function<void(const QString&)>& showMessage);

}  // namespace tavrix::print

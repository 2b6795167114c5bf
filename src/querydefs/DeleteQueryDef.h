#pragma once
// DEL: deletes the QueryDef selected in the QueryDef grid from the open database, after a
// question, and removes its row; the main window then runs the grid's own click handling,
// which selects and loads the QueryDef the selection now marks. Any QueryDef can go this way,
// the temporary one included.
// The QueryDef is deleted before the grid changes: a deletion the engine refuses (the heading
// row selected, the QueryDef already gone, the file gone) goes to the caller with the engine's
// error, and the row stays.

namespace tavrix::shared {
class MainWindowParts;
}

namespace tavrix::querydefs {

// True when the QueryDef was deleted; false when the user answered No.
bool DeleteQueryDef(shared::MainWindowParts& form);

}  // namespace tavrix::querydefs

#pragma once
// The user's data folder on first start: when the settings database lives apart from the
// shipped files (an installed program, or a build tree it may not write to) and is not there
// yet, the folder is made and given a copy of the shipped settings database and of the demo
// database, and the copy's last database is pointed at the user's demo, so the database
// chooser offers a demo the user may change. A settings database already there is left as it
// is: it keeps the last database, the display options and the sticky parameter values.

#include "engine/api/Engine.h"
#include "shared/DataFolders.h"

namespace tavrix::app {

// A folder or file that could not be made: the classic "Path/File access error".
inline constexpr int kErrPathFileAccess = 75;

// Throws UiError 75 naming the folder or file when a copy cannot be made, and the engine's
// error when the copied settings database cannot be written.
void ProvideUserData(const shared::DataFolders& folders, engine::Workspace& workspace);

}  // namespace tavrix::app

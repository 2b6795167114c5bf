#pragma once
// The program keeps database paths in upper case (the open database's label, LastDB, the
// sticky parameters' key), as they were on a file system that ignores letter case. On one
// that does not, such a path is matched back to the file it names before it is used.

#include <QString>
#include <memory>

#include "engine/Engine.h"

namespace tavrix::store {

// The path as it is spelled on disk: each component that does not exist as written is
// replaced by the one entry of its directory that differs from it only in letter case (the
// first in name order when several do). A path that matches nothing is returned unchanged.
QString ResolvePathCase(const QString& path);

// Opens a user database by the path the program keeps, whatever its letter case.
std::unique_ptr<engine::Database> OpenUserDatabase(engine::Workspace& workspace,
                                                   const QString& path);

}  // namespace tavrix::store

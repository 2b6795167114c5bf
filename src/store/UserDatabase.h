#pragma once
// Opening the user's database. No database stays open between commands: every loader and
// command opens it by the path the main window's database label shows, exactly as the open
// dialog returned it, in the engine's default workspace, and closes it when done.

#include <QString>
#include <memory>

#include "engine/api/Engine.h"

namespace tavrix::store {

// The database at path, read-write; the engine's error (3024 missing file, 3049 not a
// database, ...) when it can't be opened.
std::unique_ptr<engine::Database> OpenUserDatabase(engine::DBEngine& dbEngine, const QString& path);

}  // namespace tavrix::store

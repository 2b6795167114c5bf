#pragma once
// The program's uses of its settings database, each opening the file in the default workspace
// and closing it again. Nothing here catches a failure: the engine's error goes to the caller.

#include <QString>
#include <optional>

#include "shared/AppState.h"
#include "store/SettingsDatabase.h"

namespace tavrix::shared {

// Opens the settings database in the settings folder.
store::SettingsDatabase OpenSettingsDatabase(AppState& state);

// The last database path kept by qd_select_last_db; empty when it is Null.
QString ReadLastDB(AppState& state);
// Writes the path through qd_update_last_db.
void WriteLastDB(AppState& state, const QString& path);
// The display option record of an area key, if there is one.
std::optional<store::DisplayOptionRecord> ReadDisplayOption(AppState& state, const QString& key);

}  // namespace tavrix::shared

/*
 * Each helper opens the settings database, runs one stored query and returns. The temporary
 * SettingsDatabase is destroyed at the end of the full expression, so the file is closed again
 * before the helper returns.
 */
#include "shared/Settings.h"

namespace tavrix::shared {

store::SettingsDatabase OpenSettingsDatabase(AppState& state) {
    return store::SettingsDatabase(
        state.DBEngine.Workspaces(0),
        store::SettingsDatabasePath(state.Folders.Settings.toStdString()));
}

QString ReadLastDB(AppState& state) {
    return QString::fromStdString(OpenSettingsDatabase(state).SelectLastDb());
}

void WriteLastDB(AppState& state, const QString& path) {
    OpenSettingsDatabase(state).UpdateLastDb(path.toStdString());
}

std::optional<store::DisplayOptionRecord> ReadDisplayOption(AppState& state, const QString& key) {
    return OpenSettingsDatabase(state).SelectOptions(key.toStdString());
}

}  // namespace tavrix::shared

#include "app/UserDataFolder.h"

#include <QDir>
#include <QFile>

#include "store/SettingsDatabase.h"
#include "ui/UiError.h"

namespace tavrix::app {

namespace {

[[noreturn]] void failOn(const QString& what) {
    throw ui::UiError(kErrPathFileAccess, "Path/File access error: " + what.toStdString(),
                      "Tavrix");
}

// Copies a shipped file into the user's folder; the copy is the user's to write, whatever the
// installed file's mode.
void copyShipped(const QString& source, const QString& target) {
    QFile::remove(target);
    if (!QFile::copy(source, target)) failOn("could not copy '" + source + "' to '" + target + "'");
    QFile::setPermissions(
        target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

}  // namespace

void ProvideUserData(const shared::DataFolders& folders, engine::Workspace& workspace) {
    const QDir user(folders.Settings);
    const QDir shipped(folders.Shipped);
    const QString settings = user.filePath(shared::kSettingsDatabaseName);
    if (folders.Settings == folders.Shipped || QFile::exists(settings)) return;
    if (!user.mkpath(QStringLiteral(".")))
        failOn("could not make the folder '" + user.path() + "'");

    const QString demo = user.filePath(shared::kDemoDatabaseName);
    if (!QFile::exists(demo)) copyShipped(shipped.filePath(shared::kDemoDatabaseName), demo);
    // Made under another name and renamed when complete, so a failure never leaves a
    // settings database that points elsewhere than at the user's demo.
    const QString partial = settings + QStringLiteral(".partial");
    copyShipped(shipped.filePath(shared::kSettingsDatabaseName), partial);
    store::SettingsDatabase(workspace, partial.toStdString()).UpdateLastDb(demo.toStdString());
    if (!QFile::rename(partial, settings)) {
        failOn("could not rename '" + partial + "' to '" + settings + "'");
    }
}

}  // namespace tavrix::app

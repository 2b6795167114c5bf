/*
 * Chooses where settings are written and where shipped files are read. An installed share/tavrix
 * folder next to the program wins. Otherwise a writable program folder holds both. Otherwise
 * settings go to the user's data folder and shipped files stay beside the program. The environment
 * comes in as DataEnvironment, and OfProcess fills it from this process.
 */
#include "shared/DataFolders.h"

#include <unistd.h>

#include <QDir>
#include <QFileInfo>

namespace tavrix::shared {

namespace {

// The XDG base directory rule: a relative or empty $XDG_DATA_HOME is ignored.
QString userDataFolder(const DataEnvironment& environment) {
    // e.g. XDG_DATA_HOME "/data" gives "/data/tavrix"; an empty one gives Home +
    // "/.local/share/tavrix".
    const QString base = QDir::isAbsolutePath(environment.XdgDataHome)
                             ? environment.XdgDataHome
                             : QDir(environment.Home).filePath(QStringLiteral(".local/share"));
    return QDir::cleanPath(QDir(base).filePath(QStringLiteral("tavrix")));
}

}  // namespace

DataEnvironment DataEnvironment::OfProcess() {
    return {qEnvironmentVariable("XDG_DATA_HOME"), QDir::homePath(), [](const QString& folder) {
                return ::access(QFile::encodeName(folder).constData(), W_OK) == 0;
            }};
}

DataFolders ChooseDataFolders(const QString& programDir, const DataEnvironment& environment) {
    const QString installed =
        QDir::cleanPath(QDir(programDir).filePath(QStringLiteral("../share/tavrix")));
    // Checked first, so an installed layout uses the user folder even when the program folder is
    // writable.
    if (QFileInfo(installed).isDir()) return {userDataFolder(environment), installed};
    if (environment.Writable(programDir)) return DataFolders::Beside(programDir);
    return {userDataFolder(environment), programDir};
}

}  // namespace tavrix::shared

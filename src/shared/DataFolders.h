#pragma once
// Where the program finds its files. Two folders:
//   Shipped   the read-only files that come with the program: the help file, the shipped
//             settings database and the demo database. Beside the executable in a build tree;
//             `../share/tavrix/` relative to it once installed.
//   Settings  the settings database the program reads and writes (last database, display
//             options, sticky parameter values). The program's own folder when that holds the
//             shipped files and may be written (a build tree); otherwise the user's data folder,
//             $XDG_DATA_HOME/tavrix (by default ~/.local/share/tavrix), which is given copies of
//             the shipped settings and demo databases on first start (UserDataFolder.h).
// The choice takes the program folder and the environment as arguments, so it is tested without
// a home directory and without depending on who runs the test.

#include <QString>
#include <functional>

namespace tavrix::shared {

struct DataFolders {
    QString Settings;
    QString Shipped;

    // Everything in the one folder: the build tree's program folder, or a test's.
    static DataFolders Beside(const QString& programDir) { return {programDir, programDir}; }
    bool operator==(const DataFolders&) const = default;
};

// What the choice depends on besides the program folder.
struct DataEnvironment {
    QString XdgDataHome;  // empty when unset
    QString Home;
    // True when the process may create files in the folder.
    std::function<bool(const QString& folder)> Writable;

    // This process's environment; writability by access(W_OK).
    static DataEnvironment OfProcess();
};

DataFolders ChooseDataFolders(const QString& programDir, const DataEnvironment& environment);

// The shipped files' names.
inline const QString kSettingsDatabaseName = QStringLiteral("tavrix.mdb");
inline const QString kDemoDatabaseName = QStringLiteral("demo.mdb");
inline const QString kHelpFileName = QStringLiteral("tavrix.hlp");

}  // namespace tavrix::shared

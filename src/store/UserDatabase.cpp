/*
 * Opens the user's database through Workspaces(0) with the path passed on exactly as given, letter
 * case unchanged.
 */
#include "store/UserDatabase.h"

namespace tavrix::store {

std::unique_ptr<engine::Database> OpenUserDatabase(engine::DBEngine& dbEngine,
                                                   const QString& path) {
    return dbEngine.Workspaces(0).OpenDatabase(path.toStdString());
}

}  // namespace tavrix::store

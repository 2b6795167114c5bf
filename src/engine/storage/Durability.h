#pragma once
// How a database file's commits reach the disk, chosen when a connection to it is made.

#include <string>

namespace tavrix::engine {

// Full: every commit is synced to the disk, as for any file others may open.
// Deferred is only for a file nobody else sees yet, one being built under a temporary name:
// its commits are not synced and its rollback journal stays in memory (rollbacks and
// savepoints still work), so a crash leaves the file damaged. Whoever builds it calls
// syncDatabaseFile once its last connection has closed, before the file gets a name anyone
// else may open. Nothing of it stays with the file: the next connection is an ordinary one.
enum class Durability { Full, Deferred };

// Writes the file's contents through to the disk: the one sync of a file built with
// Durability::Deferred. 3051 when the file cannot be opened or synced.
void syncDatabaseFile(const std::string& path, const std::string& source);

// Writes the folder holding path through to the disk, so a name just given to a file there
// outlives a crash. A file system that cannot sync a folder is left as it is; any other
// failure is 3051.
void syncFolderOf(const std::string& path, const std::string& source);

}  // namespace tavrix::engine

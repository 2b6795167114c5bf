#pragma once
// The internals behind the object API: what an open database and a workspace hold.
// Shared by the object classes; never seen by the engine's users.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Catalogue.h"
#include "Connection.h"
#include "Durability.h"

namespace tavrix::engine {

struct WorkspaceState;

struct DatabaseState {
    DatabaseState(std::string path, std::shared_ptr<Connection> connection, bool readOnly);

    // 3420 once the database has been closed.
    void requireOpen(const std::string& source) const;
    // 3027 on a file opened read-only.
    void requireWritable(const std::string& source) const;

    std::string path;
    // Shared by every Database object of the workspace open on the same file.
    std::shared_ptr<Connection> connection;
    Catalogue catalogue;
    bool readOnly = false;
    bool open = true;
    int64_t recordsAffected = 0;
};

// A workspace opens each file once: the Database objects on one file share its connection,
// so they see each other's changes and one transaction covers them all. The transaction is
// a stack of savepoints, one level per BeginTrans, on every connection of the workspace.
struct WorkspaceState {
    // By the file's canonical path; a connection goes when its last Database object does
    // (and SQLite rolls back what a pending transaction changed in it).
    std::map<std::string, std::weak_ptr<Connection>> connections;
    std::map<std::string, bool> readOnly;
    int transactionDepth = 0;

    // The workspace's connection to the file, opened (or created) when there is none yet;
    // a new one joins the pending transaction.
    std::shared_ptr<Connection> connect(const std::string& path, bool create, bool& fileReadOnly,
                                        Durability durability = Durability::Full);

    void begin();
    void commit();
    void rollback();

  private:
    std::vector<std::shared_ptr<Connection>> liveConnections() const;
};

}  // namespace tavrix::engine

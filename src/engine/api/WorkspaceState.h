#pragma once
// What a workspace holds behind the object API: its connections and its transaction.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/storage/Connection.h"
#include "engine/storage/Durability.h"

namespace tavrix::engine {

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

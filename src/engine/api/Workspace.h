#pragma once
// Workspace (opening and creating databases, transactions) and DBEngine, which owns it.

#include <memory>
#include <string>

#include "engine/api/Database.h"
#include "engine/storage/Durability.h"

namespace tavrix::engine {

struct WorkspaceState;  // internals of a workspace (open databases, transaction)

class Workspace {
  public:
    Workspace();
    ~Workspace();
    // Read-write and shared. 3024 missing file, 3044 bad path, 3049 not a database,
    // 3343 a database of another format (a real Jet file: import it first).
    std::unique_ptr<Database> OpenDatabase(const std::string& path);
    // Makes a new, empty database; 3204 when the file already exists. Durability::Deferred
    // only for a file nobody else sees until it is finished (see DatabaseFile.h).
    std::unique_ptr<Database> CreateDatabase(const std::string& path,
                                             Durability durability = Durability::Full);
    // A transaction spans what Execute changes on every database open in this workspace.
    void BeginTrans();
    void CommitTrans();  // 3034 without BeginTrans
    void Rollback();     // 3034 without BeginTrans
    bool inTransaction() const;
    WorkspaceState& state() { return *state_; }

  private:
    std::unique_ptr<WorkspaceState> state_;
};

class DBEngine {
  public:
    DBEngine();
    ~DBEngine();
    Workspace& Workspaces(int index);  // only the default workspace 0; 3265 otherwise

  private:
    Workspace defaultWorkspace_;
};

}  // namespace tavrix::engine

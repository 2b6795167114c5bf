#include "engine/api/Workspace.h"

#include <malloc.h>

#include <filesystem>

#include "engine/api/WorkspaceState.h"
#include "engine/base/ErrorNumbers.h"
#include "engine/files/DatabaseFile.h"
#include "engine/running/AttachedTables.h"
#include "engine/running/DatabaseState.h"

namespace tavrix::engine {

namespace {

std::string savepointName(int level) { return "tavrix_trans_" + std::to_string(level); }

EngineError noTransaction() {
    return EngineError(err::kNoTransaction,
                       "There is no transaction to commit or roll back: BeginTrans was not called.",
                       kSourceWorkspace);
}

// SQLite ends the whole transaction itself when a change is interrupted (or fails on an I/O
// error): what it held is undone already, and there is nothing left to keep or to undo.
bool endedBySqlite(const Connection& connection) {
    return sqlite3_get_autocommit(connection.handle()) != 0;
}

}  // namespace

std::shared_ptr<Connection> WorkspaceState::connect(const std::string& path, bool create,
                                                    bool& fileReadOnly, Durability durability) {
    std::error_code ignored;
    std::string key = std::filesystem::weakly_canonical(path, ignored).string();
    if (!create) {
        if (auto found = connections.find(key); found != connections.end()) {
            if (auto shared = found->second.lock()) {
                fileReadOnly = readOnly[key];
                return shared;
            }
        }
    }
    OpenedFile file = create ? createDatabaseFile(path, kSourceWorkspace, durability)
                             : openDatabaseFile(path, kSourceWorkspace, durability);
    std::shared_ptr<Connection> connection = std::move(file.connection);
    // SQLite attaches nothing inside a transaction: before this one joins the pending one.
    attachLinkedTables(*connection);
    for (int level = 1; level <= transactionDepth; ++level)
        connection->exec("SAVEPOINT " + savepointName(level), kSourceWorkspace);
    std::erase_if(connections, [](const auto& entry) { return entry.second.expired(); });
    connections[key] = connection;
    readOnly[key] = file.readOnly;
    fileReadOnly = file.readOnly;
    return connection;
}

std::vector<std::shared_ptr<Connection>> WorkspaceState::liveConnections() const {
    std::vector<std::shared_ptr<Connection>> live;
    for (const auto& [key, weak] : connections)
        if (auto shared = weak.lock()) live.push_back(std::move(shared));
    return live;
}

void WorkspaceState::begin() {
    std::string name = savepointName(transactionDepth + 1);
    auto live = liveConnections();
    size_t started = 0;
    try {
        for (; started < live.size(); ++started)
            live[started]->exec("SAVEPOINT " + name, kSourceWorkspace);
    } catch (...) {
        for (size_t i = 0; i < started; ++i) live[i]->rollbackTo(name);
        throw;
    }
    ++transactionDepth;
}

void WorkspaceState::commit() {
    if (transactionDepth == 0) throw noTransaction();
    std::string name = savepointName(transactionDepth);
    for (const auto& connection : liveConnections())
        if (!endedBySqlite(*connection)) connection->exec("RELEASE " + name, kSourceWorkspace);
    --transactionDepth;
}

void WorkspaceState::rollback() {
    if (transactionDepth == 0) throw noTransaction();
    std::string name = savepointName(transactionDepth);
    for (const auto& connection : liveConnections()) {
        if (endedBySqlite(*connection)) continue;
        if (!connection->rollbackTo(name))
            throw sqliteError(connection->handle(), sqlite3_extended_errcode(connection->handle()),
                              kSourceWorkspace);
    }
    --transactionDepth;
}

Workspace::Workspace() : state_(std::make_unique<WorkspaceState>()) {}

Workspace::~Workspace() = default;

std::unique_ptr<Database> Workspace::OpenDatabase(const std::string& path) {
    bool readOnly = false;
    auto connection = state_->connect(path, false, readOnly);
    return std::make_unique<Database>(
        *this, std::make_shared<DatabaseState>(path, std::move(connection), readOnly));
}

std::unique_ptr<Database> Workspace::CreateDatabase(const std::string& path,
                                                    Durability durability) {
    bool readOnly = false;
    auto connection = state_->connect(path, true, readOnly, durability);
    return std::make_unique<Database>(
        *this, std::make_shared<DatabaseState>(path, std::move(connection), readOnly));
}

void Workspace::BeginTrans() { state_->begin(); }

void Workspace::CommitTrans() { state_->commit(); }

void Workspace::Rollback() { state_->rollback(); }

bool Workspace::inTransaction() const { return state_->transactionDepth > 0; }

DBEngine::DBEngine() {
#ifdef M_TRIM_THRESHOLD
    // A snapshot keeps every row it reads and frees them all when it closes. The C library
    // would give those pages back to the system at once, and the next query would take a
    // page fault for each page it fills again (most of the time of a large query); up to
    // 64 MB of freed memory is kept for it instead.
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}

DBEngine::~DBEngine() = default;

Workspace& DBEngine::Workspaces(int index) {
    if (index != 0)
        throw EngineError(err::kItemNotFound,
                          "Workspace " + std::to_string(index) + " is not in this collection.",
                          kSourceDBEngine);
    return defaultWorkspace_;
}

}  // namespace tavrix::engine

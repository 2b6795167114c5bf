#pragma once
// Database: an open database file, its collections, and running SQL on it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/api/QueryDef.h"
#include "engine/api/Recordset.h"
#include "engine/api/TableDef.h"
#include "engine/base/EngineError.h"

namespace tavrix::engine {

class Workspace;
struct DatabaseState;

class Database {
  public:
    Database(Workspace& workspace, std::shared_ptr<DatabaseState> state);
    ~Database();                      // closes
    const std::string& Name() const;  // the path it was opened by
    bool Updatable() const;
    QueryDefCollection& QueryDefs();
    TableDefCollection& TableDefs();
    // A non-empty name stores the QueryDef at once (3012 when the name is taken, the parse
    // error when the SQL does not parse); an empty name gives a temporary, unsaved one.
    std::unique_ptr<QueryDef> CreateQueryDef(const std::string& name, const std::string& sql);
    // A TableDef not yet saved, to be given a Connect and a SourceTableName and appended to
    // TableDefs. 3125 for a name that is not valid.
    std::unique_ptr<TableDef> CreateTableDef(const std::string& name);
    // Runs SQL text without storing it.
    std::unique_ptr<Recordset> OpenRecordset(const std::string& sql, int type = kSnapshot);
    void Execute(const std::string& sql, int options = kFailOnError);
    int64_t RecordsAffected() const;
    void Close();

    // Stops the statement running on this database's file, on any thread: it fails with
    // 3059, and a change it was making is undone together with the pending transaction.
    // Safe to call from another thread, a signal handler or the progress handler; with
    // nothing running it does nothing.
    void Interrupt() noexcept;
    // handler is called on the running thread every few thousand steps of any statement on
    // this database's file, until it is replaced (an empty one removes it). It may call
    // Interrupt or let a window repaint, but must not use the database otherwise.
    void SetProgressHandler(std::function<void()> handler);

  private:
    std::shared_ptr<DatabaseState> state_;
    std::unique_ptr<QueryDefCollection> queryDefs_;
    std::unique_ptr<TableDefCollection> tableDefs_;
};

}  // namespace tavrix::engine

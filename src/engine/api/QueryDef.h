#pragma once
// QueryDef: a saved (or temporary) query, the QueryDefs collection, and the SQLite
// statements a query runs as.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/api/Recordset.h"
#include "engine/base/EngineError.h"
#include "engine/base/JetType.h"
#include "engine/fields/Parameter.h"
#include "engine/value/Value.h"

namespace tavrix::engine {

class Database;
struct DatabaseState;  // internals of an open database (connection, catalogue access)

// A query as SQLite runs it, compiled but not run. Parameter i (from 0) binds as ?<i+1>, in
// the storage form of its type (contract/TableShape.h). A crosstab that takes its columns from its
// data has only the statement that finds them (its pivot values): the statement that gives
// its rows is compiled for what that one returns.
struct EmittedSql {
    struct Binding {
        std::string name;
        JetType type;
    };
    std::vector<std::string> statements;
    std::vector<Binding> parameters;
    bool pivotValuesOnly = false;
};

class QueryDef {
  public:
    // `parameters`: its Parameters collection when already known (kept by the catalogue).
    QueryDef(std::shared_ptr<DatabaseState> db, std::string name, std::string sql, QueryType type,
             Date created, Date updated, std::unique_ptr<ParameterCollection> parameters = {});
    ~QueryDef();
    const std::string& Name() const { return name_; }  // empty for a temporary QueryDef
    QueryType Type() const { return type_; }
    bool ReturnsRecords() const { return returnsRecords(type_); }
    bool Updatable() const;  // the definition can be changed: false on a read-only file
    Date DateCreated() const { return created_; }
    Date LastUpdated() const { return updated_; }
    const std::string& SQL() const { return sql_; }
    // Re-parses (the old text stays on a parse error), saves and moves LastUpdated.
    void SetSQL(const std::string& sql);
    // As the catalogue keeps it, or analysed on first use; an EngineError when the SQL
    // can't be bound.
    ParameterCollection& Parameters();
    std::unique_ptr<Recordset> OpenRecordset(int type = kSnapshot);  // 3061 with a parameter unset
    void Execute(int options = kFailOnError);  // atomic; 3065 for a record-returning query
    int64_t RecordsAffected() const { return recordsAffected_; }
    // The SQLite statements the query runs as; nothing runs.
    EmittedSql Emitted();

  private:
    std::shared_ptr<DatabaseState> db_;
    std::string name_;
    std::string sql_;
    QueryType type_;
    Date created_;
    Date updated_;
    std::unique_ptr<ParameterCollection> parameters_;
    int64_t recordsAffected_ = 0;
};

class QueryDefCollection {
  public:
    explicit QueryDefCollection(std::shared_ptr<DatabaseState> db);
    ~QueryDefCollection();
    int Count();
    QueryDef& Item(int index);              // name order, from 0
    QueryDef& Item(std::string_view name);  // case-insensitive; 3265 when none
    void Delete(std::string_view name);     // leaves the file at once; 3265 when none
    void Refresh();

  private:
    friend class Database;
    void load();
    // Adds a QueryDef just saved by Database::CreateQueryDef to a loaded collection.
    void insertSorted(std::unique_ptr<QueryDef> item);
    std::shared_ptr<DatabaseState> db_;
    std::vector<std::unique_ptr<QueryDef>> items_;
    bool loaded_ = false;
};

}  // namespace tavrix::engine

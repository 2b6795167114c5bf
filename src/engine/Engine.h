#pragma once
// The engine's object API: our own data access objects over SQLite.
// DBEngine -> Workspace -> Database -> QueryDefs / TableDefs -> QueryDef -> Parameters,
// Recordset -> Fields. Every failure is an EngineError with Jet's number.
//
// Ownership: the DBEngine owns its workspaces; a Database returned by OpenDatabase is
// owned by the caller and must not outlive its Workspace. Objects reached through a
// collection (QueryDefs().Item(...), Fields().Item(...)) are owned by the collection and
// stay valid until the collection is refreshed or the item deleted.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Durability.h"
#include "EngineError.h"
#include "JetType.h"
#include "value/Value.h"

namespace tavrix::engine {

class Database;
class Workspace;
struct DatabaseState;   // internals of an open database (connection, catalogue access)
struct WorkspaceState;  // internals of a workspace (open databases, transaction)
struct RecordsetState;  // internals of a recordset (statement, rows reached)

class Field {
  public:
    Field(std::string name, JetType type, int32_t size, int32_t attributes,
          std::string defaultValue = {});
    const std::string& Name() const { return name_; }
    JetType Type() const { return type_; }
    int32_t Size() const { return size_; }
    int32_t Attributes() const { return attributes_; }
    // A table field's default value as written ("0", "Date()"); empty when it has none.
    const std::string& DefaultValue() const { return defaultValue_; }
    // The value in the current record of a recordset; Null for a table definition's field.
    const engine::Value& Value() const { return value_; }
    // Copied in place, so a text reuses the room the previous record's text had.
    void setCurrentValue(const engine::Value& value) { value_ = value; }

  private:
    std::string name_;
    JetType type_;
    int32_t size_;
    int32_t attributes_;
    std::string defaultValue_;
    engine::Value value_;
};

class FieldCollection {
  public:
    int Count() const { return static_cast<int>(fields_.size()); }
    Field& Item(int index);              // 3265 when out of range
    Field& Item(std::string_view name);  // case-insensitive; 3265 when none
    std::vector<Field>& items() { return fields_; }
    const std::vector<Field>& items() const { return fields_; }

  private:
    std::vector<Field> fields_;
};

// A read-only snapshot, standing on its first row when opened. Rows are fetched as
// they are read; the rows already reached are kept so MoveFirst can go back.
class Recordset {
  public:
    explicit Recordset(std::unique_ptr<RecordsetState> state);
    ~Recordset();
    // Named after the classic members EOF and BOF (which the C library claims as macros).
    bool Eof() const;
    bool Bof() const;
    void MoveFirst();             // 3021 on an empty recordset
    void MoveNext();              // 3021 past the end
    int64_t RecordCount() const;  // records reached so far
    FieldCollection& Fields();
    void Close();

  private:
    std::unique_ptr<RecordsetState> state_;
};

class Parameter {
  public:
    Parameter(std::string name, JetType type);
    const std::string& Name() const { return name_; }
    JetType Type() const { return type_; }
    const engine::Value& Value() const { return value_; }
    bool isSet() const { return set_; }
    // Converts to the declared type; 3421 when it cannot hold the value.
    void SetValue(const engine::Value& value);

  private:
    std::string name_;
    JetType type_;
    engine::Value value_;
    bool set_ = false;
};

class ParameterCollection {
  public:
    int Count() const { return static_cast<int>(parameters_.size()); }
    Parameter& Item(int index);              // from 0; 3265 when out of range
    Parameter& Item(std::string_view name);  // case-insensitive; 3265 when none
    // The parameter of that name, written as Name() reports it or in any other spelling of
    // the same reference (`Forms!D!X` for `[Forms]![D]![X]`); nullptr when none.
    Parameter* find(std::string_view name);
    std::vector<Parameter>& items() { return parameters_; }

  private:
    std::vector<Parameter> parameters_;
};

// A query as SQLite runs it, compiled but not run. Parameter i (from 0) binds as ?<i+1>, in
// the storage form of its type (sql/Compiler.h). A crosstab that takes its columns from its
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

// A table of the database, or one attached from another database (its Connect says where).
class TableDef {
  public:
    TableDef(std::shared_ptr<DatabaseState> db, std::string name, int32_t attributes,
             int64_t recordCount, Date created, Date updated, FieldCollection fields,
             std::string connect = {}, std::string sourceTableName = {});
    ~TableDef();
    const std::string& Name() const { return name_; }
    int32_t Attributes() const { return attributes_; }
    // -1 for an attached table, whose count the engine does not keep.
    int64_t RecordCount() const { return recordCount_; }
    Date DateCreated() const { return created_; }
    Date LastUpdated() const { return updated_; }
    FieldCollection& Fields() { return fields_; }

    // Where an attached table is (";DATABASE=<path>", or "ODBC;..." for a server) and its
    // name there; both empty for a table of this file. The Connect of an appended table may
    // change: RefreshLink then attaches it from there.
    const std::string& Connect() const { return connect_; }
    void SetConnect(const std::string& connect);
    const std::string& SourceTableName() const { return sourceTableName_; }
    // 3268 once the TableDef is in the collection.
    void SetSourceTableName(const std::string& name);
    // Reads the source table's fields again (after its design changed) from the source the
    // Connect names now, and saves them with the Connect. 3219 for a table of this file.
    void RefreshLink();

  private:
    friend class Database;
    friend class TableDefCollection;
    std::shared_ptr<DatabaseState> db_;
    std::string name_;
    int32_t attributes_;
    int64_t recordCount_;
    Date created_;
    Date updated_;
    FieldCollection fields_;
    std::string connect_;
    std::string sourceTableName_;
    bool appended_ = true;
};

class TableDefCollection {
  public:
    explicit TableDefCollection(std::shared_ptr<DatabaseState> db);
    ~TableDefCollection();
    int Count();
    TableDef& Item(int index);              // name order, from 0; system tables included
    TableDef& Item(std::string_view name);  // case-insensitive; 3265 when none
    // Saves a TableDef made by CreateTableDef, with its Connect and SourceTableName set: the
    // table is attached with the fields its source has, and the collection's item for it is
    // given back. 3012 when the name is taken, 3264 without a Connect, the source's own
    // errors (3024 missing file, 3011 no such table, 3170 a Connect of an unknown kind).
    TableDef& Append(std::unique_ptr<TableDef> tableDef);
    // An attached table loses its link only, never its source's data; a table of this file
    // is dropped. 3265 when there is none.
    void Delete(std::string_view name);
    void Refresh();

  private:
    void load();
    std::shared_ptr<DatabaseState> db_;
    std::vector<std::unique_ptr<TableDef>> items_;
    bool loaded_ = false;
};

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

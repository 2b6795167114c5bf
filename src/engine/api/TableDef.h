#pragma once
// TableDef: a table of the database or one it attaches, and the TableDefs collection.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/fields/Field.h"
#include "engine/value/Value.h"

namespace tavrix::engine {

class Database;
struct DatabaseState;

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

}  // namespace tavrix::engine

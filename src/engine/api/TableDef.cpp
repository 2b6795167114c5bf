/*
 * Implements TableDef, for a table of this file or one attached through a Connect, and TableDefs,
 * the collection loaded lazily from the catalogue. A TableDef from CreateTableDef starts outside
 * any collection. It is given a Connect and perhaps a SourceTableName, then Append saves it with
 * saveLink and returns the collection's freshly loaded item. Append and Delete both end with
 * Refresh, so references taken earlier from Item no longer point to live items. RefreshLink reads
 * an attached table's fields again from the source its current Connect names.
 */
#include "engine/api/TableDef.h"

#include "engine/base/ErrorNumbers.h"
#include "engine/contract/TableShape.h"
#include "engine/fields/CollectionItems.h"
#include "engine/files/LinkSource.h"
#include "engine/running/AttachedTables.h"
#include "engine/running/DatabaseState.h"
#include "engine/running/QueryRunner.h"
#include "engine/value/TextCompare.h"

namespace tavrix::engine {

namespace {

// The columns are taken by value, and each name and default is moved out of them.
FieldCollection fieldCollection(std::vector<sql::ColumnDef> columns) {
    FieldCollection fields;
    for (sql::ColumnDef& column : columns)
        fields.items().emplace_back(std::move(column.name), column.type, column.size,
                                    column.attributes, std::move(column.defaultValue));
    return fields;
}

}  // namespace

TableDef::TableDef(std::shared_ptr<DatabaseState> db, std::string name, int32_t attributes,
                   int64_t recordCount, Date created, Date updated, FieldCollection fields,
                   std::string connect, std::string sourceTableName)
    : db_(std::move(db)),
      name_(std::move(name)),
      attributes_(attributes),
      recordCount_(recordCount),
      created_(created),
      updated_(updated),
      fields_(std::move(fields)),
      connect_(std::move(connect)),
      sourceTableName_(std::move(sourceTableName)) {}

TableDef::~TableDef() = default;

// The value is kept in memory only; for an appended table it reaches the file at the next
// RefreshLink.
void TableDef::SetConnect(const std::string& connect) { connect_ = connect; }

void TableDef::SetSourceTableName(const std::string& name) {
    // A TableDef read from the catalogue has appended_ true from its constructor default, so only
    // one made by CreateTableDef can take a SourceTableName.
    if (appended_)
        throw EngineError(err::kCannotSetProperty,
                          "The SourceTableName of '" + name_ +
                              "' cannot be set once it is in the TableDefs collection.",
                          kSourceTableDef);
    sourceTableName_ = name;
}

void TableDef::RefreshLink() {
    db_->requireOpen(kSourceTableDef);
    std::optional<LinkRecord> link = db_->catalogue.findLink(name_);
    // Both conditions are needed, because an unappended TableDef may share its name with a stored
    // link without being that link.
    if (!link || !appended_)
        throw EngineError(err::kInvalidOperation,
                          "'" + name_ +
                              "' is not an attached table in the database; only "
                              "an attached table's link can be refreshed.",
                          kSourceTableDef);
    // Only the Connect comes from this object; the source table stays as stored in the link.
    // created_ is passed where Append passes none.
    link->connect = connect_;
    fields_ = fieldCollection(saveLink(*db_, *link, created_, kSourceTableDef));
    attributes_ = linkAttributes(connect_);
    // The link is read back after saving so sourceTableName_ matches the catalogue. If it is not
    // found, the old value stays.
    if (std::optional<LinkRecord> saved = db_->catalogue.findLink(name_))
        sourceTableName_ = saved->sourceTable;
}

TableDefCollection::TableDefCollection(std::shared_ptr<DatabaseState> db) : db_(std::move(db)) {}

TableDefCollection::~TableDefCollection() = default;

void TableDefCollection::load() {
    if (loaded_) return;
    db_->requireOpen(kSourceDatabase);
    for (TableRecord& record : db_->catalogue.tables()) {
        bool attached = !record.connect.empty();
        // An attached table gets -1 and no count query, because the catalogue does not hold its
        // rows.
        int64_t count = attached ? -1 : db_->catalogue.recordCount(record.shape.name);
        items_.push_back(std::make_unique<TableDef>(
            db_, std::move(record.shape.name), record.attributes, count, record.created,
            record.updated, fieldCollection(std::move(record.shape.columns)),
            std::move(record.connect), std::move(record.sourceTable)));
    }
    loaded_ = true;
}

int TableDefCollection::Count() {
    load();
    return static_cast<int>(items_.size());
}

TableDef& TableDefCollection::Item(int index) {
    load();
    return itemAt(items_, index, "TableDef", kSourceDatabase);
}

TableDef& TableDefCollection::Item(std::string_view name) {
    load();
    return itemNamed(items_, name, "TableDef", kSourceDatabase);
}

TableDef& TableDefCollection::Append(std::unique_ptr<TableDef> tableDef) {
    db_->requireOpen(kSourceDatabase);
    std::string name = tableDef->Name();
    // An item loaded into a collection has appended_ true, and a TableDef made on another database
    // holds a different state, so both get the same refusal.
    if (tableDef->appended_ || tableDef->db_ != db_)
        throw EngineError(err::kAlreadyInCollection,
                          "The TableDef '" + name +
                              "' is in a collection already; make a new one with "
                              "CreateTableDef.",
                          kSourceDatabase);
    if (tableDef->Connect().empty())
        throw EngineError(err::kNoFieldsDefined,
                          "The TableDef '" + name +
                              "' has no Connect: only attached tables are appended; make a "
                              "table of this database with CREATE TABLE.",
                          kSourceDatabase);
    if (db_->catalogue.nameTaken(name))
        throw EngineError(err::kObjectExists, "An object named '" + name + "' already exists.",
                          kSourceDatabase);
    // Without a SourceTableName the source table has the link's own name.
    LinkRecord link{name, tableDef->Connect(),
                    tableDef->SourceTableName().empty() ? name : tableDef->SourceTableName()};
    // The link is saved before the collection is reloaded. Refresh then makes the new table an
    // item, and Item finds it by name.
    saveLink(*db_, link, std::nullopt, kSourceDatabase);
    Refresh();
    // The caller's TableDef is destroyed on return. The reference given back is the collection's
    // own item, valid until the next Refresh.
    return Item(link.name);
}

void TableDefCollection::Delete(std::string_view name) {
    // Item loads the collection, raises 3265 for an unknown name and supplies the stored spelling,
    // which the calls below use.
    TableDef& item = Item(name);
    std::string stored = item.Name();
    if (db_->catalogue.findLink(stored)) {
        removeLink(*db_, stored, kSourceDatabase);
    } else {
        // The name is bracketed as an identifier so names with spaces compile. The drop then goes
        // through the same compile and atomic execution as other SQL.
        auto compiled = compileQuery(*db_, "DROP TABLE [" + stored + "]", kSourceDatabase);
        executeAtomically(*db_, *compiled, {}, kSourceDatabase);
    }
    // The collection is reloaded rather than one item erased, so the list again matches the
    // catalogue after the drop or unlink.
    Refresh();
}

void TableDefCollection::Refresh() {
    items_.clear();
    loaded_ = false;
}

}  // namespace tavrix::engine

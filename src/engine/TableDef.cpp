/*
 * Builds the TableDefs collection lazily from the catalogue's table records. The first Count or
 * Item call loads every table, turning its columns into fields and adding its record count.
 * Refresh drops the items, so the next call reads the catalogue again. Items are held through
 * unique_ptr, so a reference returned by Item stays valid until Refresh.
 */
#include "Engine.h"
#include "EngineState.h"
#include "value/TextCompare.h"

namespace tavrix::engine {

TableDef::TableDef(std::string name, int32_t attributes, int64_t recordCount, Date created,
                   Date updated, FieldCollection fields)
    : name_(std::move(name)),
      attributes_(attributes),
      recordCount_(recordCount),
      created_(created),
      updated_(updated),
      fields_(std::move(fields)) {}

TableDefCollection::TableDefCollection(std::shared_ptr<DatabaseState> db) : db_(std::move(db)) {}

TableDefCollection::~TableDefCollection() = default;

void TableDefCollection::load() {
    if (loaded_) return;
    db_->requireOpen(kSourceDatabase);
    // Column names, default values and the table name are moved out of the records that tables()
    // yields, so those records must not be read again afterwards.
    for (TableRecord& record : db_->catalogue.tables()) {
        FieldCollection fields;
        for (sql::ColumnDef& column : record.shape.columns)
            fields.items().emplace_back(std::move(column.name), column.type, column.size,
                                        column.attributes, std::move(column.defaultValue));
        // This is asked before the name is moved into the TableDef below; swapping the two would
        // count a moved-from, empty name.
        int64_t count = db_->catalogue.recordCount(record.shape.name);
        items_.push_back(std::make_unique<TableDef>(std::move(record.shape.name), record.attributes,
                                                    count, record.created, record.updated,
                                                    std::move(fields)));
    }
    loaded_ = true;
}

int TableDefCollection::Count() {
    load();
    return static_cast<int>(items_.size());
}

TableDef& TableDefCollection::Item(int index) {
    load();
    // Count calls load again, which returns at once because loaded_ is already set. With 3 items,
    // index 3 or -1 gives 3265.
    if (index < 0 || index >= Count())
        throw EngineError(
            3265, "There is no TableDef number " + std::to_string(index) + " in this collection.",
            kSourceDatabase);
    return *items_[static_cast<size_t>(index)];
}

TableDef& TableDefCollection::Item(std::string_view name) {
    load();
    // The scan is linear and case-insensitive, and the first match wins, so of two names that
    // differ only in case only the earlier can be reached by name.
    for (auto& item : items_)
        if (equalsIgnoreCase(item->Name(), name)) return *item;
    throw EngineError(3265,
                      "There is no TableDef named '" + std::string(name) + "' in this collection.",
                      kSourceDatabase);
}

void TableDefCollection::Refresh() {
    // Nothing is reloaded here; the catalogue, and the open-database check, come again on the next
    // Count or Item.
    items_.clear();
    loaded_ = false;
}

}  // namespace tavrix::engine

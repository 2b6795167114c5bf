#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/contract/TableShape.h"

namespace tavrix::engine::sql {

// What the compiler may ask of the database it compiles for.
class CatalogueView {
  public:
    virtual ~CatalogueView() = default;
    // How a user table is kept, by name, case-insensitively. A view that keeps no file (a
    // fixed catalogue) has nothing to tell: its tables have no keys to refer to or drop.
    virtual std::optional<StoredTable> findStoredTable(std::string_view) const {
        return std::nullopt;
    }
    // The fields of each unique index of a user table (its primary key among them), by the
    // table's stored name. A view that keeps no file has nothing to tell: the compiler then
    // does not check which joins can be updated.
    virtual std::optional<std::vector<std::vector<std::string>>> findUniqueKeys(
        std::string_view) const {
        return std::nullopt;
    }
    // A table of another database, named by a FROM clause's IN with this Connect: its fields
    // and where the emitted SQL finds its rows. An EngineError when the database cannot be
    // reached or has no such table; a view that keeps no file reaches none (3170).
    virtual TableShape findExternalTable(std::string_view connect, std::string_view name) const;
    // Where SELECT ... INTO makes a new table of this name in the database of this Connect:
    // its name, and the schema and sourceTable that reach it. An EngineError when the
    // database cannot be reached or already has a table or query of the name (3010); a view
    // that keeps no file reaches none (3170).
    virtual TableShape findExternalNewTable(std::string_view connect, std::string_view name) const;
    // A user table by name, case-insensitively; nullopt when there is none.
    virtual std::optional<TableShape> findTable(std::string_view name) const = 0;
    // The SQL text of a saved query by name, case-insensitively; nullopt when there is none.
    // Its stored name is returned through storedName when that is given.
    virtual std::optional<std::string> findQuerySql(std::string_view name,
                                                    std::string* storedName = nullptr) const = 0;
};

}  // namespace tavrix::engine::sql

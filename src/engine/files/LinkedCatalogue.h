#pragma once
// The catalogue as the compiler sees it: the system tables' answers, with every attached
// table located where its rows are (LinkSource.h), and other files and servers reached for a
// FROM clause's IN and for an attached table's keys.

#include "engine/contract/CatalogueView.h"
#include "engine/systables/SystemCatalogue.h"

namespace tavrix::engine {

class LinkedCatalogue : public sql::CatalogueView {
  public:
    explicit LinkedCatalogue(const SystemCatalogue& catalogue) : catalogue_(catalogue) {}

    std::optional<sql::TableShape> findTable(std::string_view name) const override;
    std::optional<std::string> findQuerySql(std::string_view name,
                                            std::string* storedName = nullptr) const override {
        return catalogue_.findQuerySql(name, storedName);
    }
    std::optional<sql::StoredTable> findStoredTable(std::string_view name) const override {
        return catalogue_.findStoredTable(name);
    }
    // Reads the other file's catalogue; its file is attached before a statement using it runs.
    sql::TableShape findExternalTable(std::string_view connect,
                                      std::string_view name) const override;
    sql::TableShape findExternalNewTable(std::string_view connect,
                                         std::string_view name) const override;
    std::optional<std::vector<std::vector<std::string>>> findUniqueKeys(
        std::string_view table) const override;

  private:
    const SystemCatalogue& catalogue_;
};

}  // namespace tavrix::engine

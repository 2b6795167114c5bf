#pragma once
// A catalogue view that passes every question on to another view. A view that changes how
// some of the questions are answered (noting the names asked about, remembering the answers)
// derives from it and overrides just those.

#include "engine/contract/CatalogueView.h"
#include "engine/contract/TableShape.h"

namespace tavrix::engine::sql {

class ForwardingCatalogue : public CatalogueView {
  public:
    explicit ForwardingCatalogue(const CatalogueView& inner) : inner_(inner) {}

    std::optional<StoredTable> findStoredTable(std::string_view name) const override {
        return inner_.findStoredTable(name);
    }
    std::optional<std::vector<std::vector<std::string>>> findUniqueKeys(
        std::string_view table) const override {
        return inner_.findUniqueKeys(table);
    }
    TableShape findExternalTable(std::string_view connect, std::string_view name) const override {
        return inner_.findExternalTable(connect, name);
    }
    TableShape findExternalNewTable(std::string_view connect,
                                    std::string_view name) const override {
        return inner_.findExternalNewTable(connect, name);
    }
    std::optional<TableShape> findTable(std::string_view name) const override {
        return inner_.findTable(name);
    }
    std::optional<std::string> findQuerySql(std::string_view name,
                                            std::string* storedName = nullptr) const override {
        return inner_.findQuerySql(name, storedName);
    }

  protected:
    const CatalogueView& inner() const { return inner_; }

  private:
    const CatalogueView& inner_;
};

}  // namespace tavrix::engine::sql

#pragma once
// A catalogue view that notes every table and query name the compiler asks it about, folded
// as the catalogue compares names: what a saved query's entry (running/QueryEntry.h) keeps.

#include <set>
#include <string>

#include "engine/contract/ForwardingCatalogue.h"

namespace tavrix::engine {

class NameNotingCatalogue : public sql::ForwardingCatalogue {
  public:
    using ForwardingCatalogue::ForwardingCatalogue;
    std::optional<sql::TableShape> findTable(std::string_view name) const override;
    std::optional<std::string> findQuerySql(std::string_view name,
                                            std::string* storedName) const override;
    std::optional<std::vector<std::vector<std::string>>> findUniqueKeys(
        std::string_view table) const override;
    std::optional<sql::StoredTable> findStoredTable(std::string_view name) const override;
    const std::set<std::string>& names() const { return names_; }

  private:
    mutable std::set<std::string> names_;
};

}  // namespace tavrix::engine

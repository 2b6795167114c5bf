#pragma once
// What compiling Jet SQL on one file may reuse while the file's catalogue and schema stay
// as they were: whole compiled queries by their exact SQL text (or by the shape of an
// INSERT ... VALUES, parse/LiteralShape.h), and the catalogue's
// answers by name (so a query that misses still skips the catalogue reads). Everything
// is forgotten at once when the connection's change generation moves.

#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "engine/contract/CompiledQuery.h"
#include "engine/contract/ForwardingCatalogue.h"
#include "engine/parse/LiteralShape.h"

namespace tavrix::engine {

class QueryCache {
  public:
    // Forgets everything unless `generation` is the one the cached entries were made in.
    void validate(uint64_t generation);
    // Forgets the compiled queries and keeps the catalogue's answers, after a change made on
    // this connection that none of them depends on.
    void forgetCompiles();

    std::shared_ptr<const sql::CompiledQuery> find(const std::string& jetSql);
    // The text's shape (parse/LiteralShape.h), kept for the last text asked about: a temporary
    // QueryDef asks when it is made and again when it runs.
    const std::optional<sql::LiteralShape>& shapeOf(const std::string& jetSql);
    void store(const std::string& jetSql, std::shared_ptr<const sql::CompiledQuery> compiled);

    // A view of `catalogue` that answers from memory what it has answered before.
    class RememberingCatalogue : public sql::ForwardingCatalogue {
      public:
        RememberingCatalogue(const sql::CatalogueView& catalogue, QueryCache& cache)
            : ForwardingCatalogue(catalogue), cache_(cache) {}
        std::optional<sql::TableShape> findTable(std::string_view name) const override;
        std::optional<std::string> findQuerySql(std::string_view name,
                                                std::string* storedName) const override;
        // The other questions are not remembered: the keys and stored tables are asked only
        // while compiling, whose result is cached, and another file's changes are followed
        // by no generation.

      private:
        QueryCache& cache_;
    };
    RememberingCatalogue over(const sql::CatalogueView& catalogue) {
        return RememberingCatalogue(catalogue, *this);
    }

  private:
    struct SavedQuery {
        std::optional<std::string> sql;
        std::string storedName;
    };
    using CompiledList =
        std::list<std::pair<std::string, std::shared_ptr<const sql::CompiledQuery>>>;

    void clear();

    uint64_t generation_ = 0;
    // Least recently used last; the map points into the list.
    CompiledList compiled_;
    std::unordered_map<std::string_view, CompiledList::iterator> compiledBySql_;
    // By name folded as the catalogue compares names (ASCII letters only).
    std::unordered_map<std::string, std::optional<sql::TableShape>> tables_;
    std::unordered_map<std::string, SavedQuery> savedQueries_;
    std::string shapedSql_;
    std::optional<sql::LiteralShape> shape_;
};

}  // namespace tavrix::engine

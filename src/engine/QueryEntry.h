#pragma once
// A saved query's entry in the catalogue: its Parameters collection, kept so that listing
// the queries of a file with their parameters compiles none of them, as Jet keeps each
// saved query's parameters in its system table.
//
// An entry is made when the query is saved, and again when it is read after it stopped
// holding (and the file can be written then). It holds while nothing its compile depended
// on has changed: the compile's only inputs are the SQL and the catalogue's answers, so
// the entry keeps the names the compile asked the catalogue about (tables and saved
// queries, found or not) and the schema version it was made against (its stamp).
//   - A saved query saved or deleted: the entries that asked about its name are cleared.
//   - A table created, dropped or altered through the engine: the entries that asked
//     about it are cleared, and the others are stamped with the new schema version.
//   - Any other change of the schema (another program's, say) moves the schema version
//     past every stamp, so every entry is made again on its next read.
// DDL queries keep no entry: their compile reads more than the names they give.

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "JetType.h"
#include "sql/Compiler.h"

namespace tavrix::engine {

class Connection;
struct DatabaseState;
class ParameterCollection;

// The text of a Parameters collection in the catalogue, and back (nullopt for a text that
// is not one).
std::string encodeParameters(const std::vector<sql::ParameterInfo>& parameters);
std::optional<std::vector<sql::ParameterInfo>> decodeParameters(std::string_view text);

// The names a compile asked about as the entry keeps them, and one name as it is searched
// for there: each folded as the catalogue compares names, between separators.
std::string encodeNamesRead(const std::set<std::string>& folded);
std::string nameReadPattern(std::string_view name);
std::string foldName(std::string_view name);

// A catalogue that notes every name the compiler asks it about.
class NameNotingCatalogue : public sql::CatalogueView {
  public:
    explicit NameNotingCatalogue(const sql::CatalogueView& catalogue) : catalogue_(catalogue) {}
    std::optional<sql::TableShape> findTable(std::string_view name) const override;
    std::optional<std::string> findQuerySql(std::string_view name,
                                            std::string* storedName) const override;
    std::optional<std::vector<std::vector<std::string>>> findUniqueKeys(
        std::string_view table) const override;
    std::optional<sql::StoredTable> findStoredTable(std::string_view name) const override;
    sql::TableShape findExternalTable(std::string_view connect,
                                      std::string_view name) const override {
        return catalogue_.findExternalTable(connect, name);
    }
    sql::TableShape findExternalNewTable(std::string_view connect,
                                         std::string_view name) const override {
        return catalogue_.findExternalNewTable(connect, name);
    }
    const std::set<std::string>& names() const { return names_; }

  private:
    const sql::CatalogueView& catalogue_;
    mutable std::set<std::string> names_;
};

// The Parameters collection of a saved query (compiled; EngineError when it does not
// compile), its entry kept in the catalogue when the file can take it now. A writer
// elsewhere holding the file only means the entry is made another time.
std::vector<sql::ParameterInfo> savedQueryParameters(DatabaseState& database,
                                                     const std::string& name,
                                                     const std::string& jetSql, QueryType type,
                                                     const std::string& source);

// Saves a query by `save` (which writes its catalogue row) and makes its entry in the same
// transaction. Gives its Parameters collection; nullopt when it does not compile yet, or
// keeps no entry (a pass-through query, which is never compiled).
std::optional<std::vector<sql::ParameterInfo>> saveWithEntry(
    DatabaseState& database, const std::function<void()>& save, const std::string& name,
    const std::string& jetSql, QueryType type, const std::string& source);

// Makes the entries of the saved queries that have none that holds, in the transaction under
// way (a file brought up to date has none yet). A query that does not compile keeps none.
void makeMissingEntries(Connection& connection);

// A Parameters collection of these parameters, none of them set.
std::unique_ptr<ParameterCollection> parameterCollection(
    const std::vector<sql::ParameterInfo>& parameters);

}  // namespace tavrix::engine

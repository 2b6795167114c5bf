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
// The catalogue keeps the entries (systables/QueryEntryText.h says how); a file brought up
// to date gains the entries it lacks as it is opened (files/DatabaseFile.cpp).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/JetType.h"
#include "engine/contract/CompiledQuery.h"

namespace tavrix::engine {

struct DatabaseState;
class ParameterCollection;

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

// A Parameters collection of these parameters, none of them set.
std::unique_ptr<ParameterCollection> parameterCollection(
    const std::vector<sql::ParameterInfo>& parameters);

}  // namespace tavrix::engine

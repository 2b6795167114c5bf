#pragma once
// Running Jet SQL on an open database: compiling against its catalogue, matching the
// parameter values given to the parameters the compiled query needs, opening a snapshot
// and executing an action atomically.

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/contract/CompiledQuery.h"
#include "engine/value/Value.h"

namespace tavrix::engine {

struct DatabaseState;
struct RecordsetState;
class ParameterCollection;

// Compiles the text against the database's catalogue; errors carry `source`. A compile
// made earlier on the same file is reused while the catalogue and the schema are unchanged,
// except when namesRead is given: the text is then compiled anew, and every name the
// compile asks the catalogue about is added there, folded (see QueryEntry.h and
// systables/QueryEntryText.h).
std::shared_ptr<const sql::CompiledQuery> compileQuery(DatabaseState& database,
                                                       const std::string& jetSql,
                                                       const std::string& source,
                                                       std::set<std::string>* namesRead = nullptr);

// The value of each parameter the compiled query needs, by name from `given` (which may be
// null), in the compiled order and in the storage form of its type. 3061 when any is unset.
std::vector<Value> parameterValues(const sql::CompiledQuery& compiled, ParameterCollection* given,
                                   const std::string& source);

// Opens a read-only snapshot standing on its first row. 3219 for an action query.
std::unique_ptr<RecordsetState> openSnapshot(const std::shared_ptr<DatabaseState>& database,
                                             const sql::CompiledQuery& compiled,
                                             const std::vector<Value>& values, int type,
                                             const std::string& source);

// Runs an action or DDL query as one unit: on failure its own changes are undone and the
// error raised. Keeps the catalogue right and gives the number of records affected.
// 3065 for a record-returning query.
int64_t executeAtomically(DatabaseState& database, const sql::CompiledQuery& compiled,
                          const std::vector<Value>& values, const std::string& source);

// The type of an INSERT ... VALUES whose shape compiled on this file before: the text parses
// as that one did, so it needs no parse to be checked. nullopt for any other text. The database
// must be open.
std::optional<QueryType> knownShapeType(DatabaseState& database, const std::string& jetSql);

// Compiles and executes the text atomically with the parameter values `given` (may be null).
// An INSERT ... VALUES is compiled once for its shape, with the values that are one literal
// bound after the parameters instead of written into the SQL (see parse/LiteralShape.h), so a
// script's rows share one compile and one prepared statement.
int64_t executeText(DatabaseState& database, const std::string& jetSql, ParameterCollection* given,
                    const std::string& source);

}  // namespace tavrix::engine

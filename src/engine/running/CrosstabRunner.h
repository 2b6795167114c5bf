#pragma once
// Running a crosstab whose columns come from its data: its pivot values are read first,
// then the query is compiled again with a column for each and run like any select.

#include <string>
#include <utility>
#include <vector>

#include "engine/contract/CompiledQuery.h"
#include "engine/value/Value.h"

namespace tavrix::engine {

struct DatabaseState;

// The crosstab `compiled` (which carries a CrosstabPlan) compiled for the pivot values its
// data has now, with the values to bind: the query's own, then the pivot values.
std::pair<sql::CompiledQuery, std::vector<Value>> completeCrosstab(
    DatabaseState& database, const sql::CompiledQuery& compiled, const std::vector<Value>& values,
    const std::string& source);

}  // namespace tavrix::engine

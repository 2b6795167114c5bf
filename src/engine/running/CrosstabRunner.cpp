/*
 * Completes a crosstab whose columns depend on its data. It first runs the plan's pivot-values
 * query, then recompiles the crosstab's Jet SQL against the catalogue with the values found, and
 * returns that compile with the values to bind.
 */
#include "engine/running/CrosstabRunner.h"

#include "engine/compile/Compiler.h"
#include "engine/files/LinkedCatalogue.h"
#include "engine/running/DatabaseState.h"
#include "engine/storage/StorageForm.h"

namespace tavrix::engine {

std::pair<sql::CompiledQuery, std::vector<Value>> completeCrosstab(
    DatabaseState& database, const sql::CompiledQuery& compiled, const std::vector<Value>& values,
    const std::string& source) {
    const sql::CrosstabPlan& plan = *compiled.crosstab;
    std::vector<Value> bound = values;
    StatementLease pivots = database.connection->lease(plan.pivotValuesSql, source);
    // Only as many of the query's values are bound as the pivot query has parameters.
    int count = sqlite3_bind_parameter_count(pivots->handle());
    for (int i = 0; i < count && i < static_cast<int>(values.size()); ++i)
        pivots->bindValue(i + 1, values[static_cast<size_t>(i)]);
    std::vector<Value> found;
    while (pivots->step()) found.push_back(columnValue(pivots->handle(), 0, plan.pivotType));
    // The pivot values follow the query's own: two query values and three pivots give five, the
    // pivots at positions 3 to 5.
    bound.insert(bound.end(), found.begin(), found.end());
    try {
        return {sql::compileCrosstab(plan.jetSql, LinkedCatalogue(database.catalogue), found),
                std::move(bound)};
    } catch (const EngineError& e) {
        throw e.withSource(source);
    }
}

}  // namespace tavrix::engine

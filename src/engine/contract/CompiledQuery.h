#pragma once
// What a compile gives the engine: the SQLite statements to run, the parameters they bind,
// the result columns and the catalogue changes to record.

#include <optional>
#include <string>
#include <vector>

#include "engine/base/JetType.h"
#include "engine/contract/TableShape.h"

namespace tavrix::engine::sql {

struct ParameterInfo {
    std::string name;
    JetType type = JetType::Text;
};

struct OutputColumn {
    std::string name;
    JetType type = JetType::Text;  // decides how the result column converts to a Value
};

// A crosstab without an IN list takes its columns from its data, so it runs in two steps:
// pivotValuesSql (binding the query's parameters) gives the distinct pivot values in column
// order, then compileCrosstab compiles the query again for those values.
struct CrosstabPlan {
    std::string pivotValuesSql;
    JetType pivotType = JetType::Text;  // of the pivot values pivotValuesSql returns
    std::string jetSql;                 // the query, to compile again with its pivot values
};

struct CompiledQuery {
    QueryType type = QueryType::Select;
    // The Parameters collection: declared (PARAMETERS order), then undeclared in order of
    // first appearance, then inherited from saved queries used as tables.
    std::vector<ParameterInfo> parameters;
    // SQLite statements to run in order. A record-returning query has exactly one, except
    // a crosstab that still needs its pivot values (see crosstab), which has none.
    std::vector<std::string> statements;
    std::optional<CrosstabPlan> crosstab;
    // Result columns of a record-returning query.
    std::vector<OutputColumn> columns;
    // Catalogue changes the runtime records after the statements ran.
    std::optional<TableShape> createdTable;   // CREATE TABLE, SELECT ... INTO
    std::optional<std::string> droppedTable;  // DROP TABLE
    std::optional<TableShape> alteredTable;   // ALTER TABLE: the table's fields afterwards
    std::optional<std::string> changedTable;  // a table whose data or shape the statement changes
};

}  // namespace tavrix::engine::sql

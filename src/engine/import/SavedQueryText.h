#pragma once
// Rebuilding a saved query's SQL text from its stored definition: the rows
// MSysQueries keeps for it (one per clause part: type, parameters, options,
// tables, columns, joins, criteria, grouping, ordering).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "../JetType.h"

namespace tavrix::engine::jet {

struct StoredQueryRow {
    int attribute = 0;           // which part of the query the row describes
    std::vector<uint8_t> order;  // big-endian sort key within the attribute
    std::optional<std::string> name1;
    std::optional<std::string> name2;
    std::optional<std::string> expression;
    std::optional<int> flag;
};

struct RebuiltQuery {
    QueryType type = QueryType::Select;
    std::string sql;
    std::string connect;  // pass-through queries only
};

// The rows may come in any order (the file's order is not the logical one).
// Throws EngineError 3049 when the rows do not describe a query.
RebuiltQuery rebuildSavedQuery(std::vector<StoredQueryRow> rows);

}  // namespace tavrix::engine::jet

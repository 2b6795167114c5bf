#pragma once
// Rebuilding a saved query's SQL text from its stored definition: the rows
// MSysQueries keeps for it (one per clause part: type, parameters, options,
// tables, columns, joins, criteria, grouping, ordering).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/JetType.h"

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

// The type that a query's Flags in MSysObjects give (bits 4 to 7), none for a value no query
// type has. Jet leaves the type row out of many select queries; the Flags always tell.
std::optional<QueryType> queryTypeFromObjectFlags(int32_t flags);

// The rows may come in any order (the file's order is not the logical one). A type row among
// them decides the type; without one, `typeWithoutTypeRow` does.
// Throws EngineError err::kDamagedDatabase when the rows do not describe a query.
RebuiltQuery rebuildSavedQuery(std::vector<StoredQueryRow> rows,
                               std::optional<QueryType> typeWithoutTypeRow = std::nullopt);

}  // namespace tavrix::engine::jet

#pragma once
// What the unique indexes of tables tell the binder: which joins records can be changed
// through, and which subqueries give one record at most.
//
// Which joins records can be changed through. A join's "one" side is the side whose
// fields equated with the other side's hold every field of one of its unique indexes (its
// primary key among them): each record of the other side meets one record of it at most.
// Changing records through joins needs a table that leads to every other one by going from
// "many" sides to "one" sides (a one-to-one join goes both ways): each record of the query
// is then one record of that table. A join on fields that are unique in neither table, or
// two "many" tables around one "one" table, leave no such table: an UPDATE is refused
// (3073). A DELETE without DISTINCTROW needs its own table to be that one (3086).

#include <optional>
#include <string>
#include <vector>

#include "engine/contract/CatalogueView.h"
#include "engine/parse/Ast.h"

namespace tavrix::engine::sql {

// Why records cannot be changed through the sources of `scope` joined by `joins` (or, with
// `deletedFrom`, be deleted from that source); nullopt when they can, or when the catalogue
// cannot tell a table's unique indexes.
std::optional<std::string> whyJoinsNotUpdatable(const SelectCore& scope,
                                                const std::vector<TableRef*>& joins,
                                                const CatalogueView& catalogue,
                                                int deletedFrom = -1);

// True when the WHERE clause of `core`, a query over one table, equates every field of one of
// the table's unique indexes with a value that does not come from that table (a field of a
// query around it, a parameter, a constant): it can give one record at most.
bool pinsAUniqueKey(const SelectCore& core, const CatalogueView& catalogue);

}  // namespace tavrix::engine::sql

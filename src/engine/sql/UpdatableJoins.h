#pragma once
// Which joins an UPDATE can change records through. A join's "one" side is the side whose
// fields equated with the other side's hold every field of one of its unique indexes (its
// primary key among them): each record of the other side meets one record of it at most.
// An UPDATE over joins needs a table that leads to every other one by going from "many"
// sides to "one" sides (a one-to-one join goes both ways). A join on fields that are unique
// in neither table, or two "many" tables around one "one" table, leave no such table: the
// query is not updatable (3073).

#include <vector>

#include "Ast.h"

namespace tavrix::engine::sql {

// Throws 3073 at `pos` when the sources of `scope`, joined by `joins`, cannot be updated.
// Does nothing when the catalogue cannot tell a table's unique indexes.
void checkUpdatableJoins(const SelectCore& scope, const std::vector<TableRef*>& joins,
                         const CatalogueView& catalogue, int pos);

}  // namespace tavrix::engine::sql

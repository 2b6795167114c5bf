#pragma once
// Quoting for the SQLite text the emitter writes. Names are always quoted identifiers and
// texts always quoted literals, so no name or text can change what a statement does.

#include <string>
#include <string_view>

#include "engine/contract/TableShape.h"

namespace tavrix::engine::sql {

// Quotes a name as a SQLite identifier ("a""b").
std::string quoteIdentifier(std::string_view name);

// How the emitted SQL names a table's rows: "Orders", or "link1"."Orders" when attached.
std::string tableReference(const TableShape& shape);

// 'it''s'
std::string quoteTextLiteral(std::string_view text);

}  // namespace tavrix::engine::sql

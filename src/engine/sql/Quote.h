#pragma once
// Quoting for the SQLite text the emitter writes. Names are always quoted identifiers and
// texts always quoted literals, so no name or text can change what a statement does.
// (quoteIdentifier itself is declared in Compiler.h.)

#include <string>
#include <string_view>

namespace tavrix::engine::sql {

// 'it''s'
std::string quoteTextLiteral(std::string_view text);

}  // namespace tavrix::engine::sql

#pragma once
// Pointing at the fault in a refused statement: the line and column where the engine's error
// position falls, and that line of the SQL with a caret under it.

#include <string>
#include <string_view>
#include <utility>

#include "engine/base/EngineError.h"

namespace tavrix::tools {

// position is a byte offset in the UTF-8 sql, as the engine gives it. Lines and columns count
// from 1, a column in characters; a line ends at CR LF, LF or CR. Returns
//   "  at line L, column C:\n  <the line>\n  <blanks>^\n"
// where the blanks keep the line's tabs, so the caret stands under the character. Empty when
// position is negative (the error names no place).
std::string errorCaret(std::string_view sql, int position);

// An engine error together with the SQL text its position counts in.
struct ErrorInSql {
    engine::EngineError error;
    std::string sql;
};

// Runs step; an engine error that names a place in sql leaves as ErrorInSql.
template <class Step>
void pointingIntoSql(std::string_view sql, Step&& step) {
    try {
        std::forward<Step>(step)();
    } catch (const engine::EngineError& e) {
        if (e.position() < 0) throw;
        throw ErrorInSql{e, std::string(sql)};
    }
}

}  // namespace tavrix::tools

/*
 * Scans the SQL up to the clamped byte offset to find its line number and the start of that line.
 * It then copies that line and builds the blanks under it, counting one column per UTF-8
 * character.
 */
#include "ErrorCaret.h"

#include <algorithm>

namespace tavrix::tools {

namespace {

// A UTF-8 continuation byte has the bit pattern 10xxxxxx. Skipping these bytes gives one column
// and one blank per character.
bool continuesCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string errorCaret(std::string_view sql, int position) {
    if (position < 0) return {};
    // An offset past the end is clamped to the end, and the caret then stands after the last
    // character.
    const size_t at = std::min(static_cast<size_t>(position), sql.size());
    int line = 1;
    size_t lineStart = 0;
    for (size_t i = 0; i < at; ++i) {
        // A CR followed by LF is not counted here, so CR LF ends only one line, at its LF.
        if (sql[i] == '\n' || (sql[i] == '\r' && (i + 1 >= sql.size() || sql[i + 1] != '\n'))) {
            ++line;
            lineStart = i + 1;
        }
    }
    const size_t lineEnd = std::min(sql.find_first_of("\r\n", lineStart), sql.size());
    const std::string_view text = sql.substr(lineStart, lineEnd - lineStart);

    std::string blanks;
    int column = 1;
    // For a line "\tSELEC x" and offset 3, the blanks are a tab and two spaces, and the column is
    // 4.
    for (size_t i = lineStart; i < std::min(at, lineEnd); ++i) {
        if (continuesCharacter(sql[i])) continue;
        blanks += sql[i] == '\t' ? '\t' : ' ';
        ++column;
    }
    return "  at line " + std::to_string(line) + ", column " + std::to_string(column) + ":\n  " +
           std::string(text) + "\n  " + blanks + "^\n";
}

}  // namespace tavrix::tools

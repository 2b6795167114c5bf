// tavrix-sql's pointer at the fault in a refused statement: line, column and caret.
#include <gtest/gtest.h>

#include "ErrorCaret.h"

namespace tavrix::tools {
namespace {

TEST(ErrorCaret, NamesLineAndColumnAndPutsTheCaretUnderThePlace) {
    const struct {
        const char* sql;
        int position;  // a byte offset, as the engine gives it
        const char* printed;
    } cases[] = {
        {"SELECT * FORM t", 9, "  at line 1, column 10:\n  SELECT * FORM t\n           ^\n"},
        {"SELECT *\r\nFROM t\r\nWHERE = 1", 24, "  at line 3, column 7:\n  WHERE = 1\n        ^\n"},
        {"SELECT *\nFROM t WHERE", 21,
         "  at line 2, column 13:\n  FROM t WHERE\n              ^\n"},
        {"SELECT *\rFROM", 9, "  at line 2, column 1:\n  FROM\n  ^\n"},
        // Characters beyond ASCII take one column each, whatever their bytes.
        {"SELECT 'Café', 'ü' ,, x", 22,
         "  at line 1, column 21:\n  SELECT 'Café', 'ü' ,, x\n                      ^\n"},
        // A tab stays a tab above the caret, so the caret lines up in a terminal.
        {"SELECT\ta,\t,", 10, "  at line 1, column 11:\n  SELECT\ta,\t,\n        \t  \t^\n"},
        {"SELECT", 99, "  at line 1, column 7:\n  SELECT\n        ^\n"},
        {"SELECT", -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(errorCaret(c.sql, c.position), c.printed);
    }
}

}  // namespace
}  // namespace tavrix::tools

#pragma once
// The SQL case files (*.sqlcase): conformance cases the tests and `tavrix-sql --cases` read
// with this one reader and run with this one runner. A case:
//
//   === name of the case
//   setup:            statements run with Execute, one per line
//   sql:              the SQL under test (may span lines), run through a temporary QueryDef
//   params:           NAME = VALUE lines, each value given as text
//   type: N           the QueryDef type expected (optional)
//   affected: N       RecordsAffected expected after an action query (optional)
//   then:             a query run after an action; the rows below are its rows
//   rows:             header line "a | b", then one line per row in order
//   rows in any order:  the same, compared as a set
//   types: N | N      the type code of each result column (optional)
//   error: N          the error number expected instead of a result
//
// Values are written as valueToText shows them; <Null> is Null and <empty> empty text.
// Lines starting with # outside sql: and then: are comments.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavrix::engine::cases {

using Table = std::vector<std::vector<std::string>>;  // the header row first

struct SqlCase {
    std::string file;
    int line = 0;  // of its === line
    std::string name;
    std::vector<std::string> setup;
    std::string sql;
    std::vector<std::pair<std::string, std::string>> params;
    std::optional<int> type;
    std::optional<int64_t> affected;
    std::string then;
    std::optional<Table> rows;
    bool anyOrder = false;
    std::optional<int> error;
    std::vector<int> types;
};

// Every case of a file, in order. Throws std::runtime_error when the file cannot be read, a
// line holds a number that does not read as one, or a line stands outside any section (an
// unknown key).
std::vector<SqlCase> readCaseFile(const std::string& path);

// Runs a case on a new database in a temporary folder, removed afterwards. Gives back each
// way the outcome differs from what the case expects; empty when the case passes.
std::vector<std::string> runCase(const SqlCase& sqlCase);

}  // namespace tavrix::engine::cases

#pragma once
// A SELECT sent to a database server whole: when every table it reads is on one server and
// it uses only what the server does exactly as Jet does, the server joins, filters, groups
// and sorts, and only the result's rows cross. The emitted SQLite statement reads them from
// the table-valued function jet_server_select(plan, parameter, ...), whose plan is a
// ServerStatementPlan in its encoded form; its columns c0, c1 ... are the result's, in the
// storage form of their types.
//
// What is sent: inner joins and WHERE conditions built of And, Or, Not, comparisons and In
// lists of numbers (Integer, Long, Double, and Currency against Currency, whole numbers or
// integer fields), Is Null on any field; GROUP BY on Integer, Long, Currency and Boolean
// fields; Count(*) and Count of any field, Sum of Integer, Long and Currency, Min/Max of
// those and Double, Avg of Integer and Long; ORDER BY result columns of those numbers (Null
// first, as Jet). Anything else (text and dates compared, grouped or sorted, whose order and
// equality are Jet's own; Single; sums of Double; expressions; HAVING; TOP; DISTINCT; outer
// joins; subqueries; saved queries as sources) leaves the statement to SQLite.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/JetType.h"

namespace tavrix::engine::sql {

struct Expr;
struct SelectStatement;

struct ServerStatementPlan {
    // Where table k of `sources` stands in `sql`: kTableMark, k, kTableMark.
    static constexpr char kTableMark = '\x01';

    std::string conninfo;              // the server's, as TableShape::server
    std::vector<std::string> sources;  // each table's name on the server (its SourceTableName)
    // The statement, its result columns named c0, c1 ...; Jet parameter k (the function's
    // argument k after the plan) is $k, a float8.
    std::string sql;
    std::vector<JetType> columnTypes;         // of each result column
    std::vector<std::pair<int, bool>> order;  // result column, descending

    std::string encode() const;
    // Throws std::invalid_argument for a text that encode did not give.
    static ServerStatementPlan decode(std::string_view text);
};

// The SQLite statement reading a SELECT's result from its server, when the whole statement
// can be sent there; nullopt when it stays with SQLite. `placeholder` gives a parameter's
// SQLite placeholder (?N). Each result column is named by its SelectItem's sqlName.
std::optional<std::string> serverSelectSql(
    const SelectStatement& s, const std::function<std::string(const Expr&)>& placeholder);

}  // namespace tavrix::engine::sql

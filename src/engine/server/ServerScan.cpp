#include "engine/server/ServerScan.h"

#include <algorithm>
#include <cstdint>
#include <sstream>

#include "engine/contract/Quote.h"
#include "engine/functions/SqliteValue.h"
#include "engine/parse/TypeNames.h"
#include "engine/server/ServerValues.h"

namespace tavrix::engine::server {

namespace {

bool isBinary(JetType type) { return type == JetType::Binary || type == JetType::LongBinary; }
// Numbers whose order on the server is SQLite's (a Boolean's -1 for True is not; a Date
// before 1899-12-30 is not either: its time of day runs backwards in Jet's days).
bool isOrdered(JetType type) {
    return !isTextType(type) && !isBinary(type) && type != JetType::Boolean &&
           type != JetType::Date;
}

// The operator of a constraint the server takes, "" for one it does not.
std::string operatorFor(sqlite3_index_info* info, int i, JetType type) {
    // Dates compare by range on the server too, though it does not sort them as Jet does.
    bool ranged = isOrdered(type) || type == JetType::Date;
    switch (info->aConstraint[i].op) {
        case SQLITE_INDEX_CONSTRAINT_EQ:
            if (isBinary(type)) return "";
            return sqlite3_vtab_in(info, i, 1) ? "I" : "=";
        case SQLITE_INDEX_CONSTRAINT_LT:
            return ranged ? "<" : "";
        case SQLITE_INDEX_CONSTRAINT_LE:
            return ranged ? "<=" : "";
        case SQLITE_INDEX_CONSTRAINT_GT:
            return ranged ? ">" : "";
        case SQLITE_INDEX_CONSTRAINT_GE:
            return ranged ? ">=" : "";
        case SQLITE_INDEX_CONSTRAINT_ISNULL:
            return "N";
        case SQLITE_INDEX_CONSTRAINT_ISNOTNULL:
            return "n";
        case kLikeConstraint:
            return isTextType(type) ? "L" : "";
        default:
            return "";
    }
}

bool takesValue(const std::string& op) { return op != "N" && op != "n"; }

bool isAscii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// The ILIKE pattern every match of a Jet Like pattern also matches: its literal ASCII
// beginning; empty when it has none.
std::string ilikePattern(std::string_view jetPattern) {
    std::string pattern;
    size_t at = 0;
    for (; at < jetPattern.size(); ++at) {
        char c = jetPattern[at];
        if (c == '*' || c == '?' || c == '#' || c == '[' || static_cast<unsigned char>(c) >= 0x80)
            break;
        if (c == '%' || c == '_' || c == '\\') pattern += '\\';
        pattern += c;
    }
    if (pattern.empty()) return {};
    return at == jetPattern.size() ? pattern : pattern + "%";
}

// One comparison for the server, or "" when this value leaves it to SQLite.
std::string comparison(const std::string& column, JetType type, const std::string& op,
                       sqlite3_value* value, ServerParameters& parameters) {
    if (op == "N") return column + " IS NULL";
    if (op == "n") return column + " IS NOT NULL";
    if (op == "L") {
        if (sqlite3_value_type(value) != SQLITE_TEXT) return {};
        std::string pattern = ilikePattern(sql::sqliteText(value));
        if (pattern.empty()) return {};
        return column + " ILIKE " + parameters.add(pattern);
    }
    if (isTextType(type)) {
        if (op != "=" || !isAscii(sql::sqliteText(value))) return {};
        auto v = serverValue(value, type, parameters);
        return "lower(" + column + ") = lower(" + *v + ")";
    }
    // Before 1899-12-30 Jet's days run backwards within the day: no server range matches.
    if (type == JetType::Date && sqlite3_value_double(value) < 0) return {};
    auto v = serverValue(value, type, parameters);
    if (!v) return {};
    std::string left = type == JetType::Currency ? selectExpression(column, type) : column;
    if (type == JetType::Date) {
        // The server's timestamps and Jet's days round differently: a millisecond either
        // way keeps every row SQLite could match.
        std::string low = "(" + *v + " - INTERVAL '1 millisecond')";
        std::string high = "(" + *v + " + INTERVAL '1 millisecond')";
        if (op == "=") return left + " BETWEEN " + low + " AND " + high;
        return op[0] == '>' ? left + " >= " + low : left + " <= " + high;
    }
    return left + " " + op + " " + *v;
}

std::string inList(const std::string& column, JetType type, sqlite3_value* list,
                   ServerParameters& parameters) {
    // A Date matches to the millisecond by a range; a list of them stays with SQLite.
    if (type == JetType::Date) return {};
    std::string values;
    sqlite3_value* value = nullptr;
    for (int rc = sqlite3_vtab_in_first(list, &value); rc == SQLITE_OK && value;
         rc = sqlite3_vtab_in_next(list, &value)) {
        if (sqlite3_value_type(value) == SQLITE_NULL) continue;
        if (isTextType(type) && !isAscii(sql::sqliteText(value))) return {};
        auto v = serverValue(value, type, parameters);
        if (!v) return {};
        if (!values.empty()) values += ", ";
        values += isTextType(type) ? "lower(" + *v + ")" : *v;
    }
    if (values.empty()) return "false";
    std::string left = isTextType(type)            ? "lower(" + column + ")"
                       : type == JetType::Currency ? selectExpression(column, type)
                                                   : column;
    return left + " IN (" + values + ")";
}

}  // namespace

std::string planScan(sqlite3_index_info* info, const std::vector<sql::ColumnDef>& columns) {
    std::string where;
    int argument = 0;
    double rows = 1e6;
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto& constraint = info->aConstraint[i];
        if (!constraint.usable) continue;
        std::string op = constraint.iColumn >= 0
                             ? operatorFor(info, i, columns[constraint.iColumn].type)
                         : constraint.op == SQLITE_INDEX_CONSTRAINT_EQ ? "R"
                                                                       : "";
        if (op.empty()) continue;
        if (takesValue(op)) info->aConstraintUsage[i].argvIndex = ++argument;
        // SQLite checks every constraint again: the server's answer is a superset.
        info->aConstraintUsage[i].omit = 0;
        if (!where.empty()) where += ';';
        where += (constraint.iColumn >= 0 ? std::to_string(constraint.iColumn) : "") + op;
        rows /= op == "=" || op == "I" || op == "R" ? 1e6 : op == "L" ? 100 : 4;
    }
    std::string order;
    bool ordered = info->nOrderBy > 0;
    for (int i = 0; i < info->nOrderBy && ordered; ++i)
        ordered =
            info->aOrderBy[i].iColumn >= 0 && isOrdered(columns[info->aOrderBy[i].iColumn].type);
    if (ordered) {
        for (int i = 0; i < info->nOrderBy; ++i) {
            if (!order.empty()) order += ';';
            order +=
                std::to_string(info->aOrderBy[i].iColumn) + (info->aOrderBy[i].desc ? "d" : "a");
        }
        info->orderByConsumed = 1;
    }
    info->estimatedRows = static_cast<sqlite3_int64>(rows < 1 ? 1 : rows);
    // The columns the statement reads (the last bit stands for all from the 64th on).
    order += '|';
    order += std::to_string(info->colUsed);
    // A server table's size is not known here: a million rows, and an equality picks about
    // one, so that a join looks its rows up by the other table's instead of reading them all.
    info->estimatedCost = 1 + rows;
    return where + "|" + order;
}

std::string scanSql(const std::string& plan, AttachedTable& table, sqlite3_value** argv,
                    ServerParameters& parameters) {
    const std::vector<sql::ColumnDef>& columns = table.columns;
    const std::string& tableName = table.serverTable().qualifiedName;  // finds the key too
    size_t bar = plan.find('|');
    size_t lastBar = plan.rfind('|');
    uint64_t used = std::stoull(plan.substr(lastBar + 1));
    // A column the statement does not read comes as Null, in its place.
    std::string sql = "SELECT ";
    for (size_t c = 0; c < columns.size(); ++c) {
        if (c > 0) sql += ", ";
        bool read = (used >> std::min<size_t>(c, 63)) & 1;
        sql += read ? selectExpression(sql::quoteIdentifier(columns[c].name), columns[c].type)
                    : "NULL";
    }
    for (int key : table.keyColumns()) sql += ", " + sql::quoteIdentifier(columns[key].name);
    sql += " FROM " + tableName;
    std::istringstream terms(plan.substr(0, bar));
    std::string term, conditions;
    int argument = 0;
    while (std::getline(terms, term, ';')) {
        size_t opAt = term.find_first_not_of("0123456789");
        std::string op = term.substr(opAt);
        sqlite3_value* value = takesValue(op) ? argv[argument++] : nullptr;
        // A condition left to SQLite leaves no parameter behind: the server refuses a
        // parameter whose type nothing tells.
        ServerParameters before = parameters;
        std::string condition;
        if (op == "R") {
            // A table without a key numbers its rows as they come: SQLite matches them.
            if (!table.keyColumns().empty() && sqlite3_value_type(value) == SQLITE_INTEGER)
                condition =
                    rowCondition(table, sqlite3_value_int64(value), parameters).value_or("false");
        } else {
            const sql::ColumnDef& column = columns[std::stoi(term.substr(0, opAt))];
            std::string name = sql::quoteIdentifier(column.name);
            condition = op == "I" ? inList(name, column.type, value, parameters)
                                  : comparison(name, column.type, op, value, parameters);
        }
        if (condition.empty()) {
            parameters = std::move(before);
            continue;
        }
        conditions += (conditions.empty() ? " WHERE " : " AND ") + condition;
    }
    sql += conditions;
    std::istringstream orderTerms(plan.substr(bar + 1, lastBar - bar - 1));
    std::string order;
    while (std::getline(orderTerms, term, ';')) {
        const sql::ColumnDef& column = columns[std::stoi(term)];
        order += (order.empty() ? " ORDER BY " : ", ") + sql::quoteIdentifier(column.name) +
                 (term.back() == 'd' ? " DESC NULLS LAST" : " ASC NULLS FIRST");
    }
    return sql + order;
}

std::optional<std::string> rowCondition(const AttachedTable& table, sqlite3_int64 rowid,
                                        ServerParameters& parameters) {
    const std::vector<int>& keys = table.keyColumns();
    std::string condition;
    if (table.integerKey()) {
        condition = sql::quoteIdentifier(table.columns[keys[0]].name) + " = " +
                    parameters.add(std::to_string(rowid)) + "::int8";
    } else {
        const ServerRowKeys::Key* values = table.rowKeys->keyOf(rowid);
        if (!values) return std::nullopt;
        // The server gave these texts for these fields: it reads them back as the same values.
        for (size_t k = 0; k < keys.size(); ++k)
            condition += (k ? " AND " : "") + sql::quoteIdentifier(table.columns[keys[k]].name) +
                         " = " + parameters.add((*values)[k]);
    }
    return condition;
}

}  // namespace tavrix::engine::server

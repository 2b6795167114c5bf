/*
 * Implements the table-valued function behind server statements. Its hidden columns carry an
 * encoded statement plan and up to 32 parameter values, and bestIndex passes them to filter as
 * arguments. filter decodes the plan and puts each table's server name into its SQL. It then wraps
 * that SQL in a SELECT that reads every result column in its storage text, and runs it on the
 * server connection the plan's conninfo names. The cursor holds one server row at a time: column
 * converts it by the plan's Jet types, and rowid is the row's position. The ServerLinks given as
 * client data keeps the connections and the looked-up table names across calls.
 */
#include "engine/server/ServerSelect.h"

#include <charconv>
#include <memory>
#include <string>
#include <vector>

#include "engine/emit/ServerStatement.h"
#include "engine/server/ServerCatalogue.h"
#include "engine/server/ServerLinks.h"
#include "engine/server/ServerModuleStep.h"
#include "engine/server/ServerValues.h"

namespace tavrix::engine::server {

namespace {
// The function's callbacks have the names of the attached tables' module callbacks; their own
// namespace keeps the two apart when the sources are compiled together.
namespace select_function {

// The columns c0 .. c63 hold the result; then the hidden plan and the parameters' values.
constexpr int kResultColumns = 64;
// The hidden columns a1 .. a32; parameter $k is column kPlanColumn + k.
constexpr int kArguments = 32;
// The plan follows c63, so it is column 64, a1 is 65 and a32 is 96.
constexpr int kPlanColumn = kResultColumns;

// links comes from the module's client data at connect; disconnect deletes the table but not the
// links.
struct SelectTable : sqlite3_vtab {
    ServerLinks* links = nullptr;
};

// types has one Jet type per result column of the plan and decides each column's conversion. row
// is the current server row and is empty at the end, which eof tests. counter is the row's
// position.
struct SelectCursor : sqlite3_vtab_cursor {
    std::vector<JetType> types;
    std::unique_ptr<ServerRows> rows;
    PgResult row;
    sqlite3_int64 counter = 0;
};

SelectCursor* cursorOf(sqlite3_vtab_cursor* cursor) { return static_cast<SelectCursor*>(cursor); }

int connect(sqlite3* db, void* aux, int, const char* const*, sqlite3_vtab** out, char** error) {
    std::string schema = "CREATE TABLE x(";
    for (int i = 0; i < kResultColumns; ++i) schema += "c" + std::to_string(i) + ", ";
    schema += "plan HIDDEN";
    for (int i = 1; i <= kArguments; ++i) schema += ", a" + std::to_string(i) + " HIDDEN";
    // SQLite frees *error with sqlite3_free, so the message is copied with sqlite3_mprintf rather
    // than handed over from errmsg.
    if (int rc = sqlite3_declare_vtab(db, (schema + ")").c_str()); rc != SQLITE_OK) {
        *error = sqlite3_mprintf("%s", sqlite3_errmsg(db));
        return rc;
    }
    // nothrow new turns an allocation failure into SQLITE_NOMEM instead of an exception thrown
    // through SQLite's C callback.
    auto* table = new (std::nothrow) SelectTable();
    if (!table) return SQLITE_NOMEM;
    table->links = static_cast<ServerLinks*>(aux);
    *out = table;
    return SQLITE_OK;
}

int disconnect(sqlite3_vtab* vtab) {
    delete static_cast<SelectTable*>(vtab);
    return SQLITE_OK;
}

// The plan and the parameters are the function's arguments: argv[0] the plan, argv[k]
// parameter $k. Without its plan the function has nothing to run.
int bestIndex(sqlite3_vtab*, sqlite3_index_info* info) {
    bool planned = false;
    // Only equalities on the plan and the a columns are taken; a constraint on c0 .. c63 is left
    // for SQLite to check. argvIndex is column - 64 + 1, so the plan (64) becomes argv[0] and a3
    // (67) becomes argv[3]. omit stops SQLite from testing these values against the hidden
    // columns, which column returns as Null.
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto& constraint = info->aConstraint[i];
        if (constraint.iColumn < kPlanColumn || constraint.op != SQLITE_INDEX_CONSTRAINT_EQ)
            continue;
        // SQLITE_CONSTRAINT rejects this plan, so SQLite looks for one where every argument is
        // usable.
        if (!constraint.usable) return SQLITE_CONSTRAINT;
        planned |= constraint.iColumn == kPlanColumn;
        info->aConstraintUsage[i].argvIndex = constraint.iColumn - kPlanColumn + 1;
        info->aConstraintUsage[i].omit = 1;
    }
    if (!planned) return SQLITE_CONSTRAINT;
    info->estimatedCost = 1;
    return SQLITE_OK;
}

// A parameter's value for $k::float8: the engine binds a numeric parameter as a number.
void addParameter(sqlite3_value* value, ServerParameters& parameters) {
    switch (sqlite3_value_type(value)) {
        case SQLITE_NULL:
            parameters.add({}, false, true);
            return;
        case SQLITE_INTEGER:
            parameters.add(std::to_string(sqlite3_value_int64(value)));
            return;
        case SQLITE_FLOAT: {
            char buffer[32];
            auto [end, ec] =
                std::to_chars(buffer, buffer + sizeof buffer, sqlite3_value_double(value));
            parameters.add(std::string(buffer, end));
            return;
        }
        default:
            parameters.add(reinterpret_cast<const char*>(sqlite3_value_text(value)));
    }
}

// The plan's statement with its tables' names on the server, read back in the storage forms
// of its result columns, in its order.
std::string statementFor(const sql::ServerStatementPlan& plan, ServerLinks& links) {
    ServerConnection& connection = links.connection(plan.conninfo);
    std::string inner;
    for (size_t at = 0; at < plan.sql.size();) {
        // The digits between a pair of marks index plan.sources: a mark, "2" and a mark become the
        // qualified name of sources[2]. When no mark remains, substr takes the rest of the text
        // and the loop ends.
        size_t mark = plan.sql.find(sql::ServerStatementPlan::kTableMark, at);
        inner += plan.sql.substr(at, mark - at);
        if (mark == std::string::npos) break;
        size_t end = plan.sql.find(sql::ServerStatementPlan::kTableMark, mark + 1);
        size_t source = std::stoul(plan.sql.substr(mark + 1, end - mark - 1));
        // operator[] inserts an empty name the first time a conninfo and source are seen;
        // findServerTable fills it, and later plans reuse it without asking the server.
        std::string& name = links.qualifiedNames[{plan.conninfo, plan.sources.at(source)}];
        if (name.empty()) name = findServerTable(connection, plan.sources.at(source)).qualifiedName;
        inner += name;
        at = end + 1;
    }
    // The inner statement's result columns are c0, c1, ... under the alias q. Ordering by {2,
    // true} gives ORDER BY "q"."c2" DESC NULLS LAST, and ascending puts Null first, as SQLite
    // sorts Null lowest.
    auto resultColumn = [](size_t i) { return "\"q\".\"c" + std::to_string(i) + "\""; };
    std::string sql = "SELECT ";
    for (size_t i = 0; i < plan.columnTypes.size(); ++i)
        sql += (i ? ", " : "") + selectExpression(resultColumn(i), plan.columnTypes[i]);
    sql += " FROM (" + inner + ") AS \"q\"";
    for (size_t i = 0; i < plan.order.size(); ++i)
        sql += (i ? ", " : " ORDER BY ") + resultColumn(plan.order[i].first) +
               (plan.order[i].second ? " DESC NULLS LAST" : " ASC NULLS FIRST");
    return sql;
}

int filter(sqlite3_vtab_cursor* c, int, const char*, int argc, sqlite3_value** argv) {
    SelectCursor* cursor = cursorOf(c);
    return guarded(c->pVtab, [&] {
        // Everything from an earlier run of this cursor is dropped before the new plan is read.
        cursor->row.reset();
        cursor->rows.reset();
        cursor->counter = 0;
        // A Null plan decodes from the empty string.
        const char* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
        auto plan = sql::ServerStatementPlan::decode(text ? text : "");
        // argc counts the plan, so argc - 1 is the number of parameters. More than 64 columns
        // cannot fit c0 .. c63.
        if (plan.columnTypes.size() > static_cast<size_t>(kResultColumns) || argc - 1 > kArguments)
            throw std::invalid_argument("the statement has too many columns or parameters");
        ServerLinks& links = *static_cast<SelectTable*>(c->pVtab)->links;
        ServerParameters parameters;
        for (int k = 1; k < argc; ++k) addParameter(argv[k], parameters);
        cursor->types = plan.columnTypes;
        std::string sql = statementFor(plan, links);
        cursor->rows = links.connection(plan.conninfo).query(sql, parameters);
        // The first row is fetched here, so eof is correct before any next.
        cursor->row = cursor->rows->next();
    });
}

int next(sqlite3_vtab_cursor* c) {
    SelectCursor* cursor = cursorOf(c);
    return guarded(c->pVtab, [&] {
        cursor->row = cursor->rows->next();
        ++cursor->counter;
    });
}

int eof(sqlite3_vtab_cursor* cursor) { return cursorOf(cursor)->row ? 0 : 1; }

int column(sqlite3_vtab_cursor* c, sqlite3_context* ctx, int i) {
    SelectCursor* cursor = cursorOf(c);
    // Leaving the result unset gives Null, which is what the unused c columns and the hidden
    // columns return.
    if (i >= static_cast<int>(cursor->types.size())) return SQLITE_OK;  // Null
    // Each result holds a single row, read as tuple 0.
    PGresult* row = cursor->row.get();
    if (PQgetisnull(row, 0, i)) return SQLITE_OK;
    resultFromServer(ctx, PQgetvalue(row, 0, i), PQgetlength(row, 0, i), cursor->types[i]);
    return SQLITE_OK;
}

// counter is 0 for the first row, goes up with each next and is reset by filter.
int rowid(sqlite3_vtab_cursor* c, sqlite3_int64* out) {
    *out = cursorOf(c)->counter;
    return SQLITE_OK;
}

// Eponymous only (no xCreate): it is called as a function, never made as a table.
const sqlite3_module kModule = {
    .iVersion = 2,
    .xCreate = nullptr,
    .xConnect = connect,
    .xBestIndex = bestIndex,
    .xDisconnect = disconnect,
    .xDestroy = disconnect,
    .xOpen = openCursor<SelectCursor>,
    .xClose = closeCursor<SelectCursor>,
    .xFilter = filter,
    .xNext = next,
    .xEof = eof,
    .xColumn = column,
    .xRowid = rowid,
    .xUpdate = nullptr,
    .xBegin = nullptr,
    .xSync = nullptr,
    .xCommit = nullptr,
    .xRollback = nullptr,
    .xFindFunction = nullptr,
    .xRename = nullptr,
    .xSavepoint = nullptr,
    .xRelease = nullptr,
    .xRollbackTo = nullptr,
    .xShadowName = nullptr,
};

}  // namespace select_function
}  // namespace

// The module is a static const, so the reference stays valid for the program's lifetime.
const sqlite3_module& serverSelectModule() { return select_function::kModule; }

}  // namespace tavrix::engine::server

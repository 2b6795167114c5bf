#pragma once
// The emitter: writes the SQLite statements for a bound statement. Every name it writes is
// a quoted identifier and every value a quoted literal or a bound parameter (?N), so no
// name or value can change what a statement does. Jet's semantics are kept in the text it
// writes: -1 for True, the JETTEXT collation wherever text is compared, grouped or sorted,
// Currency in exact ten-thousandths, & with Null as empty.

#include <functional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/contract/Quote.h"
#include "engine/parse/Ast.h"

namespace tavrix::engine::sql {

class Emitter {
  public:
    explicit Emitter(const std::vector<ParameterInfo>& parameters);
    // A crosstab is emitted for these pivot values instead of with a CrosstabPlan.
    void usePivotValues(const std::vector<Value>& values) { pivotValues_ = &values; }
    // The values of an INSERT ... VALUES that are one literal are bound after the parameters
    // instead of written into the SQL (see LiteralShape.h); where each starts goes to positions.
    void liftValueLiterals(std::vector<int>& positions) { liftedPositions_ = &positions; }
    // Fills the statements, result columns and catalogue changes of `out`.
    void emit(const Statement& statement, CompiledQuery& out);

  private:
    // Expressions (EmitExpression.cpp)
    std::string value(const Expr& e);
    std::string condition(const Expr& e);
    std::string column(const Expr& e) const;
    std::string parameter(const Expr& e) const;
    std::string unary(const Expr& e);
    std::string arithmetic(const Expr& e);
    std::string concatenation(const Expr& e);
    std::string numeric(const Expr& e);
    std::string textOf(const Expr& e);
    std::string inCurrencyUnits(const Expr& e);
    struct Operands {
        std::string left, right;
        bool text = false;
    };
    Operands comparable(const Expr& a, const Expr& b);
    std::string comparison(const Expr& e);
    std::string like(const Expr& e);
    std::string between(const Expr& e);
    std::string in(const Expr& e);
    // Subqueries in expressions (EmitSubquery.cpp)
    std::string asSubquery(const std::function<std::string()>& emit);
    std::string subquerySelect(const Expr& e);
    std::string scalarSubquery(const Expr& e);
    struct KeyLookup {
        const Expr* equality = nullptr;  // own = outer, or outer = own
        bool ownOnLeft = true;
        std::vector<const Expr*> others;  // the WHERE's other conditions
    };
    std::optional<KeyLookup> keyLookup(const Expr& e) const;
    std::string lookedUp(const Expr& e, const KeyLookup& key, const std::string& counted);
    std::string overRecords(const Expr& e,
                            const std::function<std::string(const std::string&)>& select,
                            const std::string& tail);
    std::string inSubquery(const Expr& e);
    std::string quantified(const Expr& e);
    Operands againstSubquery(const Expr& left, const SelectItem& item);
    std::string aggregate(const Expr& e);
    std::string call(const Expr& e);
    std::string sortKey(const Expr& e);

    // SELECT (EmitSelect.cpp)
    struct ExtraColumn {
        std::string value;  // SQL
        std::string name;
    };
    std::string select(const SelectStatement& s);
    std::string core(const SelectCore& c, bool collateText,
                     const std::vector<ExtraColumn>& extraColumns = {});
    std::string orderByClause(const SelectCore& c, const std::vector<OrderItem>& orderBy);
    std::string topCore(const SelectCore& c, const std::vector<OrderItem>& orderBy);
    std::vector<ExtraColumn> sortKeyColumns(const SelectCore& c,
                                            const std::vector<OrderItem>& orderBy);
    std::string from(const SelectCore& c);
    std::string tableRef(const TableRef& ref);
    // The tables of a join of inner joins, each after " INNER JOIN ", onto sql; their ON
    // conditions onto conditions.
    void appendInnerTables(const TableRef& ref, std::string& sql, std::string& conditions);
    std::string source(int index);
    // Marks the tables of a join that stays in parentheses in a DISTINCTROW select: each is
    // written as a select that gives its rowid as a column, which the parentheses let through.
    void exposeRowids(const TableRef& ref);
    // The SQL of a record's rowid in a source of core_.
    std::string rowidOf(int index) const;
    std::string alias(int index) const;  // of a source of core_, at its subquery depth
    std::string distinctRowGrouping(const SelectCore& c);

    // Other statements (EmitStatements.cpp, EmitTable.cpp)
    void emitSelect(const Statement& statement, CompiledQuery& out);
    // A SELECT statement's SQL: sent to its server whole when it can be (ServerStatement.h).
    std::string selectHere(const SelectStatement& s);
    void emitCrosstab(const SelectStatement& s, CompiledQuery& out);  // EmitCrosstab.cpp
    std::string pivotMatch(const SelectStatement& s, size_t column);
    void emitInsert(const InsertStatement& insert, CompiledQuery& out);
    void emitUpdate(const UpdateStatement& update, CompiledQuery& out);
    void emitDelete(const DeleteStatement& del, CompiledQuery& out);
    void emitCreateTable(const CreateTableStatement& create, CompiledQuery& out);
    // Refuses, when the DDL runs, a default value the field cannot hold (3421, 3163, 3349).
    void addDefaultValueCheck(const ColumnSpec& column, std::vector<std::string>& out);
    void emitCreateIndex(const CreateIndexStatement& create, CompiledQuery& out);
    void emitDrop(const DropStatement& drop, CompiledQuery& out);
    void emitAlterTable(const AlterTableStatement& alter, CompiledQuery& out);
    std::string createTableSql(const TableShape& shape) const;
    // A value of an INSERT ... VALUES: its SQL, or its placeholder when it is lifted.
    std::string insertedValue(const Expr& e);

    std::unordered_map<std::string, int> parameterIndex_;  // folded name -> position
    const SelectCore* core_ = nullptr;  // whose sources the column references name
    // The queries around the subquery being emitted, innermost last; their sources are
    // aliased by depth so the subquery's own cannot hide them.
    std::vector<const SelectCore*> outer_;
    // The table sources (core, index) written as a select that gives the rowid as a column.
    std::set<std::pair<const SelectCore*, int>> rowidColumns_;
    bool qualifyColumns_ = true;
    const std::vector<Value>* pivotValues_ = nullptr;
    size_t parameterCount_ = 0;
    std::vector<int>* liftedPositions_ = nullptr;
    // In a crosstab cell, the condition that limits every aggregate to its pivot value.
    std::string aggregateFilter_;
    // The WITH clause's subquery summaries ("!summaryN" AS (...)), inner ones first.
    std::vector<std::string> summaries_;
    // How many summary bodies the emitter is inside. SQLite copies a WITH table's body at
    // each reference to it, so a body reads the summaries inside it through one reference.
    int summaryBodyDepth_ = 0;
    void withSummaries(CompiledQuery& out) const;
};

// Restores the core whose sources column references name when a nested core is done.
class CoreSwitch {
  public:
    CoreSwitch(const SelectCore*& slot, const SelectCore* core) : slot_(slot), saved_(slot) {
        slot_ = core;
    }
    ~CoreSwitch() { slot_ = saved_; }
    CoreSwitch(const CoreSwitch&) = delete;
    CoreSwitch& operator=(const CoreSwitch&) = delete;

  private:
    const SelectCore*& slot_;
    const SelectCore* saved_;
};

// A value (SQLite text of a Jet type and size) converted to the storage form of the field
// it is written to. `worked`: the value is worked out by operators or functions, so a whole
// number may have outgrown its type (Integer * Integer is read back as a Long past 32767).
std::string storeAs(std::string value, JetType from, int32_t fromSize, const ColumnDef& target,
                    bool worked);
// True for a value worked out by operators or functions, not a field, parameter or literal.
bool isWorkedOut(const Expr& e);

// The column in which a query updated through gives the rowid of its table's record.
inline constexpr const char* kRowidColumn = "__rowid";

// The SQL operator of a comparison, with spaces around it (PostgreSQL spells them alike).
const char* sqlComparison(Op op);

// A name for a helper column that no output column of the core has.
std::string unusedColumnName(const SelectCore& c, const std::string& base);

// The SQL alias of the source at this index of its select ("s0", "s1", ...); in a subquery
// nested `depth` deep in an expression, "s0_1", ...
std::string sourceAlias(int index, size_t depth = 0);

// A table's SQLite index name for a Jet index: index names are per table in Jet and per
// database in SQLite.
std::string sqliteIndexName(std::string_view table, std::string_view index);

}  // namespace tavrix::engine::sql

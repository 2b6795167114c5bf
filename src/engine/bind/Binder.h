#pragma once
// The binder: resolves every name of a parsed statement against the catalogue (tables,
// saved queries used as tables, their columns, select-list aliases) and makes the rest
// parameters; gives every expression its Jet type; checks the rules a statement must keep
// (ambiguous names, aggregates, union shapes, what DDL may create or drop). It fills in the
// tree's bound members in place.

#include <string>
#include <vector>

#include "engine/contract/CatalogueView.h"
#include "engine/parse/Ast.h"

namespace tavrix::engine::sql {

class Binder {
  public:
    // `expanding` names the saved queries being compiled around this one (cycle guard).
    Binder(const CatalogueView& catalogue, std::vector<std::string> expanding = {});

    void bind(Statement& statement);
    // Declared, then undeclared by first appearance, then inherited from saved queries.
    std::vector<ParameterInfo> parameters() const;

  private:
    struct Scope {
        SelectCore* core = nullptr;
        size_t visibleItems = 0;  // select-list aliases a name may stand for
        const char* clause = "SELECT";
        bool aggregatesAllowed = false;
    };

    // Parameters (Binder.cpp)
    void useParameter(const std::string& name, int pos);
    void inherit(const std::vector<ParameterInfo>& inner);
    JetType parameterType(const std::string& name) const;

    // Default values (BindDefault.cpp)
    ExprPtr boundDefaultValue(const ColumnDef& column, int pos);
    void bindDefaultsLeftOut(InsertStatement& insert);

    // Expressions (BindExpression.cpp)
    void bindExpr(Expr& e, const Scope& scope);
    void resolveName(Expr& e, const Scope& scope);
    bool resolveColumn(Expr& e, const SelectCore& core, int outerLevel) const;
    void bindSubquery(Expr& e, const Scope& scope);
    void bindCall(Expr& e, const Scope& scope);
    void bindScalarCall(Expr& e, const Scope& scope);
    void typeBinary(Expr& e);
    void checkComparable(const Expr& a, const Expr& b, int pos) const;

    // SELECT (BindSelect.cpp)
    void bindSelect(SelectStatement& select);
    void bindCore(SelectCore& core);
    void bindFrom(SelectCore& core);
    void addSources(SelectCore& core, TableRef& ref, std::vector<TableRef*>& joins);
    int addSource(SelectCore& core, const NameRef& name, const std::optional<NameRef>& alias,
                  const std::optional<std::string>& externalConnect = std::nullopt);
    // The table a FROM clause's IN names in another database; raises the catalogue's error.
    TableShape externalTable(const NameRef& name, const std::string& connect) const;
    int addDerived(SelectCore& core, TableRef& ref);
    static BoundSource queryAsSource(std::unique_ptr<Statement> statement);
    int placeSource(SelectCore& core, BoundSource source, int pos);
    void expandStars(SelectCore& core);
    void nameOutputs(SelectCore& core);
    void bindOrderBy(SelectStatement& select);
    void checkGrouping(const SelectCore& core, const std::vector<OrderItem>& orderBy) const;
    void checkGrouped(const Expr& e, const SelectCore& core) const;
    void checkDistinctOrder(const SelectCore& core, const std::vector<OrderItem>& orderBy) const;
    void bindTransform(SelectStatement& select);

    // Other statements (BindStatements.cpp)
    void bindInsert(InsertStatement& insert);
    std::vector<std::pair<std::string, int>> insertTarget(InsertStatement& insert) const;
    void bindUpdate(UpdateStatement& update);
    void bindUpdateTarget(UpdateStatement& update) const;
    void bindDelete(DeleteStatement& del);
    void bindCreateTable(CreateTableStatement& create);
    void bindCreateIndex(CreateIndexStatement& create);
    void bindDrop(DropStatement& drop);
    void bindAlterTable(AlterTableStatement& alter);  // BindAlter.cpp
    static void liftColumnConstraints(ColumnSpec& column,
                                      std::vector<TableConstraint>& constraints);
    // creatingKey: the primary key of a table being created, which a reference to itself
    // without a field list refers to.
    void bindConstraint(TableConstraint& constraint, const std::vector<ColumnDef>& columns,
                        const std::string& table,
                        const std::vector<NameRef>* creatingKey = nullptr) const;
    std::vector<NameRef> referencedKey(const NameRef& parent,
                                       const std::vector<NameRef>* creatingKey) const;
    void requireNewName(const NameRef& name) const;
    TableShape requireTable(const NameRef& name, int number) const;
    TableShape requireLocalTable(const NameRef& name, int number) const;

    const CatalogueView& catalogue_;
    std::vector<std::string> expanding_;
    std::vector<ParameterDecl> declared_;
    struct Used {
        std::string name;
        int pos;
    };
    std::vector<Used> undeclared_;
    std::vector<ParameterInfo> inherited_;
    // The queries around the subquery being bound, innermost last: a name its own sources
    // do not have is looked for there, nearest first.
    std::vector<const SelectCore*> outer_;
    // The subqueries being bound, innermost last: outer_[i] is the query around subqueries_[i].
    std::vector<Expr*> subqueries_;
};

// True for a query whose records can be changed: it does not group, sum, remove duplicates
// or combine SELECTs, nor use a query that does.
bool isUpdatableQuery(const Statement& statement);
// The select core of a query whose records are the records of one table, so that they can
// be changed through it; nullptr for any other query.
const SelectCore* oneTableCore(const Statement& statement);

// True when two bound expressions compute the same thing (GROUP BY and DISTINCT checks).
bool sameExpression(const Expr& a, const Expr& b);
bool containsAggregate(const Expr& e);
bool containsSubquery(const Expr& e);
// The column of a table shape with this name, case-insensitively; -1 when none.
int findColumn(const std::vector<ColumnDef>& columns, std::string_view name);
// The name a constraint declared without CONSTRAINT name gets.
NameRef defaultConstraintName(const TableConstraint& constraint);
// Refuses names Jet does not allow for tables and fields (3125).
void checkObjectName(const NameRef& name);

inline constexpr int kMaxSavedQueryNesting = 32;

}  // namespace tavrix::engine::sql

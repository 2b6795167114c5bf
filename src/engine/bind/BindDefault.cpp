// Binding a field's default value: where a DEFAULT clause gives one, and for every field an
// INSERT leaves out. A default is a constant or a function of constants (Date(), Now()),
// evaluated for each record inserted; it may name no field, parameter or query.
#include <algorithm>

#include "engine/bind/Binder.h"
#include "engine/parse/Parser.h"
#include "engine/parse/SqlError.h"

namespace tavrix::engine::sql {

namespace {

[[noreturn]] void notConstant(const ColumnDef& column, int pos) {
    raise(err::kFieldDefinitionSyntax,
          "The default value of the field '" + column.name + "' (" + column.defaultValue +
              ") must be a constant or a function such as Date(); it cannot name a field, a "
              "parameter or a query.",
          pos);
}

void requireConstant(Expr& e, const ColumnDef& column, int pos) {
    if (e.subquery || e.kind == ExprKind::Star || e.kind == ExprKind::Name)
        notConstant(column, pos);
    for (ExprPtr& arg : e.args) requireConstant(*arg, column, pos);
}

}  // namespace

ExprPtr Binder::boundDefaultValue(const ColumnDef& column, int pos) {
    ExprPtr value = parseDefaultValue(column.defaultValue);
    requireConstant(*value, column, pos);
    bindExpr(*value, Scope{nullptr, 0, "a default value", false});
    return value;
}

void Binder::bindDefaultsLeftOut(InsertStatement& insert) {
    const std::vector<ColumnDef>& columns = insert.shape->columns;
    for (size_t c = 0; c < columns.size(); ++c) {
        const bool given = std::find(insert.targetColumns.begin(), insert.targetColumns.end(),
                                     static_cast<int>(c)) != insert.targetColumns.end();
        if (!given && !columns[c].defaultValue.empty())
            insert.defaults.emplace_back(static_cast<int>(c),
                                         boundDefaultValue(columns[c], insert.table.pos));
    }
}

}  // namespace tavrix::engine::sql

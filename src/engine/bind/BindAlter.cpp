// Binding ALTER TABLE: the table and the field or constraint it adds or drops. What only the
// stored table knows (an existing primary key, a constraint's or index's existence, a field
// an index needs) is checked when the statement runs. Also what CREATE TABLE shares: the
// names constraints get and the key a relationship refers to.
#include "engine/bind/Binder.h"
#include "engine/contract/RowidKey.h"
#include "engine/parse/SqlError.h"
#include "engine/value/TextCompare.h"

namespace tavrix::engine::sql {

NameRef defaultConstraintName(const TableConstraint& constraint) {
    if (constraint.kind == TableConstraint::Kind::PrimaryKey)
        return NameRef{"PrimaryKey", constraint.columns[0].pos};
    std::string name = constraint.kind == TableConstraint::Kind::Unique ? "Unique" : "Reference";
    for (const NameRef& column : constraint.columns) name += "_" + column.name;
    return NameRef{name, constraint.columns[0].pos};
}

void Binder::bindAlterTable(AlterTableStatement& alter) {
    alter.shape = requireLocalTable(alter.table, err::kNoSuchTable);
    std::vector<ColumnDef>& columns = alter.shape->columns;
    using Action = AlterTableStatement::Action;
    switch (alter.action) {
        case Action::AddColumn: {
            ColumnSpec& column = *alter.column;
            checkObjectName(column.name);
            if (findColumn(columns, column.name.name) >= 0)
                raise(err::kFieldExists,
                      "The table '" + alter.shape->name + "' already has a field named '" +
                          column.name.name + "'.",
                      column.name.pos);
            if (!column.def.defaultValue.empty())
                column.defaultValue = boundDefaultValue(column.def, column.name.pos);
            std::vector<TableConstraint> lifted;
            liftColumnConstraints(column, lifted);
            if (lifted.size() > 1)
                raise(err::kConstraintSyntax, "A new field takes one constraint at a time.",
                      column.name.pos);
            if (lifted.empty()) break;
            std::vector<ColumnDef> after = columns;
            after.push_back(column.def);
            bindConstraint(lifted.front(), after, alter.shape->name);
            alter.constraint = std::move(lifted.front());
            break;
        }
        case Action::DropColumn:
            if (findColumn(columns, alter.name.name) < 0)
                raise(err::kNoSuchField,
                      "There is no field named '" + alter.name.name + "' in the table '" +
                          alter.shape->name + "'.",
                      alter.name.pos);
            if (columns.size() == 1)
                raise(err::kFieldInIndex,
                      "The field '" + alter.name.name +
                          "' cannot be deleted: a table must keep at least one field.",
                      alter.name.pos);
            break;
        case Action::AddConstraint:
            bindConstraint(*alter.constraint, columns, alter.shape->name);
            break;
        case Action::DropConstraint:
            alter.stored = catalogue_.findStoredTable(alter.shape->name);
            break;
    }
}

std::vector<NameRef> Binder::referencedKey(const NameRef& parent,
                                           const std::vector<NameRef>* creatingKey) const {
    // Without a field list a relationship refers to the other table's primary key.
    std::vector<NameRef> key;
    if (creatingKey) {
        key = *creatingKey;
    } else if (auto stored = catalogue_.findStoredTable(parent.name)) {
        for (std::string& field : primaryKeyOf(*stored))
            key.push_back(NameRef{std::move(field), parent.pos});
    }
    if (key.empty())
        raise(err::kNoSuchField,
              "The table '" + parent.name +
                  "' has no primary key for the relationship to refer to; name its fields.",
              parent.pos);
    return key;
}

}  // namespace tavrix::engine::sql

// Binding INSERT, UPDATE, DELETE and the DDL statements.
#include "engine/bind/Binder.h"
#include "engine/bind/UniqueKeys.h"
#include "engine/parse/Parser.h"
#include "engine/parse/SqlError.h"
#include "engine/value/TextCompare.h"

namespace tavrix::engine::sql {

void Binder::requireNewName(const NameRef& name) const {
    // A query name also blocks a new table, so a table cannot be created under a saved query's
    // name.
    if (catalogue_.findTable(name.name) || catalogue_.findQuerySql(name.name))
        raise(err::kTableExists,
              "The table '" + name.name +
                  "' cannot be created: a table or query of that name "
                  "already exists.",
              name.pos);
}

TableShape Binder::requireTable(const NameRef& name, int number) const {
    if (std::optional<TableShape> shape = catalogue_.findTable(name.name)) return *shape;
    // The error number picks the message. Only kNoSuchTable gets the short wording, and any other
    // number gets the input-table wording.
    if (number == err::kNoSuchTable)
        raise(number, "The table '" + name.name + "' does not exist.", name.pos);
    raise(number,
          "The input table '" + name.name +
              "' cannot be found; check that it exists and that its name is spelt correctly.",
          name.pos);
}

// A table whose design a DDL statement changes or leans on: never an attached one, whose
// design belongs to the file or server it is in.
TableShape Binder::requireLocalTable(const NameRef& name, int number) const {
    TableShape shape = requireTable(name, number);
    // A non-empty schema marks the table as attached.
    if (!shape.schema.empty())
        raise(err::kDdlOnAttachedTable,
              "The table '" + shape.name +
                  "' is attached from another database: data definition statements cannot "
                  "change it or refer to it; change it where it is kept.",
              name.pos);
    return shape;
}

// The fields an INSERT INTO may name: a table's own, or the output columns of a saved query
// that selects fields of one table, each standing for its field of that table.
std::vector<std::pair<std::string, int>> Binder::insertTarget(InsertStatement& insert) const {
    // Returns pairs of a visible field name and a column index into insert.shape's columns. A
    // table gives each of its columns under its own name. A query gives its output names, aliases
    // included.
    std::vector<std::pair<std::string, int>> visible;
    std::optional<TableShape> shape = insert.externalConnect
                                          ? externalTable(insert.table, *insert.externalConnect)
                                          : catalogue_.findTable(insert.table.name);
    if (shape) {
        insert.shape = std::move(shape);
        for (size_t c = 0; c < insert.shape->columns.size(); ++c)
            visible.emplace_back(insert.shape->columns[c].name, static_cast<int>(c));
        return visible;
    }
    std::string stored;
    // When the name is neither a table nor a saved query, requireTable raises the input-table
    // error.
    if (!catalogue_.findQuerySql(insert.table.name, &stored))
        requireTable(insert.table, err::kInputTableNotFound);
    Statement saved;
    std::vector<std::string> expanding = expanding_;
    expanding.push_back(stored);
    Binder inner(catalogue_, expanding);
    try {
        // The SQL is fetched again by its stored spelling, and bound with that name on the chain
        // so that cycles are caught.
        saved = parseStatement(*catalogue_.findQuerySql(stored));
        inner.bind(saved);
    } catch (const EngineError& e) {
        raise(e.number(), "In the query '" + stored + "': " + e.description(), insert.table.pos);
    }
    auto notUpdatable = [&] {
        raise(err::kNotUpdatable,
              "The query '" + stored +
                  "' cannot take new records: only a query that selects fields of one table can.",
              insert.table.pos);
    };
    // The query must be a single-table core without DISTINCT. Its one source must be a table the
    // catalogue finds by storedName, and every item must be a plain column.
    const SelectCore* found = oneTableCore(saved);
    if (!found || found->quantifier != Quantifier::All) notUpdatable();
    const SelectCore& core = *found;
    insert.shape = catalogue_.findTable(core.sources[0].storedName);
    if (!insert.shape) notUpdatable();
    for (const SelectItem& item : core.items) {
        if (!item.expr || item.expr->kind != ExprKind::Column) notUpdatable();
        // A source's columns are copied from its table's shape, so the item's column index is also
        // an index into insert.shape's columns.
        visible.emplace_back(item.outputName, item.expr->column);
    }
    return visible;
}

// Resolves every destination field to a column index, then checks the value count against the
// number of fields.
void Binder::bindInsert(InsertStatement& insert) {
    std::vector<std::pair<std::string, int>> visible = insertTarget(insert);
    // Names are matched ignoring case, and the first visible field that matches wins.
    auto target = [&](const NameRef& name) {
        for (const auto& [field, column] : visible)
            if (equalsIgnoreCase(field, name.name)) return column;
        raise(err::kInsertUnknownField,
              "The INSERT INTO statement names the field '" + name.name + "', which '" +
                  insert.table.name + "' does not have.",
              name.pos);
    };
    for (const NameRef& name : insert.columns) insert.targetColumns.push_back(target(name));
    auto countMismatch = [](int pos) {
        raise(err::kValueCountMismatch,
              "The number of values differs from the number of destination fields.", pos);
    };
    // In the SELECT form without a field list, each output name must match a visible field. With a
    // field list, the output count must equal the list's length.
    if (insert.select) {
        bindSelect(*insert.select);
        const std::vector<SelectItem>& items = insert.select->parts[0].items;
        if (insert.columns.empty()) {
            // Without a field list, each output column goes to the field of its name.
            for (const SelectItem& item : items)
                insert.targetColumns.push_back(target(NameRef{item.outputName, item.pos}));
        } else if (items.size() != insert.targetColumns.size()) {
            countMismatch(insert.select->parts[0].pos);
        }
        bindDefaultsLeftOut(insert);
        return;
    }
    // In the VALUES form without a field list, every visible field is a target, in order.
    if (insert.columns.empty())
        for (const auto& [field, column] : visible) insert.targetColumns.push_back(column);
    if (insert.values.size() != insert.targetColumns.size())
        countMismatch(insert.values.empty() ? insert.table.pos : insert.values[0]->pos);
    // A null core in the Scope means VALUES expressions see no fields.
    for (ExprPtr& value : insert.values) bindExpr(*value, Scope{nullptr, 0, "VALUES", false});
    bindDefaultsLeftOut(insert);
}

// Every assignment must resolve to exactly one source, and all of them to the same one. The first
// assignment fixes update.target. The WHERE clause is bound last, after the target and join
// checks.
void Binder::bindUpdate(UpdateStatement& update) {
    SelectCore& scope = update.scope;
    std::vector<TableRef*> joins;
    addSources(scope, *update.source, joins);
    for (TableRef* join : joins) bindExpr(*join->on, Scope{&scope, 0, "a JOIN's ON clause", false});
    for (Assignment& a : update.assignments) {
        std::vector<std::pair<int, int>> matches;
        const std::string& field = a.target.back();
        for (size_t s = 0; s < scope.sources.size(); ++s) {
            // A two-part target T.F looks only in the source whose jetName is T, while a one-part
            // target looks in every source.
            if (a.target.size() == 2 && !equalsIgnoreCase(scope.sources[s].jetName, a.target[0]))
                continue;
            int c = findColumn(scope.sources[s].columns, field);
            if (c >= 0) matches.emplace_back(static_cast<int>(s), c);
        }
        if (a.target.size() > 2 || matches.empty())
            raise(err::kUnknownFieldName, "The UPDATE sets '" + field + "', which is not a field.",
                  a.pos);
        if (matches.size() > 1)
            raise(err::kAmbiguousField,
                  "The field '" + field + "' could refer to more than one table; qualify it.",
                  a.pos);
        if (update.target >= 0 && update.target != matches[0].first)
            raise(err::kUpdateSyntax, "An UPDATE that changes two tables at once is not supported.",
                  a.pos);
        update.target = matches[0].first;
        a.column = matches[0].second;
        // a.field starts as the source's column. bindUpdateTarget replaces it when the source is a
        // query.
        a.field = scope.sources[update.target].columns[a.column];
        bindExpr(*a.value, Scope{&scope, 0, "an UPDATE", false});
        // A value computed by a subquery is refused, even after it has bound.
        if (containsSubquery(*a.value))
            raise(err::kNotUpdatable,
                  "Operation must use an updatable query: the value set for '" + field +
                      "' comes from a subquery.",
                  a.value->pos);
    }
    bindUpdateTarget(update);
    if (auto why = whyJoinsNotUpdatable(scope, joins, catalogue_))
        raise(err::kNotUpdatable, "Operation must use an updatable query: " + *why + ".",
              update.assignments[0].pos);
    if (update.where) bindExpr(*update.where, Scope{&scope, 0, "the WHERE clause", false});
}

// Every query among the sources must stand for the records of one table, as Jet requires
// of an updatable query; the target may be such a query, whose table is then written.
void Binder::bindUpdateTarget(UpdateStatement& update) const {
    SelectCore& scope = update.scope;
    int pos = update.assignments[0].pos;
    // Every query among the sources must be updatable, not only the one being written.
    for (BoundSource& source : scope.sources)
        if (source.query && !isUpdatableQuery(*source.query))
            raise(err::kNotUpdatable,
                  "Operation must use an updatable query: '" + source.storedName +
                      "' groups, sums, removes duplicates or combines SELECTs.",
                  pos);
    // By default the target source's own table is written. A query target is redirected to its
    // single underlying table.
    BoundSource& target = scope.sources[update.target];
    update.table = target.storedName;
    update.sqlTable = target.sqlTable;
    if (!target.query) return;
    if (!oneTableCore(*target.query))
        raise(err::kNotUpdatable,
              "Operation must use an updatable query: only a query over one table can be "
              "updated through; update '" +
                  target.storedName + "' through its tables.",
              pos);
    auto& core = std::get<SelectStatement>(target.query->body).parts[0];
    // keepsRowid is set on the query's first core, and the write goes to its first source's table.
    core.keepsRowid = true;
    update.table = core.sources[0].storedName;
    update.sqlTable = core.sources[0].sqlTable;
    // a.column indexes the query's outputs, while item.column indexes the underlying table. Each
    // assigned output must therefore be a plain column, and its field is taken from that table.
    for (Assignment& a : update.assignments) {
        const Expr& item = *core.items[a.column].expr;
        if (item.kind != ExprKind::Column)
            raise(err::kNotUpdatable,
                  "Operation must use an updatable query: '" + target.columns[a.column].name +
                      "' of the query '" + target.storedName + "' is computed, not a field.",
                  a.pos);
        a.field = core.sources[0].columns[item.column];
    }
}

// Picks the source to delete from, redirects a one-table query to its table, and checks the joins.
// The WHERE clause is bound last.
void Binder::bindDelete(DeleteStatement& del) {
    SelectCore& scope = del.scope;
    std::vector<TableRef*> joins;
    for (std::unique_ptr<TableRef>& ref : del.from) addSources(scope, *ref, joins);
    for (TableRef* join : joins) bindExpr(*join->on, Scope{&scope, 0, "a JOIN's ON clause", false});
    if (del.target) {
        // placeSource rejects duplicate jetNames, so at most one source can match the named
        // target.
        for (size_t s = 0; s < scope.sources.size(); ++s)
            if (equalsIgnoreCase(scope.sources[s].jetName, del.target->name))
                del.targetSource = static_cast<int>(s);
        if (del.targetSource < 0)
            raise(err::kCouldNotDelete,
                  "Could not delete from '" + del.target->name + "': it is not in the FROM clause.",
                  del.target->pos);
    } else if (scope.sources.size() == 1) {
        del.targetSource = 0;
    } else {
        raise(err::kDeleteNeedsTable,
              "Name the table to delete from, as in DELETE Table.* FROM ...", del.pos);
    }
    // A query deleted through must stand for the records of one table; they go from that table.
    BoundSource& target = scope.sources[del.targetSource];
    del.table = target.storedName;
    del.sqlTable = target.sqlTable;
    if (target.query) {
        if (!oneTableCore(*target.query))
            raise(err::kCouldNotDelete,
                  "Could not delete from the query '" + target.storedName +
                      "': only a query over one table can be deleted through; delete from its "
                      "tables instead.",
                  del.pos);
        auto& core = std::get<SelectStatement>(target.query->body).parts[0];
        // As in UPDATE, keepsRowid is set on the query's first core, and the delete goes to its
        // first source's table.
        core.keepsRowid = true;
        del.table = core.sources[0].storedName;
        del.sqlTable = core.sources[0].sqlTable;
    }
    // The join check runs only without DISTINCTROW and when FROM has a single entry. The target
    // index is passed along to the check.
    if (!del.distinctRow && del.from.size() == 1)
        if (auto why = whyJoinsNotUpdatable(scope, joins, catalogue_, del.targetSource))
            raise(
                err::kCouldNotDelete,
                "Could not delete from the specified tables: " + *why +
                    "; or write DELETE DISTINCTROW, which deletes whole records through any join.",
                del.pos);
    if (del.where) bindExpr(*del.where, Scope{&scope, 0, "the WHERE clause", false});
}

// Builds the list of defined columns, rejecting repeated field names and binding each column's
// default. It then turns column-level constraints into table constraints and allows at most one
// primary key across both kinds. Finally it binds every constraint against the full column list.
void Binder::bindCreateTable(CreateTableStatement& create) {
    checkObjectName(create.table);
    requireNewName(create.table);
    std::vector<ColumnDef> defined;
    std::vector<TableConstraint> lifted;  // column constraints come first, as written
    for (ColumnSpec& column : create.columns) {
        checkObjectName(column.name);
        if (findColumn(defined, column.name.name) >= 0)
            raise(err::kFieldDefinedTwice,
                  "The field '" + column.name.name + "' is defined more than once.",
                  column.name.pos);
        defined.push_back(column.def);
        if (!column.def.defaultValue.empty())
            column.defaultValue = boundDefaultValue(column.def, column.name.pos);
        liftColumnConstraints(column, lifted);
    }
    // The lifted constraints are put in front, so column constraints come first in column order,
    // followed by the written table constraints.
    create.constraints.insert(create.constraints.begin(), std::make_move_iterator(lifted.begin()),
                              std::make_move_iterator(lifted.end()));
    const std::vector<NameRef>* primaryKey = nullptr;
    for (const TableConstraint& constraint : create.constraints)
        if (constraint.kind == TableConstraint::Kind::PrimaryKey) {
            if (primaryKey)
                raise(err::kPrimaryKeyExists, "The table already has a primary key.",
                      constraint.columns[0].pos);
            // The primary key's columns are kept so that a self-referencing foreign key without
            // named columns can use them.
            primaryKey = &constraint.columns;
        }
    for (TableConstraint& constraint : create.constraints)
        bindConstraint(constraint, defined, create.table.name, primaryKey);
}

// Each column constraint becomes a one-column table constraint that carries the column's
// constraint name, if it has one. A REFERENCES constraint also takes its optional referenced
// column and its cascades.
void Binder::liftColumnConstraints(ColumnSpec& column, std::vector<TableConstraint>& constraints) {
    auto lift = [&](TableConstraint::Kind kind) {
        TableConstraint t;
        t.kind = kind;
        if (column.constraintName) t.name = *column.constraintName;
        t.columns.push_back(column.name);
        if (kind == TableConstraint::Kind::ForeignKey) {
            t.references = column.references;
            if (column.referencesColumn) t.referencedColumns.push_back(*column.referencesColumn);
            t.cascades = column.cascades;
        }
        constraints.push_back(std::move(t));
    };
    if (column.primaryKey) lift(TableConstraint::Kind::PrimaryKey);
    // PRIMARY KEY already implies uniqueness, so UNIQUE on the same column adds nothing more.
    if (column.unique && !column.primaryKey) lift(TableConstraint::Kind::Unique);
    if (column.references) lift(TableConstraint::Kind::ForeignKey);
    // The flags are cleared so that each constraint is kept only in the table's list.
    column.primaryKey = column.unique = false;
    column.references.reset();
}

void Binder::bindConstraint(TableConstraint& constraint, const std::vector<ColumnDef>& columns,
                            const std::string& table,
                            const std::vector<NameRef>* creatingKey) const {
    auto requireColumn = [](const std::vector<ColumnDef>& in, const NameRef& name,
                            const std::string& owner) {
        if (findColumn(in, name.name) < 0)
            raise(err::kNoSuchField,
                  "There is no field named '" + name.name + "' in the table '" + owner + "'.",
                  name.pos);
    };
    // Every constraint column must be one of the table's columns. An unnamed constraint gets a
    // default name.
    for (const NameRef& name : constraint.columns) requireColumn(columns, name, table);
    if (constraint.name.name.empty()) constraint.name = defaultConstraintName(constraint);
    if (constraint.kind != TableConstraint::Kind::ForeignKey) return;
    // A reference to the table being created resolves against its own new columns. Any other table
    // must exist, and must be local.
    bool toItself = equalsIgnoreCase(constraint.references->name, table);
    TableShape parent;
    if (toItself) {
        parent.name = table;
        parent.columns = columns;
    } else {
        parent = requireLocalTable(*constraint.references, err::kInputTableNotFound);
    }
    // The reference takes the parent table's stored spelling.
    constraint.references->name = parent.name;
    if (constraint.referencedColumns.empty())
        constraint.referencedColumns =
            referencedKey(*constraint.references, toItself ? creatingKey : nullptr);
    // Both sides of the relationship must have the same number of fields, and the referenced
    // fields must exist in the parent.
    if (constraint.referencedColumns.size() != constraint.columns.size())
        raise(err::kConstraintSyntax,
              "The relationship must be on the same number of fields on both sides.",
              constraint.references->pos);
    for (const NameRef& name : constraint.referencedColumns)
        requireColumn(parent.columns, name, parent.name);
}

void Binder::bindCreateIndex(CreateIndexStatement& create) {
    // The index must be on a local table. The table's shape is kept for later steps, and every
    // indexed field must be one of its columns.
    create.shape = requireLocalTable(create.table, err::kNoSuchTable);
    for (const auto& [name, descending] : create.columns)
        if (findColumn(create.shape->columns, name.name) < 0)
            raise(err::kNoSuchField,
                  "There is no field named '" + name.name + "' in the table '" +
                      create.shape->name + "'.",
                  name.pos);
}

void Binder::bindDrop(DropStatement& drop) {
    // An index drop checks the table it belongs to, while a table drop checks the named table
    // itself. Either way the table must be local, and its stored spelling is recorded.
    NameRef table = drop.isIndex ? drop.table : drop.name;
    drop.storedName = requireLocalTable(table, err::kNoSuchTable).name;
    if (drop.isIndex) drop.stored = catalogue_.findStoredTable(drop.storedName);
}

}  // namespace tavrix::engine::sql

// Emitting DDL: CREATE TABLE (COUNTER columns included), CREATE INDEX, ALTER TABLE, DROP.
#include "engine/bind/Binder.h"
#include "engine/contract/RowidKey.h"
#include "engine/emit/DdlStatements.h"
#include "engine/emit/Emitter.h"
#include "engine/parse/TypeNames.h"
#include "engine/value/TextCompare.h"

namespace tavrix::engine::sql {

namespace {

bool isAutoIncrement(const ColumnDef& c) { return (c.attributes & kFieldAutoIncrement) != 0; }

// The column a table's rows are numbered by: a COUNTER that is the primary key, or the
// first COUNTER of a table without one. -1 when there is none. The bound statement has
// every constraint, those written on a column too, in its list.
int rowidCounter(const CreateTableStatement& create, const TableConstraint* primaryKey) {
    // With a primary key, only a one-column key on a COUNTER column numbers the rows. A key of
    // several columns, or one on another column, gives -1, and then no COUNTER becomes the rowid.
    // For example, PRIMARY KEY (a, b) returns -1 at once.
    if (primaryKey) {
        if (primaryKey->columns.size() != 1) return -1;
        for (size_t i = 0; i < create.columns.size(); ++i)
            if (equalsIgnoreCase(create.columns[i].name.name, primaryKey->columns[0].name))
                return isAutoIncrement(create.columns[i].def) ? static_cast<int>(i) : -1;
        return -1;
    }
    // With no primary key, the first COUNTER in column order numbers the rows; emitCreateTable
    // gives any later COUNTER its own counter statements.
    for (size_t i = 0; i < create.columns.size(); ++i)
        if (isAutoIncrement(create.columns[i].def)) return static_cast<int>(i);
    return -1;
}

// No two alike (as SQLite's NOCASE compares the object names made from them) and none with
// a '!', so that no object one of them names can be another's.
bool namesApart(const std::vector<const TableConstraint*>& constraints) {
    // Each name is compared only with the names before it, which finds every clashing pair once.
    // An empty list gives true.
    for (size_t i = 0; i < constraints.size(); ++i) {
        const std::string& name = constraints[i]->name.name;
        if (name.find('!') != std::string::npos) return false;
        for (size_t j = 0; j < i; ++j)
            if (equalsIgnoreCase(constraints[j]->name.name, name)) return false;
    }
    return true;
}

const TableConstraint* primaryKeyOf(const CreateTableStatement& create) {
    for (const TableConstraint& t : create.constraints)
        if (t.kind == TableConstraint::Kind::PrimaryKey) return &t;
    return nullptr;
}

// DROP CONSTRAINT and DROP INDEX: a key kept as the table's rowid, or an index.
void addDropStatements(const std::string& table, const NameRef& name,
                       const std::optional<StoredTable>& stored, std::vector<std::string>& out) {
    // Only a stored table whose CREATE SQL holds a rowid key can match here. The name, compared
    // without regard to case, picks between dropping that key and dropping an index, so any other
    // name goes to addDropIndexStatements.
    std::optional<RowidKey> key = stored ? findRowidKey(stored->createSql) : std::nullopt;
    if (key && equalsIgnoreCase(key->name, name.name))
        addDropRowidKeyStatements(table, *stored, *key, out);
    else
        addDropIndexStatements(table, name, out);
}

}  // namespace

std::string Emitter::createTableSql(const TableShape& shape) const {
    // Each column gets only its storage declaration here: no NOT NULL, key or default, as
    // emitCreateTable writes them.
    std::string sql = "CREATE TABLE " + tableReference(shape) + " (";
    for (size_t i = 0; i < shape.columns.size(); ++i)
        sql += (i ? ", " : "") + quoteIdentifier(shape.columns[i].name) + " " +
               storageDeclaration(shape.columns[i].type);
    return sql + ")";
}

void Emitter::addDefaultValueCheck(const ColumnSpec& column, std::vector<std::string>& out) {
    // A column without a default adds nothing. Otherwise the SELECT runs with the DDL, so a
    // default the field cannot hold fails there.
    if (!column.defaultValue) return;
    const Expr& value = *column.defaultValue;
    out.push_back("SELECT " + storeAs(this->value(value), value.type, value.size, column.def,
                                      isWorkedOut(value)));
}

void Emitter::emitCreateTable(const CreateTableStatement& create, CompiledQuery& out) {
    const std::string& table = create.table.name;
    const TableConstraint* primaryKey = primaryKeyOf(create);
    int numbered = rowidCounter(create, primaryKey);
    TableShape shape;
    shape.name = table;
    // The default checks are pushed before the CREATE TABLE, so a bad default stops the DDL before
    // the table exists. shape gathers the column definitions that constraint statements look
    // columns up in.
    for (const ColumnSpec& c : create.columns) {
        addDefaultValueCheck(c, out.statements);
        shape.columns.push_back(c.def);
    }
    std::string sql = "CREATE TABLE " + quoteIdentifier(table) + " (";
    for (size_t i = 0; i < create.columns.size(); ++i) {
        const ColumnSpec& c = create.columns[i];
        sql += (i ? ", " : "") + quoteIdentifier(c.def.name) + " ";
        // The rowid COUNTER is declared INTEGER PRIMARY KEY AUTOINCREMENT in place of its type,
        // and it skips the NOT NULL and Boolean default steps below.
        if (static_cast<int>(i) == numbered) {
            // The key keeps its name here, where dropping it finds it.
            if (primaryKey)
                sql += "INTEGER CONSTRAINT " + quoteIdentifier(primaryKey->name.name) +
                       " PRIMARY KEY AUTOINCREMENT";
            else
                sql += "INTEGER PRIMARY KEY AUTOINCREMENT";
            continue;
        }
        sql += storageDeclaration(c.def.type);
        if (c.def.required) sql += " NOT NULL";
        // A Boolean column always ends up NOT NULL DEFAULT 0; the ternary keeps NOT NULL from
        // being written twice for a required column.
        if (c.def.type == JetType::Boolean)
            sql += (c.def.required ? "" : " NOT NULL") + std::string(" DEFAULT 0");
    }
    out.statements.push_back(sql + ")");
    std::vector<const TableConstraint*> made;
    for (const TableConstraint& t : create.constraints) {
        // A primary key that became the rowid is already declared in its column, so it is left
        // out. Every other constraint gets statements of its own.
        bool isRowid = t.kind == TableConstraint::Kind::PrimaryKey && numbered >= 0;
        if (!isRowid) made.push_back(&t);
    }
    // The second check is set when namesApart fails: two constraint names match without regard to
    // case, or one of them holds a '!'.
    const ConstraintChecks checks{false, !namesApart(made)};
    for (const TableConstraint* t : made)
        addConstraintStatements(table, *t, shape.columns, checks, out.statements);
    // COUNTERs other than the rowid one are numbered by added statements. In a table with two
    // COUNTERs and no primary key, the second one is handled here.
    for (size_t i = 0; i < create.columns.size(); ++i) {
        const ColumnDef& c = create.columns[i].def;
        if (isAutoIncrement(c) && static_cast<int>(i) != numbered)
            addCounterStatements(table, c.name, out.statements);
    }
    out.changedTable = table;
    out.createdTable = std::move(shape);
}

void Emitter::emitCreateIndex(const CreateIndexStatement& create, CompiledQuery& out) {
    addIndexStatements(indexOf(create.shape->name, create, create.shape->columns), out.statements);
    out.changedTable = create.shape->name;
}

void Emitter::emitAlterTable(const AlterTableStatement& alter, CompiledQuery& out) {
    // A copy of the bound shape, edited to follow the action and handed back as alteredTable.
    TableShape shape = *alter.shape;
    using Action = AlterTableStatement::Action;
    switch (alter.action) {
        case Action::AddColumn:
            addDefaultValueCheck(*alter.column, out.statements);
            addColumnStatements(shape.name, alter.column->def, out.statements);
            shape.columns.push_back(alter.column->def);
            // The constraint is written after the new column joins shape, so it can name that
            // column.
            if (alter.constraint)
                addConstraintStatements(shape.name, *alter.constraint, shape.columns, {},
                                        out.statements);
            break;
        case Action::DropColumn: {
            int c = findColumn(shape.columns, alter.name.name);
            // The drop statements use the column name as shape spells it; the column leaves the
            // shape afterwards.
            addDropColumnStatements(shape.name, shape.columns[c].name, out.statements);
            shape.columns.erase(shape.columns.begin() + c);
            break;
        }
        case Action::AddConstraint:
            addConstraintStatements(shape.name, *alter.constraint, shape.columns, {},
                                    out.statements);
            break;
        case Action::DropConstraint:
            addDropStatements(shape.name, alter.name, alter.stored, out.statements);
            break;
    }
    out.changedTable = shape.name;
    out.alteredTable = std::move(shape);
}

void Emitter::emitDrop(const DropStatement& drop, CompiledQuery& out) {
    // DROP INDEX takes the same path as DROP CONSTRAINT, so an index name that matches the stored
    // rowid key drops that key.
    if (drop.isIndex) {
        addDropStatements(drop.storedName, drop.name, drop.stored, out.statements);
        out.changedTable = drop.storedName;
        return;
    }
    // The guard statement goes in before DROP TABLE. Only droppedTable is set here, not
    // changedTable.
    addDropTableGuard(drop.storedName, out.statements);
    out.statements.push_back("DROP TABLE " + quoteIdentifier(drop.storedName));
    out.droppedTable = drop.storedName;
}

}  // namespace tavrix::engine::sql

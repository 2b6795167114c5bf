// Emitting DDL: CREATE TABLE (COUNTER columns included), CREATE INDEX, DROP.
#include "../value/TextCompare.h"
#include "Emitter.h"
#include "TypeNames.h"

namespace tavrix::engine::sql {

namespace {

std::string columnList(const std::vector<NameRef>& names) {
    std::string sql;
    for (size_t i = 0; i < names.size(); ++i)
        sql += (i ? ", " : "") + quoteIdentifier(names[i].name);
    return sql;
}

std::string constraintName(const std::optional<NameRef>& name) {
    return name ? " CONSTRAINT " + quoteIdentifier(name->name) : "";
}

bool isAutoIncrement(const ColumnDef& c) { return (c.attributes & kFieldAutoIncrement) != 0; }

// The column a table's rows are numbered by: a COUNTER that is the primary key, or the
// first COUNTER of a table without one. -1 when there is none.
int rowidCounter(const CreateTableStatement& create) {
    int primary = -1;
    bool hasPrimaryKey = false;
    for (size_t i = 0; i < create.columns.size(); ++i) {
        if (create.columns[i].primaryKey) {
            hasPrimaryKey = true;
            primary = static_cast<int>(i);
        }
    }
    for (const TableConstraint& t : create.constraints) {
        if (t.kind != TableConstraint::Kind::PrimaryKey) continue;
        hasPrimaryKey = true;
        primary = -1;
        if (t.columns.size() == 1)
            for (size_t i = 0; i < create.columns.size(); ++i)
                if (equalsIgnoreCase(create.columns[i].name.name, t.columns[0].name))
                    primary = static_cast<int>(i);
    }
    if (hasPrimaryKey)
        return primary >= 0 && isAutoIncrement(create.columns[primary].def) ? primary : -1;
    for (size_t i = 0; i < create.columns.size(); ++i)
        if (isAutoIncrement(create.columns[i].def)) return static_cast<int>(i);
    return -1;
}

}  // namespace

std::string Emitter::createTableSql(const TableShape& shape) const {
    std::string sql = "CREATE TABLE " + quoteIdentifier(shape.name) + " (";
    for (size_t i = 0; i < shape.columns.size(); ++i)
        sql += (i ? ", " : "") + quoteIdentifier(shape.columns[i].name) + " " +
               storageDeclaration(shape.columns[i].type);
    return sql + ")";
}

void Emitter::emitCreateTable(const CreateTableStatement& create, CompiledQuery& out) {
    const std::string& table = create.table.name;
    int numbered = rowidCounter(create);
    TableShape shape;
    shape.name = table;
    std::string sql = "CREATE TABLE " + quoteIdentifier(table) + " (";
    for (size_t i = 0; i < create.columns.size(); ++i) {
        const ColumnSpec& c = create.columns[i];
        shape.columns.push_back(c.def);
        sql += (i ? ", " : "") + quoteIdentifier(c.def.name) + " ";
        if (static_cast<int>(i) == numbered) {
            sql += "INTEGER" + constraintName(c.constraintName) + " PRIMARY KEY AUTOINCREMENT";
            continue;
        }
        sql += storageDeclaration(c.def.type);
        if (c.def.required) sql += " NOT NULL";
        if (c.def.type == JetType::Boolean)
            sql += (c.def.required ? "" : " NOT NULL") + std::string(" DEFAULT 0");
        if (c.primaryKey) sql += constraintName(c.constraintName) + " PRIMARY KEY";
        if (c.unique)
            sql += constraintName(c.primaryKey ? std::nullopt : c.constraintName) + " UNIQUE";
        if (c.references) {
            sql += " REFERENCES " + quoteIdentifier(c.references->name);
            if (c.referencesColumn) sql += " (" + quoteIdentifier(c.referencesColumn->name) + ")";
        }
    }
    for (const TableConstraint& t : create.constraints) {
        bool inline_ = t.kind == TableConstraint::Kind::PrimaryKey && numbered >= 0;
        if (inline_) continue;  // already the INTEGER PRIMARY KEY above
        sql += ',';
        sql += constraintName(t.name.name.empty() ? std::nullopt : std::optional(t.name));
        switch (t.kind) {
            case TableConstraint::Kind::PrimaryKey:
                sql += " PRIMARY KEY";
                break;
            case TableConstraint::Kind::Unique:
                sql += " UNIQUE";
                break;
            case TableConstraint::Kind::ForeignKey:
                sql += " FOREIGN KEY";
                break;
        }
        sql += " (" + columnList(t.columns) + ")";
        if (t.references) {
            sql += " REFERENCES " + quoteIdentifier(t.references->name);
            if (!t.referencedColumns.empty()) sql += " (" + columnList(t.referencedColumns) + ")";
        }
    }
    out.statements.push_back(sql + ")");
    // Other COUNTER columns are numbered by a trigger, max + 1, kept fast by a unique index.
    for (size_t i = 0; i < create.columns.size(); ++i) {
        const ColumnDef& c = create.columns[i].def;
        if (!isAutoIncrement(c) || static_cast<int>(i) == numbered) continue;
        std::string t = quoteIdentifier(table);
        std::string col = quoteIdentifier(c.name);
        out.statements.push_back("CREATE UNIQUE INDEX " +
                                 quoteIdentifier(sqliteIndexName(table, c.name + "!counter")) +
                                 " ON " + t + " (" + col + ")");
        out.statements.push_back(
            "CREATE TRIGGER " + quoteIdentifier(sqliteIndexName(table, c.name + "!counting")) +
            " AFTER INSERT ON " + t + " FOR EACH ROW WHEN NEW." + col + " IS NULL BEGIN UPDATE " +
            t + " SET " + col + " = (SELECT coalesce(max(" + col + "), 0) + 1 FROM " + t +
            ") WHERE rowid = NEW.rowid; END");
    }
    out.changedTable = table;
    out.createdTable = std::move(shape);
}

void Emitter::emitCreateIndex(const CreateIndexStatement& create, CompiledQuery& out) {
    const std::string& table = create.shape->name;
    std::string sql = create.unique || create.primary ? "CREATE UNIQUE INDEX " : "CREATE INDEX ";
    sql += quoteIdentifier(sqliteIndexName(table, create.index.name)) + " ON " +
           quoteIdentifier(table) + " (";
    for (size_t i = 0; i < create.columns.size(); ++i)
        sql += (i ? ", " : "") + quoteIdentifier(create.columns[i].first.name) +
               (create.columns[i].second ? " DESC" : "");
    out.statements.push_back(sql + ")");
    out.changedTable = table;
}

void Emitter::emitDrop(const DropStatement& drop, CompiledQuery& out) {
    if (drop.isIndex) {
        out.statements.push_back("DROP INDEX " +
                                 quoteIdentifier(sqliteIndexName(drop.storedName, drop.name.name)));
        out.changedTable = drop.storedName;
        return;
    }
    out.statements.push_back("DROP TABLE " + quoteIdentifier(drop.storedName));
    out.droppedTable = drop.storedName;
}

}  // namespace tavrix::engine::sql

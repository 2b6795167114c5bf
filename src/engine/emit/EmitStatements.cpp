// Emitting the statements: record-returning queries, SELECT ... INTO, INSERT, UPDATE, DELETE.
#include "engine/bind/Binder.h"
#include "engine/emit/Emitter.h"
#include "engine/emit/ServerStatement.h"
#include "engine/parse/NumberLiteral.h"
#include "engine/parse/SqlError.h"
#include "engine/parse/TypeNames.h"
#include "engine/value/TextCompare.h"

namespace tavrix::engine::sql {

// Dispatches on the kind of statement held in statement.body; each emitter appends its SQL to
// out.statements. Only SELECT is handed the whole statement, and it takes the select body out
// again itself.
void Emitter::emit(const Statement& statement, CompiledQuery& out) {
    std::visit(
        [&](const auto& body) {
            using T = std::decay_t<decltype(body)>;
            if constexpr (std::is_same_v<T, SelectStatement>) emitSelect(statement, out);
            if constexpr (std::is_same_v<T, InsertStatement>) emitInsert(body, out);
            if constexpr (std::is_same_v<T, UpdateStatement>) emitUpdate(body, out);
            if constexpr (std::is_same_v<T, DeleteStatement>) emitDelete(body, out);
            if constexpr (std::is_same_v<T, CreateTableStatement>) emitCreateTable(body, out);
            if constexpr (std::is_same_v<T, CreateIndexStatement>) emitCreateIndex(body, out);
            if constexpr (std::is_same_v<T, DropStatement>) emitDrop(body, out);
            if constexpr (std::is_same_v<T, AlterTableStatement>) emitAlterTable(body, out);
        },
        statement.body);
    // Runs after the visit, so the WITH clause reaches every statement the emitters pushed into
    // out, whichever kind was emitted.
    withSummaries(out);
}

// The statements that read records get the WITH clause that computes the subquery summaries
// (one that does not use them loses nothing); the CREATE TABLE of a SELECT ... INTO could not
// take it.
void Emitter::withSummaries(CompiledQuery& out) const {
    // With no summaries, every statement and the crosstab's pivot query are left exactly as
    // emitted.
    if (summaries_.empty()) return;
    std::string with = "WITH ";
    for (size_t i = 0; i < summaries_.size(); ++i) with += (i ? ", " : "") + summaries_[i];
    with += " ";
    // Only SQL that begins with one of the four upper-case keywords the emitters write is
    // prefixed. For example, "SELECT a FROM t" becomes "WITH x, y SELECT a FROM t", while a CREATE
    // TABLE is skipped.
    auto prefix = [&](std::string& sql) {
        for (std::string_view reads : {"SELECT ", "INSERT ", "UPDATE ", "DELETE "})
            if (sql.starts_with(reads)) {
                sql.insert(0, with);
                return;
            }
    };
    for (std::string& sql : out.statements) prefix(sql);
    // The crosstab's pivot-value query is a separate read, so it gets the same clause.
    if (out.crosstab) prefix(out.crosstab->pivotValuesSql);
}

void Emitter::emitSelect(const Statement& statement, CompiledQuery& out) {
    const SelectStatement& s = std::get<SelectStatement>(statement.body);
    // A TRANSFORM select is handled wholly by the crosstab emitter and never reaches the code
    // below.
    if (s.transform) {
        emitCrosstab(s, out);
        return;
    }
    // INTO, the output names and the types all come from the first part; for a union, that part
    // decides the columns.
    const SelectCore& first = s.parts[0];
    // A plain select gives one statement. A column whose type is Empty is reported as Text, the
    // same choice the INTO branch makes for the new field.
    if (!first.into) {
        out.statements.push_back(selectHere(s));
        for (const SelectItem& item : first.items)
            out.columns.push_back(OutputColumn{
                item.outputName, item.type == JetType::Empty ? JetType::Text : item.type});
        return;
    }
    // SELECT ... INTO: a new table with the output's types and sizes, then its rows.
    TableShape shape;
    // The duplicate check below runs against whatever columns the external shape already holds, as
    // well as the ones added here.
    if (first.intoExternal) shape = *first.intoExternal;  // its name, in another file
    shape.name = first.into->name;
    for (const SelectItem& item : first.items) {
        // A repeated output name raises before any SQL is written, so out holds no partial CREATE
        // TABLE.
        if (findColumn(shape.columns, item.outputName) >= 0)
            raise(err::kFieldDefinedTwice,
                  "The new table would have two fields named '" + item.outputName +
                      "'; give the columns different aliases.",
                  item.pos);
        JetType type = item.type == JetType::Empty ? JetType::Text : item.type;
        // Only a Text field with no known size gets 255; a Text of size 50 keeps 50, and other
        // types keep item.size unchanged.
        int32_t size = type == JetType::Text && item.size <= 0 ? 255 : item.size;
        shape.columns.push_back(makeColumnDef(item.outputName, type, size));
    }
    // CREATE TABLE must come before the INSERT that fills it. withSummaries later prefixes only
    // the INSERT.
    out.statements.push_back(createTableSql(shape));
    std::string columns;
    for (size_t i = 0; i < shape.columns.size(); ++i)
        columns += (i ? ", " : "") + quoteIdentifier(shape.columns[i].name);
    // The column list follows the order of the items, so the select's columns fill the fields by
    // position.
    out.statements.push_back("INSERT INTO " + tableReference(shape) + " (" + columns + ") " +
                             selectHere(s));
    // The name is copied before the shape is moved into createdTable; swapping these two lines
    // would read a moved-from string.
    out.changedTable = shape.name;
    out.createdTable = std::move(shape);
}

// serverSelectSql gets the first chance, writing parameters through parameter(). Only when it
// returns nothing does the local select emitter build the SQL.
std::string Emitter::selectHere(const SelectStatement& s) {
    auto placeholder = [this](const Expr& e) { return parameter(e); };
    if (std::optional<std::string> sent = serverSelectSql(s, placeholder)) return *sent;
    return select(s);
}

// The field list is targetColumns followed by the defaulted fields, and the values are built in
// the same order, so they match by position.
void Emitter::emitInsert(const InsertStatement& insert, CompiledQuery& out) {
    const TableShape& shape = *insert.shape;
    std::string sql = "INSERT INTO " + tableReference(shape) + " (";
    for (size_t i = 0; i < insert.targetColumns.size(); ++i)
        sql += (i ? ", " : "") + quoteIdentifier(shape.columns[insert.targetColumns[i]].name);
    // The fields left out that have a default value get it, worked out for each record.
    std::string defaults;
    // Each default adds ", field" to the list and ", value" to defaults. Those values are
    // therefore appended after the explicit ones.
    for (const auto& [column, value] : insert.defaults) {
        sql += ", " + quoteIdentifier(shape.columns[column].name);
        defaults += ", " + storeAs(this->value(*value), value->type, value->size,
                                   shape.columns[column], isWorkedOut(*value));
    }
    sql += ") ";
    // The select runs as a subquery named "new", and each of its output columns is read by
    // sqlName.
    if (insert.select) {
        // Each output column is converted to the field it goes to.
        const std::vector<SelectCore>& parts = insert.select->parts;
        const std::vector<SelectItem>& items = parts[0].items;
        std::string values;
        for (size_t i = 0; i < items.size(); ++i) {
            std::string ref = quoteIdentifier("new") + "." + quoteIdentifier(items[i].sqlName);
            // In a union a row can come from any part, so the value counts as worked out whatever
            // the first part's expression is.
            bool worked = parts.size() > 1 || isWorkedOut(*items[i].expr);
            values += (i ? ", " : "") + storeAs(ref, items[i].type, items[i].size,
                                                shape.columns[insert.targetColumns[i]], worked);
        }
        sql += "SELECT " + values + defaults + " FROM (" + select(*insert.select) + ") AS " +
               quoteIdentifier("new");
    } else {
        std::string values;
        // values[i] goes to targetColumns[i], by index.
        for (size_t i = 0; i < insert.values.size(); ++i) {
            const Expr& e = *insert.values[i];
            values +=
                (i ? ", " : "") + storeAs(insertedValue(e), e.type, e.size,
                                          shape.columns[insert.targetColumns[i]], isWorkedOut(e));
        }
        sql += "VALUES (" + values + defaults + ")";
    }
    out.statements.push_back(std::move(sql));
    out.changedTable = shape.name;
}

// When liftedPositions_ is set, text, dates and numbers that bind as written become numbered
// placeholders after the parameterCount_ existing parameters, and their source positions are
// recorded. With 2 parameters, the first lifted value is ?3 and the second is ?4.
std::string Emitter::insertedValue(const Expr& e) {
    bool lifts =
        liftedPositions_ && (e.kind == ExprKind::Text || e.kind == ExprKind::Date ||
                             (e.kind == ExprKind::Number &&
                              bindsAsWritten(NumberLiteral{e.isInteger, e.integer, e.number})));
    if (!lifts) return value(e);
    liftedPositions_->push_back(e.pos);
    return "?" + std::to_string(parameterCount_ + liftedPositions_->size());
}

void Emitter::emitUpdate(const UpdateStatement& update, CompiledQuery& out) {
    const SelectCore& scope = update.scope;
    // Makes the update's scope the current core for value, condition, alias and tableRef until the
    // function returns.
    CoreSwitch switcher(core_, &scope);
    const BoundSource& target = scope.sources[update.target];
    const std::string& table = update.sqlTable;
    std::string sql = "UPDATE " + table;
    // A single table that is not a query is updated in place under the alias s0.
    if (!update.source->isJoin && !target.query) {
        sql += " AS " + quoteIdentifier("s0") + " SET ";
        for (size_t i = 0; i < update.assignments.size(); ++i) {
            const Assignment& a = update.assignments[i];
            sql += (i ? ", " : "") + quoteIdentifier(a.field.name) + " = " +
                   storeAs(value(*a.value), a.value->type, a.value->size, a.field,
                           isWorkedOut(*a.value));
        }
        if (update.where) sql += " WHERE " + condition(*update.where);
    } else {
        // A join, or a query over one table: the new values are computed by a query over
        // the sources, one row per record of the table, and matched back by rowid.
        std::string rowid = alias(update.target) + "." +
                            (target.query ? quoteIdentifier(kRowidColumn) : std::string("rowid"));
        // Each assignment's value is computed as column valueN of the changes query. SET then
        // reads changes.valueN and converts it to the field with storeAs.
        std::string rows = "SELECT " + rowid + " AS " + quoteIdentifier("target");
        std::string set;
        for (size_t i = 0; i < update.assignments.size(); ++i) {
            const Assignment& a = update.assignments[i];
            std::string name = "value" + std::to_string(i);
            rows += ", " + value(*a.value) + " AS " + quoteIdentifier(name);
            set += (i ? ", " : "") + quoteIdentifier(a.field.name) + " = " +
                   storeAs(quoteIdentifier("changes") + "." + quoteIdentifier(name), a.value->type,
                           a.value->size, a.field, isWorkedOut(*a.value));
        }
        rows += " FROM " + tableRef(*update.source);
        if (update.where) rows += " WHERE " + condition(*update.where);
        // The changes rows are matched back to the table by its rowid, which the subquery returns
        // as target.
        sql += " SET " + set + " FROM (" + rows + ") AS " + quoteIdentifier("changes") + " WHERE " +
               table + ".rowid = " + quoteIdentifier("changes") + "." + quoteIdentifier("target");
    }
    out.statements.push_back(std::move(sql));
    // changedTable reports update.table, while the SQL itself uses sqlTable.
    out.changedTable = update.table;
}

void Emitter::emitDelete(const DeleteStatement& del, CompiledQuery& out) {
    const SelectCore& scope = del.scope;
    CoreSwitch switcher(core_, &scope);
    const BoundSource& target = scope.sources[del.targetSource];
    const std::string& table = del.sqlTable;
    std::string sql;
    // A direct DELETE is written only for one FROM entry that is neither a join nor a query.
    if (del.from.size() == 1 && !del.from[0]->isJoin && !target.query) {
        sql = "DELETE FROM " + table + " AS " + quoteIdentifier("s0");
        if (del.where) sql += " WHERE " + condition(*del.where);
    } else {
        // A join, or a query over one table: the records to delete are found by a query
        // over the sources and matched back by rowid.
        std::string rowid = target.query ? quoteIdentifier(kRowidColumn) : std::string("rowid");
        // The subquery returns the target source's rowids. A query source exposes its rowid as the
        // kRowidColumn column.
        sql = "DELETE FROM " + table + " WHERE rowid IN (SELECT " + alias(del.targetSource) + "." +
              rowid + " FROM ";
        // Several FROM entries are separated by commas, as in a select's FROM.
        for (size_t i = 0; i < del.from.size(); ++i)
            sql += (i ? ", " : "") + tableRef(*del.from[i]);
        if (del.where) sql += " WHERE " + condition(*del.where);
        sql += ")";
    }
    out.statements.push_back(std::move(sql));
    // changedTable is del.table, not the sqlTable used in the SQL.
    out.changedTable = del.table;
}

}  // namespace tavrix::engine::sql

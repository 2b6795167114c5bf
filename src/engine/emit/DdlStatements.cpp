/*
 * Builds the SQLite statements for Jet DDL on indexes, keys, relationships and fields. Jet rules
 * that SQLite does not keep itself are written two ways: as guards, which are SELECTs calling
 * jet_raise when a condition on sqlite_master or the data holds, and as triggers that RAISE(ABORT)
 * with a Jet error number. Each index and trigger is named by sqliteIndexName from the table and
 * the constraint name plus a suffix. Later statements find keys and relationships again by those
 * names alone, so the suffixes tie creating and dropping together. Callers collect the statements
 * in one list and run them in its order.
 */
#include "engine/emit/DdlStatements.h"

#include <algorithm>

#include "engine/base/ErrorNumbers.h"
#include "engine/contract/Quote.h"
#include "engine/emit/Emitter.h"
#include "engine/functions/SqliteValue.h"
#include "engine/parse/SqlError.h"
#include "engine/parse/TypeNames.h"
#include "engine/value/TextCompare.h"

namespace tavrix::engine::sql {

namespace {

// Trigger suffixes; every one is dropped with its index or constraint.
constexpr const char* kNullsInsert = "!nulls-insert";
constexpr const char* kNullsUpdate = "!nulls-update";
constexpr const char* kPrimaryInsert = "!primary-insert";
constexpr const char* kPrimaryUpdate = "!primary-update";
constexpr const char* kChildInsert = "!fk-insert";
constexpr const char* kChildUpdate = "!fk-update";
constexpr const char* kParentDelete = "!fk-delete";
constexpr const char* kParentUpdate = "!fk-parent-update";
// How a COUNTER key is declared in its CREATE TABLE (a COUNTER numbering the rowid of a table
// without a key has no constraint name), as a LIKE pattern from the constraint on.
constexpr const char* kRowidKeyDeclaration = "\" INTEGER CONSTRAINT \"% PRIMARY KEY AUTOINCREMENT%";

// The suffix tells apart the several triggers of one constraint, which all share the constraint's
// base name.
std::string objectName(const std::string& table, const std::string& name, const char* suffix = "") {
    return sqliteIndexName(table, name) + suffix;
}

// A statement that raises a Jet error when `condition` holds.
std::string guard(int number, const std::string& description, const std::string& condition) {
    // jet_raise is only called for a row the WHERE lets through, so a false condition runs without
    // effect.
    return "SELECT jet_raise(" + std::to_string(number) + ", " + quoteTextLiteral(description) +
           ") WHERE " + condition;
}

// Inside a trigger the error goes through SQLite's RAISE. Its message is kJetErrorPrefix, then the
// number, a colon and the description.
std::string raiseInTrigger(int number, const std::string& description) {
    return "SELECT RAISE(ABORT, " +
           quoteTextLiteral(std::string(kJetErrorPrefix) + std::to_string(number) + ":" +
                            description) +
           ");";
}

// BEFORE by default, so a raising body stops the change before the row is written. Cascades pass
// AFTER.
std::string trigger(const std::string& name, const std::string& event, const std::string& table,
                    const std::string& when, const std::string& body,
                    const char* timing = "BEFORE") {
    return "CREATE TRIGGER " + quoteIdentifier(name) + " " + timing + " " + event + " ON " +
           quoteIdentifier(table) + " FOR EACH ROW WHEN " + when + " BEGIN " + body + " END";
}

// "row.a IS NULL OR row.b IS NULL" (joiner " OR ") and the like.
std::string eachColumn(const std::vector<std::string>& columns, const std::string& row,
                       const std::string& test, const char* joiner) {
    // For columns {a, b}, row "NEW", test " IS NULL" and joiner " OR ", this gives NEW."a" IS NULL
    // OR NEW."b" IS NULL. An empty list gives an empty string.
    std::string sql;
    for (size_t i = 0; i < columns.size(); ++i)
        sql +=
            (i ? joiner : "") + (row.empty() ? "" : row + ".") + quoteIdentifier(columns[i]) + test;
    return sql;
}

// "left.a = right.x AND ..." (joiner " AND ") over two lists of fields in pairs; a row left
// empty names the table the statement is on.
std::string pairedColumns(const std::string& left, const std::vector<std::string>& leftColumns,
                          const std::string& right, const std::vector<std::string>& rightColumns,
                          const char* joiner) {
    std::string sql;
    // Reads rightColumns at each index of leftColumns, so callers pass lists of the same length.
    // right is always prefixed; left only when it is not empty.
    for (size_t i = 0; i < leftColumns.size(); ++i)
        sql += (i ? joiner : "") + (left.empty() ? "" : left + ".") +
               quoteIdentifier(leftColumns[i]) + " = " + right + "." +
               quoteIdentifier(rightColumns[i]);
    return sql;
}

std::string keysEqual(const std::string& left, const std::vector<std::string>& leftColumns,
                      const std::string& right, const std::vector<std::string>& rightColumns) {
    return pairedColumns(left, leftColumns, right, rightColumns, " AND ");
}

std::string columnList(const std::vector<std::string>& columns) {
    return eachColumn(columns, "", "", ", ");
}

std::string objectExists(const std::string& condition) {
    return "EXISTS (SELECT 1 FROM sqlite_master WHERE " + condition + ")";
}

std::string nameIs(const std::string& name) {
    // Jet names are case-insensitive, so sqlite_master names are matched with NOCASE.
    return "name = " + quoteTextLiteral(name) + " COLLATE NOCASE";
}

// The relationship triggers' names start with the child table's name.
std::string triggersOf(const std::string& table) {
    // Compares the start of each trigger name with the table name plus "!", ignoring case; table
    // Orders gives the prefix 'Orders!'.
    std::string prefix = quoteTextLiteral(table + "!");
    return "type = 'trigger' AND substr(name, 1, length(" + prefix + ")) = " + prefix +
           " COLLATE NOCASE";
}

void guardNameUnused(const std::string& table, const std::string& name,
                     std::vector<std::string>& out) {
    // A relationship makes no index of its own, so its child insert trigger is checked as well as
    // the plain index name.
    out.push_back(
        guard(err::kIndexExists,
              "The table '" + table + "' already has an index or constraint named '" + name + "'.",
              objectExists(nameIs(objectName(table, name)) + " OR " +
                           nameIs(objectName(table, name, kChildInsert)))));
}

std::vector<std::string> names(const std::vector<NameRef>& refs) {
    std::vector<std::string> out;
    for (const NameRef& r : refs) out.push_back(r.name);
    return out;
}

}  // namespace

std::string_view indexedPrimaryKeySql() {
    // The index of a primary key is the one beside the triggers that refuse Null in it.
    static const std::string sql =
        "SELECT i.name FROM sqlite_schema AS s, pragma_index_info(substr(s.name, 1, "
        "length(s.name) - length('" +
        std::string(kPrimaryInsert) +
        "'))) AS i WHERE s.type = 'trigger' AND s.tbl_name = ?1 COLLATE NOCASE AND s.name LIKE '%" +
        kPrimaryInsert + "' ORDER BY i.seqno";
    return sql;
}

namespace {

// Records which index fields are auto-increment COUNTERs, matched by name ignoring case, so the
// insert Null trigger can leave them out.
void markCounters(IndexSpec& index, const std::vector<ColumnDef>& tableColumns) {
    for (const auto& [column, descending] : index.columns)
        for (const ColumnDef& c : tableColumns)
            if ((c.attributes & kFieldAutoIncrement) && equalsIgnoreCase(c.name, column))
                index.counters.push_back(column);
}

}  // namespace

// A key constraint always makes a unique index in ascending order. Only the primary kind marks it
// primary.
IndexSpec indexOf(const std::string& table, const TableConstraint& constraint,
                  const std::vector<ColumnDef>& tableColumns) {
    IndexSpec index;
    index.table = table;
    index.name = constraint.name.name;
    for (const NameRef& c : constraint.columns) index.columns.emplace_back(c.name, false);
    markCounters(index, tableColumns);
    index.unique = true;
    index.primary = constraint.kind == TableConstraint::Kind::PrimaryKey;
    return index;
}

// Keeps each column's direction. PRIMARY implies unique, and DISALLOW NULL and IGNORE NULL carry
// over.
IndexSpec indexOf(const std::string& table, const CreateIndexStatement& create,
                  const std::vector<ColumnDef>& tableColumns) {
    IndexSpec index;
    index.table = table;
    index.name = create.index.name;
    for (const auto& [column, descending] : create.columns)
        index.columns.emplace_back(column.name, descending);
    markCounters(index, tableColumns);
    index.unique = create.unique || create.primary;
    index.primary = create.primary;
    index.disallowNull = create.disallowNull;
    index.ignoreNull = create.ignoreNull;
    return index;
}

void addIndexStatements(const IndexSpec& index, std::vector<std::string>& out) {
    const std::string& table = index.table;
    std::vector<std::string> columns;
    std::string keys;
    for (const auto& [column, descending] : index.columns) {
        // Columns (a ascending, b descending) give the key list "a", "b" DESC.
        keys +=
            (columns.empty() ? "" : ", ") + quoteIdentifier(column) + (descending ? " DESC" : "");
        columns.push_back(column);
    }
    if (index.checks.nameUnused) guardNameUnused(table, index.name, out);
    // A table already has a primary key when its CREATE text declares a COUNTER rowid key or when
    // a primary-insert trigger exists on it. Either one refuses a second key.
    if (index.primary && index.checks.existingTable)
        out.push_back(
            guard(err::kPrimaryKeyExists, "The table '" + table + "' already has a primary key.",
                  objectExists("type = 'table' AND name = " + quoteTextLiteral(table) +
                               " COLLATE NOCASE AND sql LIKE " +
                               quoteTextLiteral(std::string("%") + kRowidKeyDeclaration)) +
                      " OR " +
                      objectExists("type = 'trigger' AND tbl_name = " + quoteTextLiteral(table) +
                                   " COLLATE NOCASE AND name LIKE '%" + kPrimaryInsert + "'")));
    bool refusesNull = index.primary || index.disallowNull;
    std::string nullMessage =
        "The index or primary key '" + index.name + "' cannot contain a Null value.";
    // Existing records are checked only when asked. A single Null in any key field refuses the
    // whole index.
    if (refusesNull && index.checks.existingTable)
        out.push_back(guard(err::kNullInIndex, nullMessage,
                            "EXISTS (SELECT 1 FROM " + quoteIdentifier(table) + " WHERE " +
                                eachColumn(columns, "", " IS NULL", " OR ") + ")"));
    std::string sql = index.unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ";
    sql += quoteIdentifier(objectName(table, index.name)) + " ON " + quoteIdentifier(table) + " (" +
           keys + ")";
    // Records with a Null key are left out of an IGNORE NULL index altogether.
    if (index.ignoreNull) sql += " WHERE " + eachColumn(columns, "", " IS NOT NULL", " AND ");
    out.push_back(sql);
    // An index that allows Null needs no triggers.
    if (!refusesNull) return;
    std::string when = eachColumn(columns, "NEW", " IS NULL", " OR ");
    std::string body = raiseInTrigger(err::kNullInIndex, nullMessage);
    // A new record's Null COUNTER is numbered right after it is added, so only the other
    // fields are checked then. An empty condition still leaves the trigger in place: the
    // primary key is found by it.
    std::vector<std::string> given;
    // A key of (ID COUNTER, Code) checks only Code on insert. A key of ID alone gets the condition
    // 0, a trigger that never fires.
    for (const std::string& column : columns)
        if (std::find(index.counters.begin(), index.counters.end(), column) == index.counters.end())
            given.push_back(column);
    // The primary suffixes let indexedPrimaryKeySql and the existing-key guard find a primary key
    // later. The update trigger checks every key field, COUNTERs included, because nothing
    // renumbers them after an update.
    out.push_back(trigger(
        objectName(table, index.name, index.primary ? kPrimaryInsert : kNullsInsert), "INSERT",
        table, given.empty() ? "0" : eachColumn(given, "NEW", " IS NULL", " OR "), body));
    out.push_back(
        trigger(objectName(table, index.name, index.primary ? kPrimaryUpdate : kNullsUpdate),
                "UPDATE OF " + columnList(columns), table, when, body));
}

// Builds a relationship entirely from triggers. Two child triggers refuse a key with no parent
// record. Two parent triggers either refuse or cascade deletes and key changes.
void addRelationshipStatements(const std::string& table, const TableConstraint& constraint,
                               const ConstraintChecks& checks, std::vector<std::string>& out) {
    const std::string& name = constraint.name.name;
    const std::string& parent = constraint.references->name;
    std::vector<std::string> childColumns = names(constraint.columns);
    std::vector<std::string> parentColumns = names(constraint.referencedColumns);
    // A child record whose key has a Null needs no parent.
    auto parentMissing = [&](const std::string& row) {
        // A child (CustID) referencing Customers(ID), with row NEW, gives: NEW."CustID" IS NOT
        // NULL AND NOT EXISTS (SELECT 1 FROM "Customers" AS "parent" WHERE "parent"."ID" =
        // NEW."CustID").
        return eachColumn(childColumns, row, " IS NOT NULL", " AND ") +
               " AND NOT EXISTS (SELECT 1 FROM " + quoteIdentifier(parent) + " AS " +
               quoteIdentifier("parent") + " WHERE " +
               keysEqual(quoteIdentifier("parent"), parentColumns, row, childColumns) + ")";
    };
    auto childExists = [&](const std::string& row) {
        return "EXISTS (SELECT 1 FROM " + quoteIdentifier(table) + " AS " +
               quoteIdentifier("child") + " WHERE " +
               keysEqual(quoteIdentifier("child"), childColumns, row, parentColumns) + ")";
    };
    std::string required = "A record cannot be added or changed in '" + table +
                           "': a related record is required in '" + parent + "'.";
    std::string related =
        "The record cannot be deleted or changed: '" + table + "' has records related to it.";
    if (checks.nameUnused) guardNameUnused(table, name, out);
    // Records already in the child table are checked once. LIMIT 1 stops at the first record
    // without a parent, so jet_raise is called only for it.
    if (checks.existingTable)
        out.push_back("SELECT jet_raise(" + std::to_string(err::kRelatedRecordRequired) + ", " +
                      quoteTextLiteral(required) + ") FROM " + quoteIdentifier(table) + " AS " +
                      quoteIdentifier("existing") + " WHERE " +
                      parentMissing(quoteIdentifier("existing")) + " LIMIT 1");
    std::string requiredBody = raiseInTrigger(err::kRelatedRecordRequired, required);
    out.push_back(trigger(objectName(table, name, kChildInsert), "INSERT", table,
                          parentMissing("NEW"), requiredBody));
    out.push_back(trigger(objectName(table, name, kChildUpdate),
                          "UPDATE OF " + columnList(childColumns), table, parentMissing("NEW"),
                          requiredBody));
    // The parent's side keeps its names whether it refuses or cascades: the guards on keys,
    // fields and tables find a relationship by them. A cascade runs after the parent's change,
    // so the related records it changes find their parent's new key.
    std::string relatedBody = raiseInTrigger(err::kRelatedRecordExists, related);
    // Selects the child records of the old parent key, and is shared by the cascade delete and the
    // cascade update.
    std::string ofOldParent = " WHERE " + keysEqual("", childColumns, "OLD", parentColumns) + ";";
    bool cascadeDeletes = constraint.cascades.deletes;
    std::string deleteRelated = "DELETE FROM " + quoteIdentifier(table) + ofOldParent;
    // Without cascade the trigger runs BEFORE the delete with the raising body, so a parent that
    // has children is kept.
    out.push_back(trigger(objectName(table, name, kParentDelete), "DELETE", parent,
                          childExists("OLD"), cascadeDeletes ? deleteRelated : relatedBody,
                          cascadeDeletes ? "AFTER" : "BEFORE"));
    // A parent key may be rewritten to a value equal under Jet's comparison.
    std::string keyChanged = "(NOT (" + keysEqual("NEW", parentColumns, "OLD", parentColumns) +
                             ") OR " + eachColumn(parentColumns, "NEW", " IS NULL", " OR ") + ")";
    bool cascadeUpdates = constraint.cascades.updates;
    std::string updateRelated = "UPDATE " + quoteIdentifier(table) + " SET " +
                                pairedColumns("", childColumns, "NEW", parentColumns, ", ") +
                                ofOldParent;
    // NOT (x = NULL) is NULL rather than true, so the IS NULL test is what catches a key set to
    // Null. Without cascade the trigger fires only when the key really changed and children exist.
    // With cascade it fires on any real change, and the UPDATE simply finds no child rows when
    // there are none.
    out.push_back(
        trigger(objectName(table, name, kParentUpdate), "UPDATE OF " + columnList(parentColumns),
                parent, cascadeUpdates ? keyChanged : keyChanged + " AND " + childExists("OLD"),
                cascadeUpdates ? updateRelated : relatedBody, cascadeUpdates ? "AFTER" : "BEFORE"));
}

void addConstraintStatements(const std::string& table, const TableConstraint& constraint,
                             const std::vector<ColumnDef>& tableColumns,
                             const ConstraintChecks& checks, std::vector<std::string>& out) {
    // A foreign key makes no index. Every other constraint becomes a unique index.
    if (constraint.kind == TableConstraint::Kind::ForeignKey) {
        addRelationshipStatements(table, constraint, checks, out);
        return;
    }
    IndexSpec index = indexOf(table, constraint, tableColumns);
    index.checks = checks;
    addIndexStatements(index, out);
}

void addKeyInRelationshipGuard(const std::string& table, const std::string& key,
                               const std::string& keyFields, std::vector<std::string>& out) {
    // A relationship to this table names its key fields in the trigger that keeps records
    // with related records from being deleted; without a unique key they would stop being
    // one record each.
    std::string mentioned = "instr(r.sql, 'OLD.\"' || replace(k.name, '\"', '\"\"') || '\"')";
    // Refuses when the key has fields and some parent-delete trigger on this table names each of
    // them as OLD."field", which means a relationship depends on them. The first EXISTS is needed
    // because NOT EXISTS over an empty field list would be true. Field names are searched in their
    // double-quoted form, with any " doubled, as the trigger text writes them.
    out.push_back(
        guard(err::kIndexInRelationship,
              "The key '" + key + "' of '" + table +
                  "' cannot be deleted: a relationship refers to it; drop the relationship first.",
              "EXISTS (SELECT 1 FROM (" + keyFields +
                  ")) AND EXISTS (SELECT 1 FROM sqlite_master AS r WHERE r.type = 'trigger' AND "
                  "r.tbl_name = " +
                  quoteTextLiteral(table) + " COLLATE NOCASE AND r.name LIKE '%" + kParentDelete +
                  "' AND NOT EXISTS (SELECT 1 FROM (" + keyFields + ") AS k WHERE " + mentioned +
                  " = 0))"));
}

// Refuses an unknown name, then a unique index a relationship relies on. It then drops the index
// and the trigger of every suffix; IF EXISTS lets one list serve plain indexes, keys and
// relationships alike.
void addDropIndexStatements(const std::string& table, const NameRef& name,
                            std::vector<std::string>& out) {
    out.push_back(
        guard(err::kNoSuchConstraint,
              "The table '" + table + "' has no index or constraint named '" + name.name + "'.",
              "NOT " + objectExists(nameIs(objectName(table, name.name)) + " OR " +
                                    nameIs(objectName(table, name.name, kChildInsert)))));
    std::string index = quoteTextLiteral(objectName(table, name.name));
    // Only a unique index yields key fields here. For any other index the list is empty and the
    // relationship guard passes.
    addKeyInRelationshipGuard(
        table, name.name,
        "SELECT i.name FROM pragma_index_list(" + quoteTextLiteral(table) +
            ") AS l, pragma_index_info(l.name) AS i WHERE l.\"unique\" AND l.name = " + index +
            " COLLATE NOCASE",
        out);
    out.push_back("DROP INDEX IF EXISTS " + quoteIdentifier(objectName(table, name.name)));
    for (const char* suffix : {kNullsInsert, kNullsUpdate, kPrimaryInsert, kPrimaryUpdate,
                               kChildInsert, kChildUpdate, kParentDelete, kParentUpdate})
        out.push_back("DROP TRIGGER IF EXISTS " +
                      quoteIdentifier(objectName(table, name.name, suffix)));
}

// A parent-delete trigger is on the parent table and its name starts with the child table's name.
// The guard fires when exactly one of those two is this table, which means a relationship with
// another table. Comparing the two tests with <> lets a relationship of the table to itself pass,
// since there both hold.
void addDropTableGuard(const std::string& table, std::vector<std::string>& out) {
    // Its own relationships to itself go with it; one with another table must be dropped first.
    std::string onTable = "tbl_name = " + quoteTextLiteral(table) + " COLLATE NOCASE";
    out.push_back(
        guard(err::kPartOfRelationship,
              "The table '" + table + "' is part of a relationship; drop the relationship first.",
              objectExists("type = 'trigger' AND name LIKE '%" + std::string(kParentDelete) +
                           "' AND ((" + onTable + ") <> (" + triggersOf(table) + "))")));
}

void addCounterStatements(const std::string& table, const std::string& column,
                          std::vector<std::string>& out) {
    // The unique index keeps COUNTER values distinct, including values given explicitly.
    out.push_back("CREATE UNIQUE INDEX " +
                  quoteIdentifier(sqliteIndexName(table, column + "!counter")) + " ON " +
                  quoteIdentifier(table) + " (" + quoteIdentifier(column) + ")");
    addCounterNumbering(table, column, out);
}

// A record added with a Null COUNTER gets one more than the largest value in the table: values 1,
// 2 and 7 give 8, and an empty table gives 1. It is matched back to its row by rowid.
void addCounterNumbering(const std::string& table, const std::string& column,
                         std::vector<std::string>& out) {
    std::string t = quoteIdentifier(table);
    std::string c = quoteIdentifier(column);
    out.push_back("CREATE TRIGGER " +
                  quoteIdentifier(sqliteIndexName(table, column + "!counting")) +
                  " AFTER INSERT ON " + t + " FOR EACH ROW WHEN NEW." + c +
                  " IS NULL BEGIN UPDATE " + t + " SET " + c + " = (SELECT coalesce(max(" + c +
                  "), 0) + 1 FROM " + t + ") WHERE rowid = NEW.rowid; END");
}

void addColumnStatements(const std::string& table, const ColumnDef& column,
                         std::vector<std::string>& out) {
    std::string t = quoteIdentifier(table);
    std::string c = quoteIdentifier(column.name);
    // A Boolean gets NOT NULL DEFAULT 0, so records already there read as False and the NOT NULL
    // can be added to a table that has records.
    std::string sql =
        "ALTER TABLE " + t + " ADD COLUMN " + c + " " + storageDeclaration(column.type);
    if (column.type == JetType::Boolean) sql += " NOT NULL DEFAULT 0";
    out.push_back(sql);
    // Records with rowids 3, 5 and 9 get 1, 2 and 3, since each counts the rowids up to its own.
    if (column.attributes & kFieldAutoIncrement) {
        // The records already there are numbered in the order they were added.
        out.push_back("UPDATE " + t + " SET " + c + " = (SELECT count(*) FROM " + t + " AS " +
                      quoteIdentifier("earlier") + " WHERE " + quoteIdentifier("earlier") +
                      ".rowid <= " + t + ".rowid)");
        // The unique index is created only after the existing records hold distinct numbers.
        addCounterStatements(table, column.name, out);
        return;
    }
    // A Boolean already refuses Null through NOT NULL, and an optional field needs nothing more.
    if (!column.required || column.type == JetType::Boolean) return;
    // SQLite adds no NOT NULL field to a table with records; the records already there keep
    // their Null, and new or changed ones must give a value.
    std::string when = "NEW." + c + " IS NULL";
    std::string body =
        raiseInTrigger(err::kNullNotAllowed, "The field '" + column.name + "' cannot hold Null.");
    out.push_back(trigger(sqliteIndexName(table, column.name + "!required-insert"), "INSERT", table,
                          when, body));
    out.push_back(trigger(sqliteIndexName(table, column.name + "!required-update"),
                          "UPDATE OF " + c, table, when, body));
}

void addDropColumnStatements(const std::string& table, const std::string& column,
                             std::vector<std::string>& out) {
    // The field's own helpers go with it.
    for (const char* helper : {"!required-insert", "!required-update", "!counting"})
        out.push_back("DROP TRIGGER IF EXISTS " +
                      quoteIdentifier(sqliteIndexName(table, column + helper)));
    out.push_back("DROP INDEX IF EXISTS " +
                  quoteIdentifier(sqliteIndexName(table, column + "!counter")));
    std::string t = quoteTextLiteral(table);
    std::string named = quoteTextLiteral(column);
    std::string inTrigger = quoteTextLiteral("%" + quoteIdentifier(column) + "%");
    // The field's own triggers and counter index were dropped above, so this search finds only the
    // primary key, other indexes, and triggers that name the field in quotes. Those triggers are
    // on this table or are relationship triggers named after it, so a relationship on the field
    // from either side refuses the drop.
    out.push_back(guard(
        err::kFieldInIndex,
        "The field '" + column + "' cannot be deleted: an index or relationship needs it.",
        "EXISTS (SELECT 1 FROM pragma_table_info(" + t + ") WHERE pk > 0 AND name = " + named +
            " COLLATE NOCASE) OR EXISTS (SELECT 1 FROM pragma_index_list(" + t +
            ") AS l, pragma_index_info(l.name) AS i WHERE i.name = " + named +
            " COLLATE NOCASE) OR " +
            objectExists("type = 'trigger' AND sql LIKE " + inTrigger + " AND (tbl_name = " + t +
                         " COLLATE NOCASE OR " + triggersOf(table) + ")")));
    out.push_back("ALTER TABLE " + quoteIdentifier(table) + " DROP COLUMN " +
                  quoteIdentifier(column));
}

void addDropRowidKeyStatements(const std::string& table, const StoredTable& stored,
                               const RowidKey& key, std::vector<std::string>& out) {
    // The records wait in a temporary table while the table is made again; dropping it
    // drops its indexes and triggers too, and they are made again from their own text.
    // Triggers of other tables name this one only by its name, so they stay as they are.
    addKeyInRelationshipGuard(table, key.name,
                              "SELECT " + quoteTextLiteral(key.column) + " AS name", out);
    std::string t = quoteIdentifier(table);
    std::string saved = "temp." + quoteIdentifier(table + "!rebuild");
    out.push_back("CREATE TABLE " + saved + " AS SELECT * FROM " + t + " ORDER BY rowid");
    out.push_back("DROP TABLE " + t);
    // begin and end span the whole definition, so "ID" INTEGER CONSTRAINT "PK" PRIMARY KEY
    // AUTOINCREMENT becomes "ID" INTEGER, with the text before and after it kept as it was.
    out.push_back(stored.createSql.substr(0, key.begin) + quoteIdentifier(key.column) + " INTEGER" +
                  stored.createSql.substr(key.end));
    // The records keep their order; the field keeps its values.
    out.push_back("INSERT INTO " + t + " SELECT * FROM " + saved + " ORDER BY rowid");
    out.push_back("DROP TABLE " + saved);
    // The indexes and triggers come back only after the records are reinserted, so none of the
    // triggers fires on the reinsert.
    for (const std::string& object : stored.objectsSql) out.push_back(object);
    // The field loses AUTOINCREMENT together with the key, so a numbering trigger keeps numbering
    // new records that leave it Null.
    if (key.counter) addCounterNumbering(table, key.column, out);
}

}  // namespace tavrix::engine::sql

#include "engine/move/LocalTables.h"

#include <algorithm>
#include <optional>

#include "engine/base/ErrorNumbers.h"
#include "engine/emit/Emitter.h"
#include "engine/storage/Connection.h"
#include "engine/systables/SystemCatalogue.h"

namespace tavrix::engine::move {

namespace {

constexpr const char* kSource = kSourceDatabase;
// The triggers a relationship leaves on its parent table (sql/DdlStatements.cpp).
constexpr std::string_view kParentDeleteSuffix = "!fk-delete";
constexpr std::string_view kParentUpdateSuffix = "!fk-parent-update";

// Reads a "quoted" identifier at `at`, moving past it; nullopt when none starts there.
std::optional<std::string> readQuoted(std::string_view sql, std::size_t& at) {
    if (at >= sql.size() || sql[at] != '"') return std::nullopt;
    std::string name;
    // A doubled quote inside the name stands for one quote, so "a""b" reads as a"b and leaves `at`
    // just past the closing quote; with no closing quote `at` is left unchanged.
    for (std::size_t i = at + 1; i < sql.size(); ++i) {
        if (sql[i] != '"') {
            name += sql[i];
        } else if (i + 1 < sql.size() && sql[i + 1] == '"') {
            name += '"';
            ++i;
        } else {
            at = i + 1;
            return name;
        }
    }
    return std::nullopt;
}

// The key pairs of a relationship's parent-delete trigger:
//   ... FROM "<child>" AS "child" WHERE "child"."c1" = OLD."p1" AND "child"."c2" = OLD."p2") ...
void readKeyPairs(std::string_view sql, MovedReference& reference) {
    static constexpr std::string_view kChild = "\"child\".";
    static constexpr std::string_view kOld = " = OLD.";
    // Each match of "child". is tried as one pair; a match not followed by a quoted name, " =
    // OLD." and another quoted name is skipped, and the search resumes where reading stopped, so
    // the pairs come out in the order the WHERE clause lists them.
    for (std::size_t at = sql.find(kChild); at != std::string_view::npos;
         at = sql.find(kChild, at)) {
        at += kChild.size();
        const auto childField = readQuoted(sql, at);
        if (!childField || sql.substr(at, kOld.size()) != kOld) continue;
        at += kOld.size();
        const auto parentField = readQuoted(sql, at);
        if (!parentField) continue;
        reference.fields.push_back(*childField);
        reference.referencedFields.push_back(*parentField);
    }
}

// The index's fields in key order (seqno); a name that is no index yields no rows and so an empty
// list.
std::vector<std::string> indexFields(Connection& connection, const std::string& indexName) {
    auto fields =
        connection.lease("SELECT name FROM pragma_index_info(?1) ORDER BY seqno", kSource);
    fields->bindText(1, indexName);
    std::vector<std::string> names;
    while (fields->step()) names.push_back(fields->columnText(0));
    return names;
}

// The fields of the key that is the table's rowid (a COUNTER primary key), if it has one.
std::vector<std::string> rowidKey(Connection& connection, std::string_view table) {
    // pk is each column's place in the primary key and 0 for columns outside it, so ordering by pk
    // keeps the key's field order.
    auto key = connection.lease("SELECT name FROM pragma_table_info(?1) WHERE pk > 0 ORDER BY pk",
                                kSource);
    key->bindText(1, table);
    std::vector<std::string> names;
    while (key->step()) names.push_back(key->columnText(0));
    return names;
}

std::vector<MovedIndex> readIndexes(Connection& connection, const std::string& table,
                                    const std::vector<std::string>& primaryFields) {
    auto indexes = connection.lease(
        "SELECT name, sql LIKE 'CREATE UNIQUE %' FROM sqlite_master WHERE type = 'index' AND "
        "tbl_name = ?1 AND sql IS NOT NULL ORDER BY name",
        kSource);
    indexes->bindText(1, table);
    std::vector<MovedIndex> found;
    bool primaryFound = false;
    // The prefix is the table's name with the separator the DDL puts before each object's name, so
    // the text after it is the index's own name.
    const std::string prefix = sql::sqliteIndexName(table, "");
    while (indexes->step()) {
        const std::string stored = indexes->columnText(0);
        // rfind(prefix, 0) is a starts-with test; indexes of the table not named in the DDL's
        // "<table>!<name>" form are passed over.
        if (stored.rfind(prefix, 0) != 0) continue;
        MovedIndex index;
        index.name = stored.substr(prefix.size());
        // A second '!' marks an object the engine keeps for itself (a COUNTER's numbering).
        if (index.name.find('!') != std::string::npos) continue;
        index.unique = indexes->columnInt(1) != 0;
        index.fields = indexFields(connection, stored);
        // Only the first unique index whose fields equal the primary fields, in the same order, is
        // marked primary.
        index.primary = !primaryFound && index.unique && index.fields == primaryFields;
        primaryFound = primaryFound || index.primary;
        found.push_back(std::move(index));
    }
    // When no index matched, an index named PrimaryKey with both flags set is put first, built
    // from the key fields alone; a table with no key fields gets none.
    if (!primaryFound && !primaryFields.empty())
        found.insert(found.begin(), MovedIndex{"PrimaryKey", primaryFields, true, true});
    return found;
}

std::vector<MovedReference> readReferences(Connection& connection, const std::string& table) {
    // Each parent-delete trigger whose name starts with the table's name and a '!' and ends in the
    // delete suffix is joined to its update trigger, whose name swaps the delete suffix for the
    // update suffix. d.tbl_name, the table the trigger sits on, is the parent.
    auto triggers = connection.lease(
        "SELECT d.name, d.tbl_name, d.sql, u.sql FROM sqlite_master AS d LEFT JOIN sqlite_master "
        "AS u ON u.type = 'trigger' AND u.name = substr(d.name, 1, length(d.name) - ?3) || ?4 "
        "WHERE d.type = 'trigger' AND d.name LIKE ?1 || '!%' || ?2 ORDER BY d.name",
        kSource);
    triggers->bindText(1, table);
    triggers->bindText(2, kParentDeleteSuffix);
    triggers->bindInt(3, static_cast<int64_t>(kParentDeleteSuffix.size()));
    triggers->bindText(4, kParentUpdateSuffix);
    std::vector<MovedReference> found;
    const std::string prefix = sql::sqliteIndexName(table, "");
    while (triggers->step()) {
        const std::string name = triggers->columnText(0);
        // LIKE matched the table's name without regard to case or to _ and %.
        if (name.rfind(prefix, 0) != 0) continue;
        MovedReference reference;
        // The relationship's name is what lies between the prefix and the delete suffix: with
        // prefix Orders! the trigger Orders!Rel!fk-delete gives Rel.
        reference.name =
            name.substr(prefix.size(), name.size() - prefix.size() - kParentDeleteSuffix.size());
        reference.referencedTable = triggers->columnText(1);
        const std::string deleteSql = triggers->columnText(2);
        readKeyPairs(deleteSql, reference);
        // A cascade runs after the parent's change; a refusal before it.
        reference.cascadeDeletes = deleteSql.find(" AFTER DELETE ON ") != std::string::npos;
        // The update trigger found by the join is read the same way, an AFTER trigger meaning
        // updates cascade.
        reference.cascadeUpdates =
            triggers->columnText(3).find(" AFTER UPDATE OF ") != std::string::npos;
        found.push_back(std::move(reference));
    }
    return found;
}

}  // namespace

MovedTable readLocalTable(Connection& connection, const SystemCatalogue& catalogue,
                          std::string_view name) {
    // The catalogue decides whether the table exists; the stored name in the shape it returns is
    // used for every SQLite lookup that follows.
    auto shape = catalogue.findTable(name);
    if (!shape)
        throw EngineError(err::kObjectNotFound,
                          "There is no table named '" + std::string(name) + "' to move.", kSource);
    MovedTable table;
    table.shape = std::move(*shape);
    const auto stored = catalogue.findStoredTable(table.shape.name);
    // A key the catalogue records as indexed wins; otherwise the table's declared primary key
    // columns are used.
    std::vector<std::string> primaryFields = stored && !stored->indexedPrimaryKey.empty()
                                                 ? stored->indexedPrimaryKey
                                                 : rowidKey(connection, table.shape.name);
    table.indexes = readIndexes(connection, table.shape.name, primaryFields);
    table.references = readReferences(connection, table.shape.name);
    return table;
}

// A child's parent-delete trigger sits on the parent, so the triggers on `table` ending in the
// delete suffix name its children; the text before the first '!' is the child, kept once however
// many relationships it has.
std::vector<std::string> tablesReferringTo(Connection& connection, std::string_view table) {
    auto triggers = connection.lease(
        "SELECT name FROM sqlite_master WHERE type = 'trigger' AND tbl_name = ?1 AND name LIKE "
        "'%' || ?2 ORDER BY name",
        kSource);
    triggers->bindText(1, table);
    triggers->bindText(2, kParentDeleteSuffix);
    std::vector<std::string> children;
    while (triggers->step()) {
        const std::string name = triggers->columnText(0);
        std::string child = name.substr(0, name.find('!'));
        if (std::find(children.begin(), children.end(), child) == children.end())
            children.push_back(std::move(child));
    }
    return children;
}

}  // namespace tavrix::engine::move

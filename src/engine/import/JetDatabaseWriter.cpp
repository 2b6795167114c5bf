#include "engine/import/JetDatabaseWriter.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "engine/api/WorkspaceState.h"
#include "engine/compile/Compiler.h"
#include "engine/import/JetDdl.h"
#include "engine/import/JetRowWriter.h"
#include "engine/jetfile/JetReadProgress.h"
#include "engine/jetformat/JetImportSource.h"
#include "engine/running/DatabaseState.h"
#include "engine/storage/Connection.h"
#include "engine/systables/SystemCatalogue.h"
#include "engine/value/TextCompare.h"

namespace tavrix::engine::jet {
namespace {

std::string reasonOf(const EngineError& error) {
    return "error " + std::to_string(error.number()) + ": " + error.description();
}

// The compiler's view of a database with no tables: enough to check a default value, which
// may name none.
class NoTables : public sql::CatalogueView {
  public:
    std::optional<sql::TableShape> findTable(std::string_view) const override {
        return std::nullopt;
    }
    std::optional<std::string> findQuerySql(std::string_view, std::string*) const override {
        return std::nullopt;
    }
};

bool sameColumns(const JetIndex& index, const JetRelationship& relationship) {
    if (index.columns.size() != relationship.columns.size()) return false;
    for (size_t i = 0; i < index.columns.size(); ++i)
        if (!equalsIgnoreCase(index.columns[i].column, relationship.columns[i].column))
            return false;
    return true;
}

class Writer {
  public:
    Writer(Database& target, DatabaseState& targetState, ImportReport& report)
        : target_(target), targetState_(targetState), report_(report) {}

    void write(JetSource& file) {
        const JetDatabase& source = file.schema();
        writeTables(file);
        for (const JetRelationship& relationship : source.relationships)
            writeRelationship(relationship);
        for (const JetTable& table : source.tables) writeUnrelatedForeignIndexes(table, source);
        for (const JetQuery& query : source.queries)
            if (query.type != QueryType::PassThrough) writeQuery(query);
        // Once all are saved, as a query may use another as its table.
        for (const std::string& name : report_.queries) noteUnboundQuery(name);
    }

  private:
    // Runs one step; a failure the engine raises is noted against the object (after `what`,
    // when given), not passed on.
    bool attempt(const std::string& object, const std::function<void()>& step,
                 const std::string& what = "") {
        try {
            step();
            return true;
        } catch (const EngineError& error) {
            note(object, what + reasonOf(error));
            return false;
        }
    }

    void note(const std::string& object, const std::string& reason) {
        notes_->push_back({object, reason});
    }

    // A table on its way in; its notes wait so the report lists them table by table.
    struct TableInProgress {
        const JetTable& table;
        std::optional<ImportedTable> done;  // once the table is made
        std::vector<JetImportNote> notes;
    };

    // Runs `step` with the notes it makes kept for the table.
    template <typename Step>
    void forTable(TableInProgress& progress, Step step) {
        notes_ = &progress.notes;
        step();
        notes_ = &report_.notes;
    }

    // Every table is made before any rows are written, and the indexes come last: each
    // CREATE changes the schema, after which SQLite prepares every statement again on its
    // next use. So the row statements are compiled once the tables stand still, and an
    // index is made faster over the rows than kept up row by row. The rows go in as the
    // file gives them, so no more than one is held; those of a table that was not made are
    // read all the same, for the report's count of damaged rows.
    void writeTables(JetSource& file) {
        const std::vector<JetTable>& tables = file.schema().tables;
        std::vector<TableInProgress> progress;
        progress.reserve(tables.size());
        for (const JetTable& table : tables) progress.push_back({table, std::nullopt, {}});
        for (TableInProgress& each : progress) {
            // Between the reading of the schema and of the rows; a file of many tables must
            // not look like a reader that stopped moving on.
            reportReadProgress(ReadStep::Moved);
            forTable(each, [&] { createTable(each); });
        }
        for (size_t t = 0; t < progress.size(); ++t) {
            TableInProgress& each = progress[t];
            if (each.done)
                forTable(each, [&] { each.done->rows = writeRows(file, t); });
            else
                file.readRows(t, [](std::vector<Value>&) {});
        }
        file.finishReading(report_.notes);
        for (TableInProgress& each : progress)
            if (each.done) forTable(each, [&] { createIndexes(each); });
        for (TableInProgress& each : progress) {
            report_.notes.insert(report_.notes.end(), each.notes.begin(), each.notes.end());
            if (each.done) report_.tables.push_back(std::move(*each.done));
        }
    }

    ImportedTable* imported(const std::string& table) {
        for (auto& done : report_.tables)
            if (equalsIgnoreCase(done.name, table)) return &done;
        return nullptr;
    }

    void createTable(TableInProgress& progress) {
        const JetTable& table = progress.table;
        if (table.columns.empty()) {
            note(table.name, "a table with no column the engine can hold");
            return;
        }
        const std::vector<std::string> defaults = keptDefaults(table);
        if (!attempt(table.name, [&] { target_.Execute(createTableSql(table, defaults)); })) return;
        ImportedTable done{table.name, 0, 0};
        if (const JetIndex* key = primaryKey(table)) {
            ++done.indexes;
            if (std::any_of(key->columns.begin(), key->columns.end(),
                            [](const JetIndexColumn& column) { return column.descending; }))
                note(table.name + "." + key->name,
                     "a primary key with a descending column; it is kept in ascending order");
        }
        progress.done = std::move(done);
    }

    void createIndexes(TableInProgress& progress) {
        const JetTable& table = progress.table;
        for (const JetIndex& index : table.indexes) {
            if (index.foreign || index.primary) continue;
            if (attempt(table.name + "." + index.name,
                        [&] { target_.Execute(createIndexSql(table.name, index)); }))
                ++progress.done->indexes;
        }
        noteUnkeptProperties(table);
    }

    // The table's INSERT is compiled at its first row, so an empty table needs none.
    int64_t writeRows(JetSource& file, size_t tableNumber) {
        const JetTable& table = file.schema().tables[tableNumber];
        std::optional<JetRowWriter> insert;
        bool compiles = true;
        int64_t read = 0, written = 0;
        file.readRows(tableNumber, [&](std::vector<Value>& row) {
            ++read;
            if (!insert && compiles)
                compiles = attempt(table.name, [&] { insert.emplace(targetState_, table); });
            if (!compiles) return;
            written +=
                attempt(table.name + ", row " + std::to_string(read), [&] { insert->write(row); });
        });
        if (written > 0) insert->dateTable();
        return written;
    }

    // Each column's default value as its DEFAULT clause, empty for none; one the engine
    // cannot work out (an unknown function such as GenGUID()) is noted and left out.
    std::vector<std::string> keptDefaults(const JetTable& table) {
        std::vector<std::string> kept;
        for (const JetColumn& column : table.columns) {
            std::string value =
                column.autoIncrement ? "" : defaultValueExpression(column.defaultValue);
            JetTable alone{table.name, {column}, {}, {}, {}, {}};
            if (!value.empty() &&
                !attempt(
                    table.name + "." + column.name,
                    [&] { sql::compile(createTableSql(alone, {value}), NoTables()); },
                    "its default value " + column.defaultValue + " is left out: "))
                value.clear();
            kept.push_back(std::move(value));
        }
        return kept;
    }

    // Field properties the engine has no place for; the values stored under them are kept.
    void noteUnkeptProperties(const JetTable& table) {
        for (const JetColumn& column : table.columns)
            if (column.autoGuid)
                note(table.name + "." + column.name,
                     "a Replication ID the Jet engine fills in by itself; its values are kept, "
                     "new records get none");
    }

    void writeRelationship(const JetRelationship& relationship) {
        if (!imported(relationship.table) || !imported(relationship.referencedTable)) {
            note(relationship.name, "a relationship of a table that was not brought over");
            return;
        }
        if (!relationship.enforced()) {
            note(relationship.name,
                 "a relationship the source does not enforce; references here are always "
                 "enforced, so it is left out");
            return;
        }
        if (!attempt(relationship.name, [&] { target_.Execute(addRelationshipSql(relationship)); }))
            return;
        report_.relationships.push_back(relationship.name);
    }

    // The index behind a relationship comes with the relationship; one whose relationship
    // was not made is still an index of its table.
    void writeUnrelatedForeignIndexes(const JetTable& table, const JetDatabase& source) {
        ImportedTable* done = imported(table.name);
        if (!done) return;
        for (const JetIndex& index : table.indexes) {
            if (!index.foreign) continue;
            const bool related = std::any_of(
                source.relationships.begin(), source.relationships.end(), [&](const auto& r) {
                    return equalsIgnoreCase(r.table, table.name) && sameColumns(index, r) &&
                           std::find(report_.relationships.begin(), report_.relationships.end(),
                                     r.name) != report_.relationships.end();
                });
            if (related) continue;
            JetIndex plain = index;
            plain.foreign = false;
            if (attempt(table.name + "." + index.name,
                        [&] { target_.Execute(createIndexSql(table.name, plain)); }))
                ++done->indexes;
        }
    }

    void writeQuery(const JetQuery& query) {
        if (attempt(query.name, [&] { target_.CreateQueryDef(query.name, query.sql); }))
            report_.queries.push_back(query.name);
    }

    // Kept exactly as stored all the same: it is the user's to mend here.
    void noteUnboundQuery(const std::string& name) {
        attempt(
            name, [&] { target_.QueryDefs().Item(name).Parameters(); },
            "saved as stored, but it does not bind here: ");
    }

    Database& target_;
    DatabaseState& targetState_;
    ImportReport& report_;
    std::vector<JetImportNote>* notes_ = &report_.notes;  // where note() writes
};

// A linked table becomes an attached one when its back-end is a database of ours: at the path
// the Jet engine wrote, or else a file of that name beside the new database (where its imported
// back-end goes). Otherwise it is listed. Attaching waits for the tables' transaction to end,
// as SQLite attaches nothing inside one.
void attachLinkedTables(const std::vector<JetLink>& links, Database& target, ImportReport& report) {
    for (const JetLink& link : links) {
        std::string fileName = link.database.substr(link.database.find_last_of("/\\") + 1);
        std::string reason = "it names no back-end";
        bool attached = false;
        for (const std::string& path : {link.database, fileName}) {
            if (path.empty() || attached) continue;
            try {
                auto tableDef = target.CreateTableDef(link.name);
                tableDef->SetConnect(";DATABASE=" + path);
                tableDef->SetSourceTableName(link.sourceTable);
                target.TableDefs().Append(std::move(tableDef));
                attached = true;
            } catch (const EngineError& error) {
                reason = reasonOf(error);
            }
        }
        if (attached)
            report.attached.push_back(link.name);
        else
            report.notes.push_back(
                {link.name, "a linked table of '" + link.database +
                                "', which is not a database of ours here (" + reason +
                                "); import that file beside the new one, or attach the table "
                                "later with tavrix-sql FILE attach"});
    }
}

}  // namespace

void writeJetDatabase(JetSource& source, Workspace& workspace, Database& target,
                      ImportReport& report) {
    // The rows go straight to the target's connection, which the workspace shares among all
    // that open the file (see JetRowWriter).
    bool readOnly = false;
    DatabaseState rowTarget(target.Name(),
                            workspace.state().connect(target.Name(), false, readOnly), readOnly);
    workspace.BeginTrans();
    try {
        Writer(target, rowTarget, report).write(source);
        workspace.CommitTrans();
    } catch (...) {
        workspace.Rollback();
        throw;
    }
    attachLinkedTables(source.schema().links, target, report);
}

void writeJetDatabase(const JetDatabase& source, Workspace& workspace, Database& target,
                      ImportReport& report) {
    JetModelSource rows(source);
    writeJetDatabase(rows, workspace, target, report);
}

void restoreCatalogue(const JetDatabase& source, Workspace& workspace, Database& target,
                      ImportReport& report) {
    bool readOnly = false;
    const std::shared_ptr<Connection> shared =
        workspace.state().connect(target.Name(), false, readOnly);
    Connection& connection = *shared;
    SystemCatalogue catalogue(connection);
    connection.exec("BEGIN", kSourceJetImport);
    try {
        for (const ImportedTable& done : report.tables) {
            for (const JetTable& table : source.tables) {
                if (table.name != done.name) continue;
                catalogue.setTableDates(table.name, table.created, table.updated);
                // The table was made with its fields in this order.
                for (size_t i = 0; i < table.columns.size(); ++i)
                    catalogue.setFieldAttributes(table.name, i, table.columns[i].attributes);
            }
        }
        for (const JetQuery& query : source.queries) {
            if (query.type == QueryType::PassThrough) {
                if (catalogue.nameTaken(query.name)) {
                    report.notes.push_back({query.name, "its name is taken by another object"});
                    continue;
                }
                catalogue.insertQuery({query.name, query.sql, query.type, query.created,
                                       query.updated, std::nullopt});
                report.queries.push_back(query.name);
                report.notes.push_back(
                    {query.name,
                     "a pass-through query: kept with its SQL, but it cannot run "
                     "here, and its connect string '" +
                         query.connect + "' is not kept"});
            } else if (std::find(report.queries.begin(), report.queries.end(), query.name) !=
                       report.queries.end()) {
                catalogue.setQueryDates(query.name, query.created, query.updated);
            }
        }
        connection.exec("COMMIT", kSourceJetImport);
    } catch (...) {
        connection.exec("ROLLBACK", kSourceJetImport);
        throw;
    }
}

}  // namespace tavrix::engine::jet

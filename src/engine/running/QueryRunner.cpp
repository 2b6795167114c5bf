#include "engine/running/QueryRunner.h"

#include "engine/base/ErrorNumbers.h"
#include "engine/base/FieldShape.h"
#include "engine/compile/Compiler.h"
#include "engine/fields/Parameter.h"
#include "engine/files/LinkSource.h"
#include "engine/files/LinkedCatalogue.h"
#include "engine/parse/LiteralShape.h"
#include "engine/running/CrosstabRunner.h"
#include "engine/running/DatabaseState.h"
#include "engine/running/QueryEntry.h"
#include "engine/running/RecordsetState.h"
#include "engine/systables/NameNotingCatalogue.h"
#include "engine/value/JetDate.h"
#include "engine/value/TextCompare.h"

namespace tavrix::engine {

namespace {

constexpr const char* kExecuteSavepoint = "tavrix_execute";
constexpr const char* kCompileSavepoint = "tavrix_compile";

void bindAll(Statement& statement, const std::vector<Value>& values) {
    // Parameter i is ?<i+1>; a statement names only the ones it uses, up to the largest.
    int count = sqlite3_bind_parameter_count(statement.handle());
    for (int i = 0; i < count && i < static_cast<int>(values.size()); ++i)
        statement.bindValue(i + 1, values[static_cast<size_t>(i)]);
}

// One read transaction around a compile (a savepoint, nested in a pending transaction), so
// the change generation and every catalogue lookup describe the same state of the file.
// A compile only reads, so releasing is all there is to undo.
class CompileSnapshot {
  public:
    CompileSnapshot(Connection& connection, const std::string& source)
        : release_(connection.cached(std::string("RELEASE ") + kCompileSavepoint, source)) {
        connection.cached(std::string("SAVEPOINT ") + kCompileSavepoint, source)->step();
    }
    ~CompileSnapshot() { sqlite3_step(release_->handle()); }
    CompileSnapshot(const CompileSnapshot&) = delete;
    CompileSnapshot& operator=(const CompileSnapshot&) = delete;

  private:
    Connection::CachedStatement release_;
};

void keepCatalogueRight(DatabaseState& database, const sql::CompiledQuery& compiled) {
    Date now{currentDate()};
    if (compiled.droppedTable) database.catalogue.recordDroppedTable(*compiled.droppedTable);
    if (compiled.createdTable) database.catalogue.recordCreatedTable(*compiled.createdTable, now);
    if (compiled.alteredTable) {
        // Its fields are recorded anew; the table keeps the date it was created.
        for (const TableRecord& table : database.catalogue.tables())
            if (table.shape.name == compiled.alteredTable->name)
                database.catalogue.recordCreatedTable(*compiled.alteredTable, table.created);
    }
    if (compiled.changedTable && !compiled.createdTable)
        database.catalogue.touchTable(*compiled.changedTable, now);
}

// CREATE INDEX and DROP INDEX: no table's fields change, so what the catalogue answered
// about tables and queries still holds.
bool changesIndexesOnly(const sql::CompiledQuery& compiled) {
    return compiled.type == QueryType::DataDefinition && compiled.changedTable &&
           !compiled.createdTable && !compiled.droppedTable && !compiled.alteredTable;
}

// Only these statements change the schema.
bool changesSchema(const sql::CompiledQuery& compiled) {
    return compiled.type == QueryType::DataDefinition || compiled.createdTable;
}

// After the statement moved the schema from `before`, saved queries' entries that asked
// about a table it made, dropped or changed no longer hold; the others still do.
void keepEntriesRight(DatabaseState& database, const sql::CompiledQuery& compiled, int64_t before) {
    SystemCatalogue& catalogue = database.catalogue;
    if (catalogue.schemaVersion() == before || !catalogue.hasEntriesToKeepRight(before)) return;
    bool named = false;
    for (const std::optional<std::string>& table :
         {compiled.droppedTable, compiled.changedTable,
          compiled.createdTable ? std::optional(compiled.createdTable->name) : std::nullopt,
          compiled.alteredTable ? std::optional(compiled.alteredTable->name) : std::nullopt}) {
        if (!table) continue;
        catalogue.forgetEntriesReading(*table);
        named = true;
    }
    // A statement that changed the schema without naming its table leaves every entry to
    // be made again.
    if (named) catalogue.restampEntries(before);
}

}  // namespace

namespace {

// The compile cached under `key` while the catalogue and the schema stay as they were (unless
// `reuse` is false), else what `compile` makes of the catalogue, cached when it is not null.
template <typename Compile>
std::shared_ptr<const sql::CompiledQuery> cachedCompile(DatabaseState& database,
                                                        const std::string& key,
                                                        const std::string& source, bool reuse,
                                                        Compile compile) {
    database.requireOpen(source);
    Connection& connection = *database.connection;
    QueryCache& cache = connection.queryCache();
    if (auto generation = connection.generationIfUnchanged(); generation && reuse) {
        cache.validate(*generation);
        if (auto compiled = cache.find(key)) return compiled;
    }
    // A statement run in the write transaction of the last full look needs no snapshot of
    // its own: a DDL script would otherwise look again (a statement SQLite prepares anew
    // after every schema change) before each of its statements.
    std::optional<CompileSnapshot> snapshot;
    std::optional<uint64_t> generation = connection.generationInCheckedWriteTransaction();
    if (!generation) {
        snapshot.emplace(connection, source);
        generation = connection.changeGeneration(source);
    }
    cache.validate(*generation);
    if (auto compiled = cache.find(key); compiled && reuse) return compiled;
    try {
        LinkedCatalogue linked(database.catalogue);
        std::shared_ptr<const sql::CompiledQuery> compiled = compile(cache.over(linked));
        // A table made in another file (SELECT ... INTO t IN 'path') is checked against that
        // file's names, whose changes no generation follows: such a statement is compiled
        // at each run, so running it twice finds the table it made.
        bool makesElsewhere =
            compiled && compiled->createdTable && !compiled->createdTable->schema.empty();
        if (compiled && !makesElsewhere) cache.store(key, compiled);
        return compiled;
    } catch (const EngineError& e) {
        throw e.withSource(source);
    }
}

}  // namespace

std::shared_ptr<const sql::CompiledQuery> compileQuery(DatabaseState& database,
                                                       const std::string& jetSql,
                                                       const std::string& source,
                                                       std::set<std::string>* namesRead) {
    return cachedCompile(
        database, jetSql, source, !namesRead, [&](const sql::CatalogueView& remembering) {
            NameNotingCatalogue noting(remembering);
            const sql::CatalogueView& view =
                namesRead ? static_cast<const sql::CatalogueView&>(noting) : remembering;
            auto compiled = std::make_shared<const sql::CompiledQuery>(sql::compile(jetSql, view));
            if (namesRead) namesRead->insert(noting.names().begin(), noting.names().end());
            return compiled;
        });
}

std::vector<Value> parameterValues(const sql::CompiledQuery& compiled, ParameterCollection* given,
                                   const std::string& source) {
    std::vector<Value> values;
    int missing = 0;
    for (const sql::ParameterInfo& needed : compiled.parameters) {
        const Parameter* match = nullptr;
        if (given) {
            for (Parameter& parameter : given->items())
                if (equalsIgnoreCase(parameter.Name(), needed.name)) match = &parameter;
        }
        if (!match || !match->isSet()) {
            ++missing;
            values.emplace_back();
            continue;
        }
        try {
            values.push_back(convertValue(match->Value(), needed.type));
        } catch (const EngineError& e) {
            throw e.withSource(source);
        }
    }
    if (missing > 0)
        throw EngineError(err::kTooFewParameters,
                          "Too few parameter values were given: " + std::to_string(missing) +
                              (missing == 1 ? " more is" : " more are") + " expected.",
                          source);
    return values;
}

std::unique_ptr<RecordsetState> openSnapshot(const std::shared_ptr<DatabaseState>& database,
                                             const sql::CompiledQuery& compiled,
                                             const std::vector<Value>& values, int type,
                                             const std::string& source) {
    database->requireOpen(source);
    attachWantedFiles(*database->connection);
    if (type != kSnapshot)
        throw EngineError(err::kInvalidArgument, "Only snapshot recordsets (type 4) can be opened.",
                          source);
    if (compiled.crosstab) {
        auto [pivoted, pivotedValues] = completeCrosstab(*database, compiled, values, source);
        return openSnapshot(database, pivoted, pivotedValues, type, source);
    }
    if (!returnsRecords(compiled.type) || compiled.statements.size() != 1)
        throw EngineError(err::kInvalidOperation,
                          "An action query cannot be opened as a recordset; execute it instead.",
                          source);

    auto state = std::make_unique<RecordsetState>();
    state->database = database;
    state->columns = compiled.columns;
    state->statement = database->connection->lease(compiled.statements.front(), source);
    bindAll(*state->statement, values);
    for (const sql::OutputColumn& column : compiled.columns)
        state->fields.items().emplace_back(column.name, column.type, fieldSize(column.type, 0),
                                           fieldAttributes(column.type, false, false));
    state->fetchRow();
    state->showCurrentRow();
    return state;
}

int64_t executeAtomically(DatabaseState& database, const sql::CompiledQuery& compiled,
                          const std::vector<Value>& values, const std::string& source) {
    database.requireOpen(source);
    if (returnsRecords(compiled.type))
        throw EngineError(
            err::kCannotExecuteSelect,
            "A query that returns records cannot be executed; open it as a recordset.", source);
    database.requireWritable(source);

    Connection& connection = *database.connection;
    attachWantedFiles(connection);
    // Prepared once for the connection: a script runs thousands of statements in a row.
    connection.cached(std::string("SAVEPOINT ") + kExecuteSavepoint, source)->step();
    try {
        std::optional<int64_t> schemaBefore;
        if (changesSchema(compiled)) schemaBefore = database.catalogue.schemaVersion();
        int64_t affected = 0;
        for (const std::string& text : compiled.statements) {
            sqlite3_int64 before = sqlite3_total_changes64(connection.handle());
            StatementLease statement = connection.lease(text, source);
            bindAll(*statement, values);
            while (statement->step()) {
            }
            // Only the records of the statement's own table count, as in Jet: sqlite3_changes
            // leaves out what triggers changed (cascades to related records, numbering). It
            // keeps its value over a statement that changes nothing, hence the test.
            if (sqlite3_total_changes64(connection.handle()) != before)
                affected += sqlite3_changes64(connection.handle());
        }
        // A compile may lean on the indexes (a table's unique keys, the index a DROP INDEX
        // drops); the catalogue's answers about tables and queries change only with a table.
        // They outlast the indexes made one after the other in a transaction (an import makes
        // hundreds); once it ends, the next compile looks at the file afresh anyway.
        if (changesIndexesOnly(compiled))
            connection.queryCache().forgetCompiles();
        else if (compiled.type == QueryType::DataDefinition)
            connection.noteCatalogueChange();
        keepCatalogueRight(database, compiled);
        if (schemaBefore) keepEntriesRight(database, compiled, *schemaBefore);
        connection.cached(std::string("RELEASE ") + kExecuteSavepoint, source)->step();
        return compiled.type == QueryType::DataDefinition ? 0 : affected;
    } catch (...) {
        connection.rollbackTo(kExecuteSavepoint);
        try {
            throw;
        } catch (const EngineError& e) {
            throw e.withSource(source);
        }
    }
}

namespace {

// The compile of an INSERT ... VALUES for its shape, its lifted values into liftedValues; any
// other text's compile.
std::shared_ptr<const sql::CompiledQuery> compileForExecute(DatabaseState& database,
                                                            const std::string& jetSql,
                                                            const std::string& source,
                                                            std::vector<Value>& liftedValues) {
    database.requireOpen(source);
    const auto& shape = database.connection->queryCache().shapeOf(jetSql);
    if (!shape) return compileQuery(database, jetSql, source);
    auto compiled = cachedCompile(
        database, shape->key, source, true,
        [&](const sql::CatalogueView& remembering) -> std::shared_ptr<const sql::CompiledQuery> {
            std::vector<int> lifted;
            auto compiled = std::make_shared<const sql::CompiledQuery>(
                sql::compileLiftingValues(jetSql, remembering, lifted));
            // Only a compile that lifted exactly the values the shape took out stands for it.
            if (lifted != shape->positions) return nullptr;
            return compiled;
        });
    if (!compiled) return compileQuery(database, jetSql, source);
    liftedValues = shape->values;
    return compiled;
}

}  // namespace

std::optional<QueryType> knownShapeType(DatabaseState& database, const std::string& jetSql) {
    QueryCache& cache = database.connection->queryCache();
    const auto& shape = cache.shapeOf(jetSql);
    if (!shape) return std::nullopt;
    // Whatever the catalogue has become since, the text parses as its shape did.
    if (auto compiled = cache.find(shape->key)) return compiled->type;
    return std::nullopt;
}

int64_t executeText(DatabaseState& database, const std::string& jetSql, ParameterCollection* given,
                    const std::string& source) {
    std::vector<Value> liftedValues;
    auto compiled = compileForExecute(database, jetSql, source, liftedValues);
    auto values = parameterValues(*compiled, given, source);
    values.insert(values.end(), liftedValues.begin(), liftedValues.end());
    return executeAtomically(database, *compiled, values, source);
}

}  // namespace tavrix::engine

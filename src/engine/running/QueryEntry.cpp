#include "engine/running/QueryEntry.h"

#include "engine/fields/Parameter.h"
#include "engine/files/DatabaseFile.h"
#include "engine/running/DatabaseState.h"
#include "engine/running/QueryRunner.h"
#include "engine/storage/Connection.h"

namespace tavrix::engine {

namespace {

constexpr const char* kEntrySavepoint = "tavrix_entry";

// Undoes what was done since the savepoint and ends it. One started outside any
// transaction is the whole transaction, rolled back: ending the savepoint would commit,
// which a lock held elsewhere can refuse again. Read statements under way go on.
void undoSavepoint(Connection& connection, const char* savepoint, bool outermost) {
    if (outermost)
        sqlite3_exec(connection.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    else
        connection.rollbackTo(savepoint);
}

}  // namespace

std::vector<sql::ParameterInfo> savedQueryParameters(DatabaseState& database,
                                                     const std::string& name,
                                                     const std::string& jetSql, QueryType type,
                                                     const std::string& source) {
    if (name.empty() || database.readOnly || type == QueryType::DataDefinition)
        return compileQuery(database, jetSql, source)->parameters;
    // The compile and the entry in one transaction, so the entry describes the file as the
    // compile read it.
    Connection& connection = *database.connection;
    bool outermost = sqlite3_get_autocommit(connection.handle()) != 0;
    connection.exec(std::string("SAVEPOINT ") + kEntrySavepoint, source);
    std::set<std::string> namesRead;
    std::shared_ptr<const sql::CompiledQuery> compiled;
    try {
        compiled = compileQuery(database, jetSql, source, &namesRead);
    } catch (...) {
        // Nothing was written: ending the savepoint only ends what the compile read.
        sqlite3_exec(connection.handle(), (std::string("RELEASE ") + kEntrySavepoint).c_str(),
                     nullptr, nullptr, nullptr);
        throw;
    }
    // Waiting for another connection's lock would hold the read up for the sake of an entry.
    sqlite3_busy_timeout(connection.handle(), 0);
    try {
        database.catalogue.storeEntry(name, jetSql, compiled->parameters, namesRead);
        connection.exec(std::string("RELEASE ") + kEntrySavepoint, source);
    } catch (const EngineError&) {
        undoSavepoint(connection, kEntrySavepoint, outermost);
    }
    sqlite3_busy_timeout(connection.handle(), static_cast<int>(lockWait().count()));
    return compiled->parameters;
}

std::optional<std::vector<sql::ParameterInfo>> saveWithEntry(
    DatabaseState& database, const std::function<void()>& save, const std::string& name,
    const std::string& jetSql, QueryType type, const std::string& source) {
    constexpr const char* kSaveSavepoint = "tavrix_save";
    Connection& connection = *database.connection;
    bool outermost = sqlite3_get_autocommit(connection.handle()) != 0;
    connection.exec(std::string("SAVEPOINT ") + kSaveSavepoint, source);
    std::optional<std::vector<sql::ParameterInfo>> parameters;
    try {
        save();
        if (type != QueryType::PassThrough) {
            try {
                parameters = savedQueryParameters(database, name, jetSql, type, source);
            } catch (const EngineError&) {
                // Saved all the same: a query may be saved before what it reads exists.
            }
        }
        connection.exec(std::string("RELEASE ") + kSaveSavepoint, source);
    } catch (...) {
        undoSavepoint(connection, kSaveSavepoint, outermost);
        throw;
    }
    return parameters;
}

std::unique_ptr<ParameterCollection> parameterCollection(
    const std::vector<sql::ParameterInfo>& parameters) {
    auto collection = std::make_unique<ParameterCollection>();
    collection->items().reserve(parameters.size());
    for (const sql::ParameterInfo& parameter : parameters)
        collection->items().emplace_back(parameter.name, parameter.type);
    return collection;
}

}  // namespace tavrix::engine

/*
 * Keeps a saved query's Parameters collection as an entry on its catalogue row, so reading it back
 * needs no compile. The parameters are stored as a length-prefixed text, and the names the compile
 * asked about as a separator-bounded list that forgetEntriesReading searches to clear the entries
 * a change touches. savedQueryParameters and saveWithEntry nest their savepoints, so a failed
 * entry is undone without undoing the save. makeMissingEntries fills in entries for a whole file,
 * and the Catalogue methods at the end do the row updates that the entry rules need.
 */
#include "QueryEntry.h"

#include <charconv>

#include "Connection.h"
#include "DatabaseFile.h"
#include "Engine.h"
#include "EngineState.h"
#include "QueryRunner.h"
#include "value/TextCompare.h"

namespace tavrix::engine {

namespace {

const std::string kDatabaseSource = kSourceDatabase;
constexpr const char* kEntrySavepoint = "tavrix_entry";

// Reads a whole number and the space after it from the front of text.
std::optional<size_t> takeNumber(std::string_view& text) {
    size_t number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // Fails when there are no digits, when the number runs to the end of the text, or when
    // anything but a space follows it. For example, "3 5 " gives 3 and leaves "5 ", which then
    // gives 5 and leaves "".
    if (error != std::errc() || end == text.data() + text.size() || *end != ' ')
        return std::nullopt;
    // Drops the digits and the single space, so the next call starts at the following field.
    text.remove_prefix(static_cast<size_t>(end - text.data()) + 1);
    return number;
}

// The separator between the names an entry keeps; a name holding it only makes a false
// match, which clears an entry that still held.
constexpr char kNameSeparator = '\x1f';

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

std::string encodeParameters(const std::vector<sql::ParameterInfo>& parameters) {
    // "<type> <length> <name>" for each: a name may hold any character.
    std::string text;
    // Parameters follow each other with no separator, because each length tells where its name
    // ends. Type 3 named "a b" followed by type 4 named "x" gives "3 3 a b4 1 x".
    for (const sql::ParameterInfo& parameter : parameters)
        text += std::to_string(static_cast<int>(parameter.type)) + ' ' +
                std::to_string(parameter.name.size()) + ' ' + parameter.name;
    return text;
}

std::optional<std::vector<sql::ParameterInfo>> decodeParameters(std::string_view text) {
    std::vector<sql::ParameterInfo> parameters;
    // Empty text gives an empty collection. A missing number, or a length that runs past the rest
    // of the text, makes the whole text not one.
    while (!text.empty()) {
        std::optional<size_t> type = takeNumber(text);
        std::optional<size_t> length = takeNumber(text);
        if (!type || !length || *length > text.size()) return std::nullopt;
        parameters.push_back({std::string(text.substr(0, *length)), static_cast<JetType>(*type)});
        text.remove_prefix(*length);
    }
    return parameters;
}

std::string foldName(std::string_view name) {
    std::string folded(name);
    // Folds one byte at a time, so the folded name keeps the length of the original.
    for (char& c : folded) c = foldCase(c);
    return folded;
}

std::string encodeNamesRead(const std::set<std::string>& folded) {
    // Starts with a separator and ends each name with one, so every name sits between two.
    // {"a","bc"} gives sep a sep bc sep. An empty set gives a lone separator, which no
    // two-separator pattern can match.
    std::string text(1, kNameSeparator);
    for (const std::string& name : folded) text += name + kNameSeparator;
    return text;
}

std::string nameReadPattern(std::string_view name) {
    // Bounded on both sides, so instr in forgetEntriesReading matches only a whole name: the
    // pattern for "a" does not occur in sep ab sep.
    return kNameSeparator + foldName(name) + kNameSeparator;
}

std::optional<sql::TableShape> NameNotingCatalogue::findTable(std::string_view name) const {
    // The name is noted before the lookup, so a name the catalogue lacks is kept too, and creating
    // it later clears the entry.
    names_.insert(foldName(name));
    return catalogue_.findTable(name);
}

std::optional<std::string> NameNotingCatalogue::findQuerySql(std::string_view name,
                                                             std::string* storedName) const {
    names_.insert(foldName(name));
    return catalogue_.findQuerySql(name, storedName);
}

std::optional<std::vector<std::vector<std::string>>> NameNotingCatalogue::findUniqueKeys(
    std::string_view table) const {
    names_.insert(foldName(table));
    return catalogue_.findUniqueKeys(table);
}

std::optional<sql::StoredTable> NameNotingCatalogue::findStoredTable(std::string_view name) const {
    names_.insert(foldName(name));
    return catalogue_.findStoredTable(name);
}

std::vector<sql::ParameterInfo> savedQueryParameters(DatabaseState& database,
                                                     const std::string& name,
                                                     const std::string& jetSql, QueryType type,
                                                     const std::string& source) {
    // An unnamed query, a file that cannot be written, or a DDL query keeps no entry, so only the
    // compile runs.
    if (name.empty() || database.readOnly || type == QueryType::DataDefinition)
        return compileQuery(database, jetSql, source)->parameters;
    // The compile and the entry in one transaction, so the entry describes the file as the
    // compile read it.
    Connection& connection = *database.connection;
    // True when no transaction is open on the connection; this savepoint then starts one, and
    // undoSavepoint has to roll the whole of it back.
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
        // An entry that could not be written is undone and dropped, but the compiled parameters
        // are still returned.
        undoSavepoint(connection, kEntrySavepoint, outermost);
    }
    // Puts the workspace's usual lock wait back for the statements that follow.
    sqlite3_busy_timeout(connection.handle(), static_cast<int>(lockWait().count()));
    return compiled->parameters;
}

std::optional<std::vector<sql::ParameterInfo>> saveWithEntry(
    DatabaseState& database, const std::function<void()>& save, const std::string& name,
    const std::string& jetSql, QueryType type, const std::string& source) {
    constexpr const char* kSaveSavepoint = "tavrix_save";
    Connection& connection = *database.connection;
    bool outermost = sqlite3_get_autocommit(connection.handle()) != 0;
    // Inside this savepoint, savedQueryParameters finds a transaction open. A failed entry then
    // rolls back only to its own savepoint, and the save stands.
    connection.exec(std::string("SAVEPOINT ") + kSaveSavepoint, source);
    std::optional<std::vector<sql::ParameterInfo>> parameters;
    try {
        save();
        // Pass-through SQL is never compiled, so it keeps nothing and the result stays nullopt.
        if (type != QueryType::PassThrough) {
            try {
                parameters = savedQueryParameters(database, name, jetSql, type, source);
            } catch (const EngineError&) {
                // Saved all the same: a query may be saved before what it reads exists.
            }
        }
        connection.exec(std::string("RELEASE ") + kSaveSavepoint, source);
    } catch (...) {
        // A failed save or release undoes the row as well and passes the error on.
        undoSavepoint(connection, kSaveSavepoint, outermost);
        throw;
    }
    return parameters;
}

void makeMissingEntries(Connection& connection) {
    Catalogue catalogue(connection);
    for (const QueryRecord& query : catalogue.queries()) {
        // Skips queries that already hold an entry (parameters set) and the two kinds that keep
        // none.
        if (query.parameters || query.type == QueryType::PassThrough ||
            query.type == QueryType::DataDefinition)
            continue;
        NameNotingCatalogue noting(catalogue);
        try {
            sql::CompiledQuery compiled = sql::compile(query.sql, noting);
            catalogue.storeEntry(query.name, query.sql, compiled.parameters, noting.names());
        } catch (const EngineError&) {
            // Left without one: it raises its error when it is read.
        }
    }
}

std::unique_ptr<ParameterCollection> parameterCollection(
    const std::vector<sql::ParameterInfo>& parameters) {
    auto collection = std::make_unique<ParameterCollection>();
    collection->items().reserve(parameters.size());
    for (const sql::ParameterInfo& parameter : parameters)
        collection->items().emplace_back(parameter.name, parameter.type);
    return collection;
}

void Catalogue::storeEntry(std::string_view name, const std::string& sql,
                           const std::vector<sql::ParameterInfo>& parameters,
                           const std::set<std::string>& namesRead) {
    // Matches on the sql as well as the name, so an entry compiled from SQL the row no longer
    // holds writes nothing. The stamp is read in the same statement, so it is the schema version
    // this transaction sees.
    auto update = connection_.cached(
        std::string("UPDATE \"") + kSysQueries +
            "\" SET parameters = ?3, names_read = ?4, stamp = (SELECT schema_version FROM "
            "pragma_schema_version) WHERE name = ?1 AND sql = ?2",
        kDatabaseSource);
    update->bindText(1, name);
    update->bindText(2, sql);
    update->bindText(3, encodeParameters(parameters));
    update->bindText(4, encodeNamesRead(namesRead));
    update->step();
}

void Catalogue::forgetEntriesReading(std::string_view name) {
    // A NULL parameters column is what marks a row as having no entry. Only entries whose
    // names_read holds the folded name are cleared.
    auto update = connection_.cached(std::string("UPDATE \"") + kSysQueries +
                                         "\" SET parameters = NULL WHERE parameters IS NOT NULL "
                                         "AND instr(names_read, ?1) > 0",
                                     kDatabaseSource);
    update->bindText(1, nameReadPattern(name));
    update->step();
}

void Catalogue::restampEntries(int64_t stamp) {
    // Entries current at the old version move to the new one. An entry stamped earlier keeps its
    // stale stamp and is made again on its next read.
    auto update = connection_.cached(
        std::string("UPDATE \"") + kSysQueries +
            "\" SET stamp = (SELECT schema_version FROM pragma_schema_version) WHERE stamp = ?1",
        kDatabaseSource);
    update->bindInt(1, stamp);
    update->step();
}

bool Catalogue::hasEntriesToKeepRight(int64_t stamp) const {
    // True when some row still holds parameters or carries this stamp; LIMIT 1 stops at the first
    // such row.
    auto select = connection_.cached(std::string("SELECT 1 FROM \"") + kSysQueries +
                                         "\" WHERE parameters IS NOT NULL OR stamp = ?1 LIMIT 1",
                                     kDatabaseSource);
    select->bindInt(1, stamp);
    return select->step();
}

int64_t Catalogue::schemaVersion() const {
    // The version SQLite moves on each change of the schema, and the value that entries are
    // stamped against.
    auto pragma = connection_.cached("PRAGMA schema_version", kDatabaseSource);
    pragma->step();
    return pragma->columnInt(0);
}

}  // namespace tavrix::engine

// The rows of the saved queries' entries (running/QueryEntry.h) in the catalogue.
#include "engine/storage/Connection.h"
#include "engine/systables/QueryEntryText.h"
#include "engine/systables/SystemCatalogue.h"

namespace tavrix::engine {

namespace {

const std::string kDatabaseSource = kSourceDatabase;

}  // namespace

// Updates only a row whose name and SQL both match, so a query whose text has changed since it was
// saved gains nothing and no row is inserted. The stamp is taken from the database's own schema
// version in the same statement, so it matches what schemaVersion would read at that moment.
void SystemCatalogue::storeEntry(std::string_view name, const std::string& sql,
                                 const std::vector<sql::ParameterInfo>& parameters,
                                 const std::set<std::string>& namesRead) {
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

// Clears the parameters of every row whose encoded names_read contains the encoded name as a
// substring, so nameReadPattern and encodeNamesRead must produce matching forms. Rows already
// cleared are skipped.
void SystemCatalogue::forgetEntriesReading(std::string_view name) {
    auto update = connection_.cached(std::string("UPDATE \"") + kSysQueries +
                                         "\" SET parameters = NULL WHERE parameters IS NOT NULL "
                                         "AND instr(names_read, ?1) > 0",
                                     kDatabaseSource);
    update->bindText(1, nameReadPattern(name));
    update->step();
}

// Moves every row carrying the given stamp onto the current schema version; rows with any other
// stamp keep theirs.
void SystemCatalogue::restampEntries(int64_t stamp) {
    auto update = connection_.cached(
        std::string("UPDATE \"") + kSysQueries +
            "\" SET stamp = (SELECT schema_version FROM pragma_schema_version) WHERE stamp = ?1",
        kDatabaseSource);
    update->bindInt(1, stamp);
    update->step();
}

bool SystemCatalogue::hasEntriesToKeepRight(int64_t stamp) const {
    // LIMIT 1 ends the scan at the first matching row, so step() answers whether any row has
    // parameters kept or carries the given stamp.
    auto select = connection_.cached(std::string("SELECT 1 FROM \"") + kSysQueries +
                                         "\" WHERE parameters IS NOT NULL OR stamp = ?1 LIMIT 1",
                                     kDatabaseSource);
    select->bindInt(1, stamp);
    return select->step();
}

int64_t SystemCatalogue::schemaVersion() const {
    auto pragma = connection_.cached("PRAGMA schema_version", kDatabaseSource);
    pragma->step();
    return pragma->columnInt(0);
}

}  // namespace tavrix::engine

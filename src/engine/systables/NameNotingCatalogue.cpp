/*
 * Passes each of its four lookups to the inner catalogue after adding the folded name to names_,
 * so names_ gathers every name asked about, found or not.
 */
#include "engine/systables/NameNotingCatalogue.h"

#include "engine/systables/QueryEntryText.h"

namespace tavrix::engine {

std::optional<sql::TableShape> NameNotingCatalogue::findTable(std::string_view name) const {
    // The name is noted before the lookup, so it is recorded even when the inner call finds
    // nothing or throws.
    names_.insert(foldName(name));
    return inner().findTable(name);
}

std::optional<std::string> NameNotingCatalogue::findQuerySql(std::string_view name,
                                                             std::string* storedName) const {
    names_.insert(foldName(name));
    return inner().findQuerySql(name, storedName);
}

std::optional<std::vector<std::vector<std::string>>> NameNotingCatalogue::findUniqueKeys(
    std::string_view table) const {
    names_.insert(foldName(table));
    return inner().findUniqueKeys(table);
}

std::optional<sql::StoredTable> NameNotingCatalogue::findStoredTable(std::string_view name) const {
    names_.insert(foldName(name));
    return inner().findStoredTable(name);
}

}  // namespace tavrix::engine

/*
 * Default answers for a catalogue that reaches no other database. An external table lookup always
 * throws kNoSuchSource naming the Connect. A new external table is refused the same way, because
 * it calls the same lookup.
 */
#include "engine/contract/CatalogueView.h"

#include "engine/base/EngineError.h"
#include "engine/base/ErrorNumbers.h"

namespace tavrix::engine::sql {

TableShape CatalogueView::findExternalTable(std::string_view connect, std::string_view) const {
    throw EngineError(err::kNoSuchSource,
                      "Could not find a driver for the database '" + std::string(connect) +
                          "': no other database can be reached from here.",
                      "");
}

TableShape CatalogueView::findExternalNewTable(std::string_view connect,
                                               std::string_view name) const {
    return findExternalTable(connect, name);  // refuses: no other database is reachable
}

}  // namespace tavrix::engine::sql

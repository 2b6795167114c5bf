#pragma once
// Saving, refreshing and removing a file's attached tables, and reaching their sources
// when the file is opened (LinkSource.h says what a source is).

#include <optional>
#include <string>
#include <vector>

#include "engine/systables/SystemCatalogue.h"

namespace tavrix::engine {

class Connection;
struct DatabaseState;

// Attaches the sources of every attached table of the file the connection has just opened,
// before it joins any transaction. A source that cannot be reached is left unattached: the
// file opens all the same, queries over its own tables run, and a statement reaching the
// table fails with the reason (3024 with the back-end's path, say).
void attachLinkedTables(Connection& connection);

// Saves the link with the fields its source has now, attaching the source when it is not
// yet; `created` is kept when the link is refreshed, and now when it is new. Saved queries'
// entries that read its name no longer hold. Gives the fields saved.
std::vector<sql::ColumnDef> saveLink(DatabaseState& database, const LinkRecord& link,
                                     std::optional<Date> created, const std::string& source);

// Removes the link and its fields from the catalogue; the source is left as it is.
void removeLink(DatabaseState& database, const std::string& name, const std::string& source);

}  // namespace tavrix::engine

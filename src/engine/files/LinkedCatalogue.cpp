/*
 * Wraps SystemCatalogue for the compiler. findTable asks the stored catalogue and, when the record
 * is a link, lets the link's LinkSource set where its rows are. The external lookups build a
 * source from a Connect each time they are called. findUniqueKeys goes through findTable, so an
 * attached table's keys come from its source.
 */
#include "engine/files/LinkedCatalogue.h"

#include "engine/files/LinkSource.h"
#include "engine/server/ServerTables.h"

namespace tavrix::engine {

std::optional<sql::TableShape> LinkedCatalogue::findTable(std::string_view name) const {
    LinkRecord link;
    // link is filled only for a link record; a local table leaves connect empty and is returned as
    // stored.
    std::optional<sql::TableShape> shape = catalogue_.findTable(name, &link);
    if (shape && !link.connect.empty())
        linkSourceFor(link.connect, link.sourceTable)->locate(catalogue_.connection(), *shape);
    return shape;
}

sql::TableShape LinkedCatalogue::findExternalTable(std::string_view connect,
                                                   std::string_view name) const {
    auto source = linkSourceFor(std::string(connect), std::string(name));
    sql::TableShape shape = source->describe(catalogue_.connection());
    // describe reaches the source, and locate then points the shape at where the compiled SQL
    // finds the rows.
    source->locate(catalogue_.connection(), shape);
    return shape;
}

sql::TableShape LinkedCatalogue::findExternalNewTable(std::string_view connect,
                                                      std::string_view name) const {
    // Only the name is set; locateNew checks that the name is free in the target and sets the
    // location, with no columns.
    sql::TableShape shape;
    shape.name = std::string(name);
    linkSourceFor(std::string(connect), std::string(name))
        ->locateNew(catalogue_.connection(), shape);
    return shape;
}

std::optional<std::vector<std::vector<std::string>>> LinkedCatalogue::findUniqueKeys(
    std::string_view table) const {
    // An attached table's keys are its source table's, in the schema its rows are in.
    std::string schema = "main";
    std::string stored(table);
    if (std::optional<sql::TableShape> link = findTable(table); link && !link->schema.empty()) {
        // A server table's are the server's: its primary key and unique indexes.
        if (!link->server.empty())
            return server::describeServerUniqueKeys("ODBC;" + link->server, link->serverSource);
        schema = link->schema;
        stored = link->sourceTable;
    }
    // For a file link, this asks for the source table's name in the attached schema. Otherwise it
    // asks for the name as given, in "main".
    return catalogue_.uniqueKeys(stored, schema);
}

}  // namespace tavrix::engine

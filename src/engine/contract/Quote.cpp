/*
 * Both quoting forms wrap the text in one quote character and double each occurrence of that
 * character inside it, so x'y becomes 'x''y'. A table reference uses the attached schema and
 * source table when a schema is set, and the table's own name otherwise.
 */
#include "engine/contract/Quote.h"

namespace tavrix::engine::sql {

namespace {
std::string quoteWith(std::string_view text, char quote) {
    std::string out;
    out.reserve(text.size() + 2);
    out += quote;
    for (char c : text) {
        if (c == quote) out += quote;
        out += c;
    }
    out += quote;
    return out;
}
}  // namespace

std::string quoteIdentifier(std::string_view name) { return quoteWith(name, '"'); }

std::string tableReference(const TableShape& shape) {
    if (shape.schema.empty()) return quoteIdentifier(shape.name);
    return quoteIdentifier(shape.schema) + "." + quoteIdentifier(shape.sourceTable);
}

std::string quoteTextLiteral(std::string_view text) { return quoteWith(text, '\''); }

}  // namespace tavrix::engine::sql

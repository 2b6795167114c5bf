/*
 * Drives the parser, binder and emitter. parseSummary only parses, to report the statement type
 * and declared parameters. compile binds the parsed statement against the catalogue, then emits it
 * with the binder's parameter list, which the emitter needs complete.
 */
#include "Compiler.h"

#include "Binder.h"
#include "Emitter.h"
#include "Parser.h"

namespace tavrix::engine::sql {

ParsedSummary parseSummary(std::string_view jetSql) {
    Statement statement = parseStatement(jetSql);
    ParsedSummary summary;
    summary.type = statement.type;
    for (const ParameterDecl& d : statement.declared)
        summary.declaredParameters.push_back(ParameterInfo{d.name, d.type});
    return summary;
}

CompiledQuery compile(std::string_view jetSql, const CatalogueView& catalogue) {
    Statement statement = parseStatement(jetSql);
    Binder binder(catalogue);
    binder.bind(statement);
    CompiledQuery query;
    query.type = statement.type;
    query.parameters = binder.parameters();
    // The emitter takes the bound parameters, so bind must come first.
    Emitter(query.parameters).emit(statement, query);
    return query;
}

}  // namespace tavrix::engine::sql

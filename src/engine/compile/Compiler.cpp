/*
 * Turns Jet SQL text into a CompiledQuery. Every entry point runs the same pipeline: parse, bind
 * against the catalogue, then emit. The entry points differ only in which emitter options they
 * switch on, and parseSummary stops after parsing. The binder's parameter list is stored in the
 * query before the emitter is built over it. The emitter can therefore number lifted literals and
 * pivot values after the query's own parameters.
 */
#include "engine/compile/Compiler.h"

#include "engine/bind/Binder.h"
#include "engine/emit/Emitter.h"
#include "engine/parse/Parser.h"

namespace tavrix::engine::sql {

ParsedSummary parseSummary(std::string_view jetSql) {
    Statement statement = parseStatement(jetSql);
    ParsedSummary summary;
    summary.type = statement.type;
    for (const ParameterDecl& d : statement.declared)
        summary.declaredParameters.push_back(ParameterInfo{d.name, d.type});
    return summary;
}

namespace {

// Both options are given to the emitter before emit runs, because emit writes the SQL and the
// bound positions in one pass. The crosstab plan is created by emit, so the original text is put
// into it only afterwards. The second compile, with the pivot values, then parses the very same
// statement.
CompiledQuery compileStatement(std::string_view jetSql, const CatalogueView& catalogue,
                               const std::vector<Value>* pivotValues,
                               std::vector<int>* liftedPositions = nullptr) {
    Statement statement = parseStatement(jetSql);
    Binder binder(catalogue);
    binder.bind(statement);
    CompiledQuery query;
    query.type = statement.type;
    query.parameters = binder.parameters();
    Emitter emitter(query.parameters);
    if (pivotValues) emitter.usePivotValues(*pivotValues);
    if (liftedPositions) emitter.liftValueLiterals(*liftedPositions);
    emitter.emit(statement, query);
    if (query.crosstab) query.crosstab->jetSql = std::string(jetSql);
    return query;
}

}  // namespace

CompiledQuery compile(std::string_view jetSql, const CatalogueView& catalogue) {
    return compileStatement(jetSql, catalogue, nullptr);
}

CompiledQuery compileLiftingValues(std::string_view jetSql, const CatalogueView& catalogue,
                                   std::vector<int>& liftedPositions) {
    return compileStatement(jetSql, catalogue, nullptr, &liftedPositions);
}

CompiledQuery compileCrosstab(std::string_view jetSql, const CatalogueView& catalogue,
                              const std::vector<Value>& pivotValues) {
    return compileStatement(jetSql, catalogue, &pivotValues);
}

}  // namespace tavrix::engine::sql

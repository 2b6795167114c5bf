#pragma once
// The Jet SQL compiler: parses a Jet SQL text, binds it against a database's
// catalogue and emits the SQLite statements that run it. This is the compiler's entry:
// it includes the shapes it shares with the engine, and the quoting and SQL functions
// every user of compiled statements needs.

#include <string_view>
#include <vector>

#include "engine/base/JetType.h"
#include "engine/contract/CatalogueView.h"
#include "engine/contract/CompiledQuery.h"
#include "engine/contract/Quote.h"
#include "engine/contract/TableShape.h"
#include "engine/functions/SqlFunctions.h"
#include "engine/value/Value.h"

namespace tavrix::engine::sql {

// Parses only: the query's type, and its declared parameters. Throws EngineError
// (a syntax error with its number and position) when the text does not parse.
struct ParsedSummary {
    QueryType type = QueryType::Select;
    std::vector<ParameterInfo> declaredParameters;
};
ParsedSummary parseSummary(std::string_view jetSql);

// Parses, binds and emits. Throws EngineError with Jet's number, our description and
// the character position of the fault. Error sources are left empty; the caller sets them.
CompiledQuery compile(std::string_view jetSql, const CatalogueView& catalogue);

// Compiles as compile does, except that the values of an INSERT ... VALUES that are one literal
// are bound instead of written into the SQL: the k-th as ?<parameters.size() + 1 + k>, in its
// storage form (see LiteralShape.h); where each starts in the text goes to liftedPositions.
CompiledQuery compileLiftingValues(std::string_view jetSql, const CatalogueView& catalogue,
                                   std::vector<int>& liftedPositions);

// Compiles a crosstab for the pivot values its CrosstabPlan found: one column for each, named
// by its text (Null as "<>"). Pivot value k binds as ?<parameters.size() + 1 + k>, after the
// query's own parameters.
CompiledQuery compileCrosstab(std::string_view jetSql, const CatalogueView& catalogue,
                              const std::vector<Value>& pivotValues);

}  // namespace tavrix::engine::sql

/*
 * Looks up the temporary QueryDef by name in the database held open for the run, raising the
 * engine's closed-object error when none is held.
 */
#include "run/TempQueryDef.h"

#include "shared/AppState.h"
#include "shared/TempQueryDefName.h"

namespace tavrix::run {

engine::QueryDef& CurrentTempQueryDef(shared::AppState& state) {
    if (!state.CurrentDb)
        throw engine::EngineError(engine::err::kObjectClosed,
                                  "No database is held open for the run.", engine::kSourceDatabase);
    return state.CurrentDb->QueryDefs().Item(shared::kTempQueryDefName.toStdString());
}

}  // namespace tavrix::run

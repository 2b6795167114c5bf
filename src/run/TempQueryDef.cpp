#include "run/TempQueryDef.h"

#include "app/AppState.h"
#include "catalogue/QueryDefGrid.h"

namespace tavrix::run {

engine::QueryDef& CurrentTempQueryDef(app::AppState& state) {
    if (!state.CurrentDb)
        throw engine::EngineError(3420, "No database is held open for the run.",
                                  engine::kSourceDatabase);
    return state.CurrentDb->QueryDefs().Item(catalogue::kTempQueryDefName.toStdString());
}

}  // namespace tavrix::run

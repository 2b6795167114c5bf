/*
 * Reloads the three grids from lblDB's path; the column grid comes last because it reads
 * grdTables, which is already filled by then.
 */
#include "catalogue/ReloadGrids.h"

#include "catalogue/QueryDefGrid.h"
#include "catalogue/TableGrids.h"
#include "shared/MainWindowParts.h"
#include "shared/PanelLabel.h"

namespace tavrix::catalogue {

void ReloadGrids(shared::MainWindowParts& form) {
    shared::AppState& state = form.State();
    // LoadQueryDefGrid's answer is not read; it is always true.
    LoadQueryDefGrid(state, *form.lblDB, *form.grdQDefs, *form.lblSize);
    LoadTableGrid(state, *form.lblDB, *form.grdTables, *form.lblSize);
    LoadColumnGrid(state, *form.lblDB, *form.grdTables, *form.grdColumns, *form.lblSize);
}

}  // namespace tavrix::catalogue

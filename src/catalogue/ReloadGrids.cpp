#include "catalogue/ReloadGrids.h"

#include "app/PanelLabel.h"
#include "app/frmMain.h"
#include "catalogue/QueryDefGrid.h"
#include "catalogue/TableGrids.h"

namespace tavrix::catalogue {

void ReloadGrids(app::frmMain& form) {
    app::AppState& state = form.State();
    LoadQueryDefGrid(state, *form.lblDB, *form.grdQDefs, *form.lblSize);
    LoadTableGrid(state, *form.lblDB, *form.grdTables, *form.lblSize);
    LoadColumnGrid(state, *form.lblDB, *form.grdTables, *form.grdColumns, *form.lblSize);
}

}  // namespace tavrix::catalogue

#include "catalogue/SelDB.h"

#include <QPushButton>

#include "catalogue/ChosenDatabase.h"
#include "catalogue/Hourglass.h"
#include "catalogue/QueryDefGrid.h"
#include "catalogue/QueryDefSelection.h"
#include "catalogue/TableGrids.h"
#include "shared/GridSelection.h"
#include "shared/MainWindowParts.h"
#include "shared/PanelLabel.h"
#include "shared/TextBox.h"
#include "store/Errors.h"
#include "ui/Grid.h"
#include "ui/Platform.h"

namespace tavrix::catalogue {

namespace {

constexpr int kOpenDialogHelpContext = 10;

// The dialog starts on the database chosen last, accepts only an existing, writable file and
// its Help button opens the dialog's topic.
void SetUpOpenDialog(ui::OpenFileRequest& cdlgOpen, const shared::AppState& state) {
    cdlgOpen.defaultExtension = QStringLiteral("MDB");
    cdlgOpen.filter = QStringLiteral("Jet DB (*.MDB)|*.MDB");
    cdlgOpen.help = ui::HelpRequest{state.HelpFile, kOpenDialogHelpContext};
    cdlgOpen.fileName = state.LastDB;
    cdlgOpen.fileMustExist = true;
    cdlgOpen.noReadOnlyFile = true;
}

void EnableDatabaseCommands(shared::MainWindowParts& form) {
    for (QPushButton* command : {form.cmdAdd, form.cmdChg, form.cmdDel, form.cmdExecute,
                                 form.cmdPasteCol, form.cmdPasteTbl, form.cmdPrint}) {
        command->setEnabled(true);
    }
}

}  // namespace

void SelDB(shared::MainWindowParts& form) {
    shared::AppState& state = form.State();
    store::ErrorState error;
    bool mayReplace = false;
    if (!error.run([&] { mayReplace = form.OkToReplaceSql(); }) || !mayReplace) return;

    std::optional<QString> chosen;
    error.run([&] { SetUpOpenDialog(form.cdlgOpen, state); });
    error.run([&] { chosen = state.Platform.openFile(form.cdlgOpen, ui::CancelMode::AsError); });
    // Cancelled, or the dialog could not be shown: nothing changes.
    if (error.failed() || !chosen || chosen->isEmpty()) return;
    // A file that is no database of ours has been reported (or imported) by now; the previous
    // database, its path and its grids stay as they were.
    std::optional<QString> path;
    if (!error.run([&] { path = DatabaseToOpen(state, *chosen); }) || !path) return;

    // From here on a step that fails is skipped and the next one runs. The path is kept as
    // the dialog spelled it: on a file system that tells letter case apart, another spelling
    // names another file or none.
    form.Window().repaint();
    const Hourglass hourglass;
    error.run([&] {
        form.lblDB->setCaption(*path);
        state.LastDB = form.lblDB->Caption();
    });
    error.run([&] { LoadQueryDefGrid(state, *form.lblDB, *form.grdQDefs, *form.lblSize); });
    error.run([&] { LoadTableGrid(state, *form.lblDB, *form.grdTables, *form.lblSize); });
    error.run([&] {
        LoadColumnGrid(state, *form.lblDB, *form.grdTables, *form.grdColumns, *form.lblSize);
    });
    error.run([&] {
        if (form.grdQDefs->Rows() < 2) return;
        shared::SelectQueryDefRow(*form.grdQDefs, 1);
        ShowQueryDefSql(state, *form.lblDB, *form.grdQDefs, *form.txtSQL);
    });
    error.run([&] { EnableDatabaseCommands(form); });
    error.run([&] { form.txtSQL->setFocus(); });
}

}  // namespace tavrix::catalogue

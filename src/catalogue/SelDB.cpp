#include "catalogue/SelDB.h"

#include <QGuiApplication>
#include <QPushButton>

#include "app/PanelLabel.h"
#include "app/TextBox.h"
#include "app/frmMain.h"
#include "catalogue/ReloadGrids.h"
#include "store/Errors.h"
#include "store/PathCase.h"
#include "ui/Platform.h"

namespace tavrix::catalogue {

namespace {

constexpr int kOpenDialogHelpContext = 10;

// The dialog accepts only an existing, writable file; its Help button opens the dialog's topic.
void SetUpOpenDialog(ui::OpenFileRequest& cdlgOpen, const app::AppState& state) {
    cdlgOpen.defaultExtension = QStringLiteral("MDB");
    cdlgOpen.filter = QStringLiteral("Jet DB (*.MDB)|*.MDB");
    cdlgOpen.help = ui::HelpRequest{state.HelpFile, kOpenDialogHelpContext};
    // LastDB is kept in upper case; the dialog starts on the file it names.
    cdlgOpen.fileName = store::ResolvePathCase(state.LastDB);
    cdlgOpen.fileMustExist = true;
    cdlgOpen.noReadOnlyFile = true;
}

void EnableDatabaseCommands(app::frmMain& form) {
    for (QPushButton* command : {form.cmdAdd, form.cmdChg, form.cmdDel, form.cmdExecute,
                                 form.cmdPasteCol, form.cmdPasteTbl, form.cmdPrint}) {
        command->setEnabled(true);
    }
}

// The hourglass while the database loads; the arrow again when it is done.
class Hourglass {
  public:
    Hourglass() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QGuiApplication::restoreOverrideCursor(); }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

}  // namespace

void SelDB(app::frmMain& form) {
    app::AppState& state = form.State();
    store::ErrorState error;
    bool mayReplace = false;
    if (!error.run([&] { mayReplace = form.OkToReplaceSql(); }) || !mayReplace) return;

    std::optional<QString> chosen;
    error.run([&] { SetUpOpenDialog(form.cdlgOpen, state); });
    error.run([&] { chosen = state.Platform.openFile(form.cdlgOpen, ui::CancelMode::AsError); });
    // Cancelled, or the dialog could not be shown: nothing changes.
    if (error.failed() || !chosen || chosen->isEmpty()) return;

    form.repaint();
    Hourglass hourglass;
    error.run([&] {
        form.lblDB->setCaption(chosen->toUpper());
        state.LastDB = form.lblDB->Caption();
    });
    error.run([&] {
        ReloadGrids(*form.lblDB, *form.grdQDefs, *form.grdTables, *form.grdColumns, *form.lblSize);
    });
    error.run([&] { EnableDatabaseCommands(form); });
    error.run([&] { form.txtSQL->setFocus(); });
}

}  // namespace tavrix::catalogue

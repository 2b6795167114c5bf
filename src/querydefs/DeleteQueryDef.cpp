/*
 * Asks the question, opens the user database into AppState's CurrentDb, deletes the QueryDef named
 * by the selection, removes its row and closes the database. A scope guard empties CurrentDb on
 * every exit, including when the engine throws, and the error then goes on to the caller.
 */
#include "querydefs/DeleteQueryDef.h"

#include <QScopeGuard>

#include "engine/api/Engine.h"
#include "shared/GridSelection.h"
#include "shared/MainWindowParts.h"
#include "shared/PanelLabel.h"
#include "store/UserDatabase.h"
#include "ui/Grid.h"
#include "ui/Platform.h"

namespace tavrix::querydefs {

namespace {

bool AgreesToDelete(ui::Platform& platform, const QString& name) {
    ui::MessageBoxRequest question;
    question.text = QStringLiteral("Delete Querydef <") + name + QStringLiteral("> ?");
    question.buttons = ui::MsgButtons::YesNo;
    question.icon = ui::MsgIcon::Question;
    return platform.messageBox(question) == ui::MsgAnswer::Yes;
}

}  // namespace

bool DeleteQueryDef(shared::MainWindowParts& form) {
    shared::AppState& state = form.State();
    ui::Grid& grid = *form.grdQDefs;
    const QString name = shared::SelectedName(grid);
    if (!AgreesToDelete(state.Platform, name)) return false;

    {
        // The guard is set up before the open, so a failed open or delete still leaves CurrentDb
        // reset.
        const auto release = qScopeGuard([&] { state.CurrentDb.reset(); });
        state.CurrentDb = store::OpenUserDatabase(state.DBEngine, form.lblDB->Caption());
        state.CurrentDb->QueryDefs().Delete(name.toStdString());
        // The heading row stays as the grid's only row, an ordinary one, when the last
        // QueryDef goes.
        if (grid.Rows() == 2) grid.setFixedRows(0);
        // The row removed is the one where the selection starts.
        grid.RemoveItem(grid.SelStartRow());
        state.CurrentDb->Close();
    }
    return true;
}

}  // namespace tavrix::querydefs

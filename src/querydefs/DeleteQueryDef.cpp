#include "querydefs/DeleteQueryDef.h"

#include <QScopeGuard>

#include "app/PanelLabel.h"
#include "app/TextBox.h"
#include "app/frmMain.h"
#include "catalogue/GridSelection.h"
#include "catalogue/QueryDefSelection.h"
#include "engine/api/Engine.h"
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

void DeleteQueryDef(app::frmMain& form) {
    app::AppState& state = form.State();
    ui::Grid& grid = *form.grdQDefs;
    const QString name = catalogue::SelectedName(grid);
    if (!AgreesToDelete(state.Platform, name)) return;

    {
        const auto release = qScopeGuard([&] { state.CurrentDb.reset(); });
        state.CurrentDb = store::OpenUserDatabase(state.DBEngine, form.lblDB->Caption());
        state.CurrentDb->QueryDefs().Delete(name.toStdString());
        // The heading row stays as the grid's only row, an ordinary one, when the last
        // QueryDef goes.
        if (grid.Rows() == 2) grid.setFixedRows(0);
        grid.RemoveItem(grid.SelStartRow());
        state.CurrentDb->Close();
    }
    catalogue::QueryDefGridClick(form);
    form.txtSQL->setFocus();
}

}  // namespace tavrix::querydefs

#include "querydefs/ChangeQueryDef.h"

#include "catalogue/QueryDefGrid.h"
#include "engine/api/Engine.h"
#include "querydefs/QueryErrorBox.h"
#include "querydefs/SelectedQueryDef.h"
#include "querydefs/TempQueryDefCheck.h"
#include "shared/GridSelection.h"
#include "shared/MainWindowParts.h"
#include "shared/TextBox.h"
#include "ui/Grid.h"
#include "ui/Platform.h"

namespace tavrix::querydefs {

namespace {

// The question tells whether the SQL window still holds the text last loaded or saved, letter
// case and spaces counting.
bool AgreesToSave(shared::AppState& state, const QString& name, const QString& sql) {
    ui::MessageBoxRequest question;
    question.text = sql == state.LoadedSql
                        ? QStringLiteral("No changes have been made to ") + name +
                              QStringLiteral(". Save anyway ? ")
                        : QStringLiteral("Save changes to ") + name + QStringLiteral("?");
    question.buttons = ui::MsgButtons::YesNo;
    question.icon = ui::MsgIcon::Question;
    return state.Platform.messageBox(question) == ui::MsgAnswer::Yes;
}

void ConfirmSaved(ui::Platform& platform, const QString& name) {
    ui::MessageBoxRequest box;
    box.text = name + QStringLiteral(" has been saved.");
    platform.messageBox(box);
}

}  // namespace

void ChangeQueryDef(shared::MainWindowParts& form) {
    shared::AppState& state = form.State();
    ui::Grid& grid = *form.grdQDefs;
    const QString name = shared::SelectedName(grid);
    if (!AgreesToSave(state, name, form.txtSQL->Text())) return;

    TempQueryDefCheck check(form);
    store::ErrorState& error = check.Error();
    check.OpenAndDropTemp();
    const std::unique_ptr<engine::QueryDef> temp = check.CreateTemp();
    // A refused text is reported with the engine's own reason: fetching the temporary QueryDef
    // that was never stored could only add "not found" and hide what is wrong with the SQL.
    if (!error.failed()) check.CountTempParameters();
    if (error.failed()) {
        check.Fail(kErrorInQuery);
        return;
    }
    check.ShowTempRow(*temp);

    // The QueryDef replaced, rewritten and confirmed is always the one named in the question,
    // whatever rows were removed or appended around it meanwhile.
    bool rowFound = false;
    error.run([&] { rowFound = KeepSelectionOn(grid, name); });
    auto named = [&]() -> engine::QueryDef& {
        return check.Db().QueryDefs().Item(name.toStdString());
    };
    // The replacement is checked on its own: a QueryDef gone meanwhile or a file that can't be
    // written is reported and never confirmed.
    if (!error.run([&] { named().SetSQL(check.Sql().toStdString()); })) {
        check.Fail(kErrorInQuery);
        return;
    }
    if (rowFound) {
        error.run([&] {
            catalogue::LoadQueryDefRow(state.Platform, grid, *form.lblSize,
                                       static_cast<int16_t>(grid.Row()), named());
        });
    }
    check.CloseDb();
    form.txtSQL->setFocus();
    error.run([&] { ConfirmSaved(state.Platform, name); });
    state.LoadedSql = check.Sql();
}

}  // namespace tavrix::querydefs

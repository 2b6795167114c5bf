#include "querydefs/AddQueryDef.h"

#include <optional>

#include "catalogue/QueryDefGrid.h"
#include "engine/api/Engine.h"
#include "querydefs/QueryErrorBox.h"
#include "querydefs/TempQueryDefCheck.h"
#include "shared/GridCell.h"
#include "shared/GridSelection.h"
#include "shared/MainWindowParts.h"
#include "shared/TextBox.h"
#include "ui/Grid.h"
#include "ui/Platform.h"

namespace tavrix::querydefs {

namespace {

void ReportNoText(ui::Platform& platform) {
    ui::MessageBoxRequest box;
    box.text = QStringLiteral("Query has no text");
    box.icon = ui::MsgIcon::Warning;
    platform.messageBox(box);
}

std::optional<QString> AskNewName(ui::Platform& platform) {
    ui::InputBoxRequest prompt;
    prompt.prompt = QStringLiteral("Enter name for the new QueryDef ...");
    return platform.inputBox(prompt);
}

}  // namespace

void AddQueryDef(shared::MainWindowParts& form) {
    shared::AppState& state = form.State();
    // Only spaces make a text blank: line breaks and tabs go on to the check.
    if (shared::TrimSpaces(form.txtSQL->Text()).isEmpty()) {
        ReportNoText(state.Platform);
        return;
    }
    TempQueryDefCheck check(form);
    store::ErrorState& error = check.Error();
    check.OpenAndDropTemp();
    const std::unique_ptr<engine::QueryDef> temp = check.CreateTemp();
    if (error.failed()) {
        check.Fail(kErrorInQuery);
        return;
    }
    check.CountTempParameters();
    if (error.failed()) {
        check.Fail(kErrorInQuery);
        return;
    }
    check.ShowTempRow(*temp);

    // Cancel and an empty answer are the same: the temporary QueryDef and its row stay.
    const QString name = AskNewName(state.Platform).value_or(QString());
    if (name.isEmpty()) {
        check.CloseDb();
        return;
    }
    // Only the creation's own failure is reported here: an earlier, skipped failure (writing the
    // temporary row) must not make a QueryDef that was created look refused.
    if (!error.run(
            [&] { check.Db().CreateQueryDef(name.toStdString(), check.Sql().toStdString()); })) {
        check.Fail(kErrorCreatingQueryDef);
        return;
    }

    // The new QueryDef is stored; it is read back from a fresh open, appended after every row
    // (the temporary row included) and selected. A failure here leaves the grid as it was.
    check.CloseDb();
    check.OpenDb();
    ui::Grid& grid = *form.grdQDefs;
    error.run([&] {
        engine::QueryDef& added = check.Db().QueryDefs().Item(name.toStdString());
        grid.setRows(grid.Rows() + 1);
        const auto row = static_cast<int16_t>(grid.Rows() - 1);
        catalogue::LoadQueryDefRow(state.Platform, grid, *form.lblSize, row, added);
        shared::SelectQueryDefRow(grid, row);
    });
    check.CloseDb();
    state.LoadedSql = check.Sql();
    form.txtSQL->setFocus();
}

}  // namespace tavrix::querydefs

#include "catalogue/QueryDefSelection.h"

#include <QLabel>

#include "shared/AppState.h"
#include "shared/GridCell.h"
#include "shared/GridSelection.h"
#include "shared/MainWindowParts.h"
#include "shared/PanelLabel.h"
#include "shared/TextBox.h"
#include "store/UserDatabase.h"
#include "ui/Grid.h"

namespace tavrix::catalogue {

namespace {

// A selection dragged over several rows shrinks to its last row.
void narrowToLastRow(ui::Grid& grid) { shared::SelectQueryDefRow(grid, grid.SelEndRow()); }

}  // namespace

void ShowQueryDefSql(shared::AppState& state, const QLabel& dbLabel, ui::Grid& grid,
                     shared::TextBox& sqlBox) {
    const QString name = shared::SelectedName(grid);
    state.SelectedQdRow = static_cast<int16_t>(grid.SelStartRow());
    if (grid.Row() <= 0 || shared::TrimSpaces(name).isEmpty()) return;

    auto db = store::OpenUserDatabase(state.DBEngine, dbLabel.text());
    sqlBox.setText(QString::fromStdString(db->QueryDefs().Item(name.toStdString()).SQL()));
    sqlBox.repaint();
    db->Close();
    state.LoadedSql = sqlBox.Text();
}

void QueryDefGridClick(shared::MainWindowParts& form) {
    shared::AppState& state = form.State();
    ui::Grid& grid = *form.grdQDefs;
    // A grid holding its heading row alone goes through the same steps: ShowQueryDefSql
    // loads nothing from a heading.
    if (!form.OkToReplaceSql()) {
        // The row loaded last may have gone with a reload that shortened the grid.
        if (state.SelectedQdRow < grid.Rows()) {
            grid.setSelStartRow(state.SelectedQdRow);
            grid.setSelEndRow(state.SelectedQdRow);
        }
        return;
    }
    narrowToLastRow(grid);
    ShowQueryDefSql(state, *form.lblDB, grid, *form.txtSQL);
    form.txtSQL->setFocus();
}

bool LoadQueryDefToRun(shared::MainWindowParts& form) {
    ui::Grid& grid = *form.grdQDefs;
    if (!form.OkToReplaceSql()) return false;
    narrowToLastRow(grid);
    ShowQueryDefSql(form.State(), *form.lblDB, grid, *form.txtSQL);
    return true;
}

}  // namespace tavrix::catalogue

#include "catalogue/QueryDefSelection.h"

#include <QLabel>

#include "app/AppState.h"
#include "app/PanelLabel.h"
#include "app/TextBox.h"
#include "app/frmMain.h"
#include "catalogue/GridCell.h"
#include "catalogue/GridSelection.h"
#include "run/RunSql.h"
#include "store/UserDatabase.h"
#include "ui/Grid.h"

namespace tavrix::catalogue {

namespace {

// A selection dragged over several rows shrinks to its last row.
void narrowToLastRow(ui::Grid& grid) { SelectQueryDefRow(grid, grid.SelEndRow()); }

}  // namespace

void ShowQueryDefSql(app::AppState& state, const QLabel& dbLabel, ui::Grid& grid,
                     app::TextBox& sqlBox) {
    const QString name = SelectedName(grid);
    state.SelectedQdRow = static_cast<int16_t>(grid.SelStartRow());
    if (grid.Row() <= 0 || TrimSpaces(name).isEmpty()) return;

    auto db = store::OpenUserDatabase(state.DBEngine, dbLabel.text());
    sqlBox.setText(QString::fromStdString(db->QueryDefs().Item(name.toStdString()).SQL()));
    sqlBox.repaint();
    db->Close();
    state.LoadedSql = sqlBox.Text();
}

void SelectQueryDefRow(ui::Grid& grid, int row) {
    grid.setSelStartRow(row);
    grid.setSelEndRow(row);
    grid.setSelStartCol(kNameColumn);
    grid.setSelEndCol(grid.Cols() - 1);
}

void QueryDefGridClick(app::frmMain& form) {
    app::AppState& state = form.State();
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

void QueryDefGridDblClick(app::frmMain& form) {
    ui::Grid& grid = *form.grdQDefs;
    // Without a QueryDef row nothing is loaded, and the SQL window's text runs as it stands.
    if (!form.OkToReplaceSql()) return;
    narrowToLastRow(grid);
    ShowQueryDefSql(form.State(), *form.lblDB, grid, *form.txtSQL);
    run::RunSql(form);
    form.txtSQL->setFocus();
}

}  // namespace tavrix::catalogue

/*
 * Carries out the main window's SQL window commands on the controls it is handed: it switches the
 * box between its stored design geometry and an enlarged one, clears it once the unsaved-SQL guard
 * agrees, and stores the design geometry in twips. RememberSqlWindowDesign has to run before the
 * first restore, because the restore places the box from exactly those stored fields.
 */
#include "app/SqlWindowCommands.h"

#include <QPushButton>
#include <cmath>

#include "shared/AppState.h"
#include "shared/TextBox.h"
#include "shared/UnsavedSqlGuard.h"
#include "ui/Twips.h"

namespace tavrix::app {

namespace {

const QString kEnlargedCaption = QStringLiteral("Norm SQL");
const QString kRestoredCaption = QStringLiteral("Max SQL");

// Rounds to the nearest whole twip before narrowing, so 1439.6 twips is kept as 1440, not 1439.
int16_t wholeTwips(double twips) { return static_cast<int16_t>(std::lround(twips)); }

}  // namespace

void ToggleSqlWindowSize(QPushButton& cmdMaxSql, shared::TextBox& txtSQL, const QWidget& grdTables,
                         const QWidget& cmdSelDB, const shared::AppState& state) {
    // The caption is the state. Only "Norm SQL" counts as enlarged, so any other caption,
    // including the design's "MAX SQL", enlarges.
    if (cmdMaxSql.text() == kEnlargedCaption) {
        ui::placeTwips(txtSQL, state.SqlLeft, state.SqlTop, state.SqlWidth, state.SqlHeight);
        cmdMaxSql.setText(kRestoredCaption);
    } else {
        txtSQL.setGeometry(0, 0, grdTables.x(), cmdSelDB.y());
        cmdMaxSql.setText(kEnlargedCaption);
    }
    txtSQL.setFocus();
}

void ClearSql(shared::TextBox& txtSQL, const shared::AppState& state) {
    if (!OkToReplaceSql(txtSQL, state)) return;
    txtSQL.clear();
    txtSQL.setFocus();
}

void RememberSqlWindowDesign(const shared::TextBox& txtSQL, shared::AppState& state) {
    state.SqlHeight = wholeTwips(ui::pixelsToTwipsY(txtSQL.height()));
    state.SqlWidth = wholeTwips(ui::pixelsToTwipsX(txtSQL.width()));
    state.SqlLeft = wholeTwips(ui::pixelsToTwipsX(txtSQL.x()));
    state.SqlTop = wholeTwips(ui::pixelsToTwipsY(txtSQL.y()));
}

}  // namespace tavrix::app

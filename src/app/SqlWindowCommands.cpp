#include "app/SqlWindowCommands.h"

#include <QPushButton>
#include <cmath>

#include "app/AppState.h"
#include "app/TextBox.h"
#include "ui/Platform.h"
#include "ui/Twips.h"

namespace tavrix::app {

namespace {

const QString kEnlargedCaption = QStringLiteral("Norm SQL");
const QString kRestoredCaption = QStringLiteral("Max SQL");

// Spaces only: tabs and line breaks count as text.
bool isBlank(const QString& text) {
    for (QChar c : text) {
        if (c != QLatin1Char(' ')) return false;
    }
    return true;
}

int16_t wholeTwips(double twips) { return static_cast<int16_t>(std::lround(twips)); }

}  // namespace

bool OkToReplaceSql(const TextBox& txtSQL, const AppState& state) {
    const QString text = txtSQL.Text();
    if (isBlank(text)) return true;
    if (text == state.LoadedSql) return true;
    ui::MessageBoxRequest question;
    question.text = QStringLiteral("The current SQL window may contain new code. ") +
                    QStringLiteral("Do you want a chance to save it ?");
    question.buttons = ui::MsgButtons::YesNo;
    question.icon = ui::MsgIcon::Question;
    return state.Platform.messageBox(question) == ui::MsgAnswer::No;
}

void ToggleSqlWindowSize(QPushButton& cmdMaxSql, TextBox& txtSQL, const QWidget& grdTables,
                         const QWidget& cmdSelDB, const AppState& state) {
    if (cmdMaxSql.text() == kEnlargedCaption) {
        ui::placeTwips(txtSQL, state.SqlLeft, state.SqlTop, state.SqlWidth, state.SqlHeight);
        cmdMaxSql.setText(kRestoredCaption);
    } else {
        txtSQL.setGeometry(0, 0, grdTables.x(), cmdSelDB.y());
        cmdMaxSql.setText(kEnlargedCaption);
    }
    txtSQL.setFocus();
}

void ClearSql(TextBox& txtSQL, const AppState& state) {
    if (!OkToReplaceSql(txtSQL, state)) return;
    txtSQL.clear();
    txtSQL.setFocus();
}

void RememberSqlWindowDesign(const TextBox& txtSQL, AppState& state) {
    state.SqlHeight = wholeTwips(ui::pixelsToTwipsY(txtSQL.height()));
    state.SqlWidth = wholeTwips(ui::pixelsToTwipsX(txtSQL.width()));
    state.SqlLeft = wholeTwips(ui::pixelsToTwipsX(txtSQL.x()));
    state.SqlTop = wholeTwips(ui::pixelsToTwipsY(txtSQL.y()));
}

}  // namespace tavrix::app

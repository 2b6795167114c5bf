/*
 * Decides whether the SQL window's text may be overwritten. The user is asked only when the text
 * holds something other than spaces and also differs from LoadedSql.
 */
#include "shared/UnsavedSqlGuard.h"

#include "shared/AppState.h"
#include "shared/TextBox.h"
#include "ui/Platform.h"

namespace tavrix::shared {

namespace {

// Spaces only: tabs and line breaks count as text.
bool isBlank(const QString& text) {
    for (QChar c : text) {
        if (c != QLatin1Char(' ')) return false;
    }
    // An empty text never enters the loop, so it counts as blank too.
    return true;
}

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
    // Yes means the user wants a chance to save first, so replacing is refused; only No allows it.
    return state.Platform.messageBox(question) == ui::MsgAnswer::No;
}

}  // namespace tavrix::shared

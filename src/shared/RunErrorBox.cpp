/*
 * Builds the run error message box from an error record and hands it to the platform. Text,
 * request and display are separate steps, so a caller can take only the text or only the request.
 */
#include "shared/RunErrorBox.h"

#include "ui/Platform.h"

namespace tavrix::shared {

QString RunErrorText(const ui::ErrorRecord& error) {
    // For number 5, description "Bad syntax" and source "Engine", the text is "Error executing SQL
    // Error: <5> <Bad syntax> Source: <Engine> ".
    return QStringLiteral("Error executing SQL ") + QStringLiteral("Error: <") +
           QString::number(error.number) + QStringLiteral(">") + QStringLiteral(" <") +
           error.description + QStringLiteral("> ") + QStringLiteral("Source: <") + error.source +
           QStringLiteral("> ");
}

ui::MessageBoxRequest RunErrorBox(const ui::ErrorRecord& error) {
    ui::MessageBoxRequest request;
    request.text = RunErrorText(error);
    request.buttons = ui::MsgButtons::Ok;
    request.icon = ui::MsgIcon::None;
    return request;
}

void ShowRunErrorBox(ui::Platform& platform, const ui::ErrorRecord& error) {
    platform.messageBox(RunErrorBox(error));
}

}  // namespace tavrix::shared

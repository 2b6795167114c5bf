/*
 * Builds the critical, OK-only failure boxes. failureMessage reuses the uncaught box and only puts
 * its text first, so both boxes share buttons and icon.
 */
#include "ui/BoundaryReporter.h"

namespace tavrix::ui {

MessageBoxRequest uncaughtFailureMessage(const ErrorRecord& error) {
    MessageBoxRequest request;
    // The two-string arg fills %2 and %3 in one pass, so % markers inside the description are not
    // substituted again.
    request.text = QStringLiteral("Error %1\n\n%2\n\nSource: %3")
                       .arg(error.number)
                       .arg(error.description, error.source);
    request.buttons = MsgButtons::Ok;
    request.icon = MsgIcon::Critical;
    return request;
}

MessageBoxRequest failureMessage(const QString& what, const ErrorRecord& error) {
    MessageBoxRequest request = uncaughtFailureMessage(error);
    request.text = what + QStringLiteral("\n\n") + request.text;
    return request;
}

}  // namespace tavrix::ui

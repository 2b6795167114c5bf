/*
 * Builds the shared frame of the run windows: a parentless dialog placed from twips and fixed at
 * that size. It also forwards help requests and failure boxes to the Platform. Three functions
 * return the designs' fonts.
 */
#include "run/RunDialog.h"

#include "ui/BoundaryReporter.h"
#include "ui/Platform.h"
#include "ui/ScreenPlacement.h"

namespace tavrix::run {

RunDialog::RunDialog(app::AppState& state, const char* name, const QString& caption, int left,
                     int top, int width, int height)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), state_(state) {
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(caption);
    setFont(PlainSansSerif());
    ui::placeTwips(*this, left, top, width, height);
    // Locks the twips-derived size, so the user cannot resize the dialog.
    setFixedSize(size());
}

void RunDialog::CentreOnScreen() { ui::centreOnScreen(*this); }

void RunDialog::ShowHelpTopic(int topic) {
    state_.Platform.showHelp(ui::HelpRequest{state_.HelpFile, topic});
}

void RunDialog::ReportFailure(const QString& what, const ui::ErrorRecord& error) {
    ui::MessageBoxRequest request = ui::uncaughtFailureMessage(error);
    // Puts the caller's description first, then a blank line, then the engine's error text.
    request.text = what + QStringLiteral("\n\n") + request.text;
    state_.Platform.messageBox(request);
}

QFont BoldSansSerif() { return app::DesignFont(QStringLiteral("MS Sans Serif"), 8.25, true); }
QFont PlainSansSerif() { return app::DesignFont(QStringLiteral("MS Sans Serif"), 8.25); }
QFont FixedsysFont() { return app::DesignFont(QStringLiteral("Fixedsys"), 9); }

}  // namespace tavrix::run

/*
 * Gives each dialog its window flags, twips placement, font and help and failure reporting through
 * AppState's Platform. Closing depends on the frame: fixed dialogs refuse reject, so only Unload
 * closes them.
 */
#include "shared/DialogForm.h"

#include <QKeyEvent>

#include "shared/Design.h"
#include "ui/Platform.h"
#include "ui/ScreenPlacement.h"
#include "ui/Twips.h"

namespace tavrix::shared {

namespace {

Qt::WindowFlags FlagsOf(DialogFrame frame) {
    // The sizable frame keeps the window system's buttons; the others show only a title bar, with
    // no close button.
    if (frame == DialogFrame::SizableWithControlBox) return Qt::Dialog;
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
}

}  // namespace

DialogForm::DialogForm(AppState& state, const char* name, const QString& caption, int left, int top,
                       int width, int height, DialogFrame frame, QWidget* owner)
    : QDialog(owner, FlagsOf(frame)), state_(state), frame_(frame) {
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(caption);
    setFont(PlainSansSerif());
    ui::placeTwips(*this, left, top, width, height);
    // Must follow placeTwips, since it freezes whatever size that placement gave.
    if (frame == DialogFrame::FixedWithoutControlBox) setFixedSize(size());
}

void DialogForm::CentreOnScreen() { ui::centreOnScreen(*this); }

void DialogForm::ShowHelpTopic(int topic) {
    state_.Platform.showHelp(ui::HelpRequest{state_.HelpFile, topic});
}

void DialogForm::ReportFailure(const QString& what, const ui::ErrorRecord& error) {
    state_.Platform.messageBox(ui::failureMessage(what, error));
}

void DialogForm::reject() {
    // For a fixed frame this does nothing, so Escape and the close request leave the dialog open.
    if (frame_ == DialogFrame::SizableWithControlBox) QDialog::reject();
}

void DialogForm::keyPressEvent(QKeyEvent* event) {
    // Return and Enter reaching the dialog are dropped, so QDialog's default-button handling never
    // runs.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
    QDialog::keyPressEvent(event);
}

}  // namespace tavrix::shared

/*
 * Drives one start of the program with no one at the keyboard and returns its exit status. The
 * platform answers every message box with Cancel and counts it. It answers a file chooser with the
 * file name the request already proposes, and with nothing when that name is empty.
 */
#include "app/StartCheck.h"

#include <QApplication>
#include <QPushButton>
#include <cstdio>

#include "app/Program.h"
#include "app/frmMain.h"
#include "app/frmSplash.h"
#include "shared/PanelLabel.h"

namespace tavrix::app {

namespace {

int fail(const char* why) {
    std::fprintf(stderr, "tavrix --check-start: %s\n", why);
    return 1;
}

}  // namespace

ui::MsgAnswer StartCheckPlatform::messageBox(const ui::MessageBoxRequest& request) {
    ++messages_;
    std::fprintf(stderr, "tavrix --check-start: message box: %s\n", qPrintable(request.text));
    return ui::MsgAnswer::Cancel;
}

std::optional<QString> StartCheckPlatform::runOpenFile(const ui::OpenFileRequest& request) {
    if (request.fileName.isEmpty()) return std::nullopt;
    return request.fileName;
}

int RunStartCheck(Program& program, const StartCheckPlatform& platform) {
    program.Start();
    // Enter is clicked only when Start has not already ended the program. processEvents then lets
    // queued events, such as the main window's activation, run before the checks below.
    if (!program.Ended()) program.Splash().cmdEnter->click();
    QApplication::processEvents();
    frmMain* main = program.Main();
    if (program.Ended() || !main) return fail("the program ended before its main window opened");
    // Any message box fails the check, even one the start got past.
    if (platform.MessageCount() > 0) return fail("the start showed a message box");
    const QString database = main->lblDB->Caption();
    if (database.isEmpty()) return fail("no database was opened (the settings name none)");
    std::printf("Tavrix started on %s\n", qPrintable(database));
    program.End();
    return 0;
}

}  // namespace tavrix::app

#pragma once
// `tavrix --check-start`: the program starts as a user starts it and quits on its own, so an
// installed program can be checked without a display or a hand on the keyboard (run it with
// QT_QPA_PLATFORM=offscreen). Enter is pressed on the splash window and the database chooser is
// answered with the database it offers: the last one, on first start the demo. The check
// passes (exit status 0) when the main window shows that database; a message box, a chooser
// that offers no database or a run that ends early prints to standard error and fails (1).

#include "ui/QtPlatform.h"

namespace tavrix::app {

class Program;

// The program's Platform with the chooser answered and message boxes written to standard
// error instead of shown.
class StartCheckPlatform : public ui::QtPlatform {
  public:
    ui::MsgAnswer messageBox(const ui::MessageBoxRequest& request) override;
    int MessageCount() const { return messages_; }

  protected:
    std::optional<QString> runOpenFile(const ui::OpenFileRequest& request) override;

  private:
    int messages_ = 0;
};

// Runs the check on a program made on the platform; the exit status.
int RunStartCheck(Program& program, const StartCheckPlatform& platform);

}  // namespace tavrix::app

#include "app/Program.h"

#include "app/UserDataFolder.h"
#include "app/frmMain.h"
#include "app/frmSplash.h"
#include "ui/Platform.h"

namespace tavrix::app {

Program::Program(shared::DataFolders folders, engine::DBEngine& dbEngine, ui::Platform& platform,
                 std::function<void()> onEnd)
    : state_(std::move(folders), dbEngine, platform),
      onEnd_(std::move(onEnd)),
      splash_(std::make_unique<frmSplash>(*this)) {}

// The main window goes before the splash window and the state both refer to.
Program::~Program() {
    main_.reset();
    splash_.reset();
}

void Program::Start() {
    if (!RunOrEnd([this] { ProvideUserData(state_.Folders, state_.DBEngine.Workspaces(0)); })) {
        return;
    }
    splash_->Form_Load();
    splash_->show();
}

void Program::ShowMain() {
    if (!main_) {
        main_ = std::make_unique<frmMain>(*this);
        main_->Form_Load();
    }
    main_->show();
    main_->activateWindow();
}

void Program::End() {
    if (ended_) return;
    ended_ = true;
    // Hidden, not deleted: End may be reached from inside a window's own close event.
    if (main_) main_->hide();
    splash_->hide();
    if (onEnd_) onEnd_();
}

void Program::ReportAndEnd(const ui::ErrorRecord& error) {
    ui::MessageBoxRequest report;
    report.text = QStringLiteral(
                      "Tavrix could not use its settings database and has to close.\n\n"
                      "Error %1: %2\nSource: %3")
                      .arg(error.number)
                      .arg(error.description, error.source);
    state_.Platform.messageBox(report);
    End();
}

}  // namespace tavrix::app

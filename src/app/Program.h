#pragma once
// Program: one run of the program. It owns the program-wide state and the two windows of the
// frame (the splash window, loaded at start, and the main window, loaded by Enter), and it
// ends the run: all windows go and the owner's end action (quitting the event loop) runs.

#include <QString>
#include <functional>
#include <memory>

#include "shared/AppState.h"
#include "store/Errors.h"

namespace tavrix::app {

class frmSplash;
class frmMain;

class Program {
  public:
    Program(shared::DataFolders folders, engine::DBEngine& dbEngine, ui::Platform& platform,
            std::function<void()> onEnd);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    shared::AppState& State() { return state_; }
    frmSplash& Splash() { return *splash_; }
    // The main window; null until Enter has loaded it.
    frmMain* Main() { return main_.get(); }

    // Gives the user's data folder its settings and demo databases on first start, then loads
    // the splash window and shows it.
    void Start();
    // Loads the main window on first use and shows it, not modal.
    void ShowMain();
    // Ends the run: every window goes, the hidden splash included. Runs once.
    void End();
    bool Ended() const { return ended_; }

    // For start-up and EXIT, which catch nothing: runs the step; a failure is reported with
    // its number, description and source and the program ends. True when the step ran.
    template <class Step>
    bool RunOrEnd(Step&& step) {
        store::ErrorState error;
        if (error.run(std::forward<Step>(step))) return true;
        ReportAndEnd(*error.latest());
        return false;
    }

  private:
    void ReportAndEnd(const ui::ErrorRecord& error);

    shared::AppState state_;
    std::function<void()> onEnd_;
    std::unique_ptr<frmSplash> splash_;
    std::unique_ptr<frmMain> main_;
    bool ended_ = false;
};

}  // namespace tavrix::app

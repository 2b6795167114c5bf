#pragma once
// StoppableWork: long work on an open database that the user can stop. While it lasts the
// database calls back every few thousand steps of the engine, and the work calls tick()
// between steps of its own (the rows of an export). Once the platform's progress delay has
// passed, a progress window shows describe()'s text, refreshed as the work goes on, and every
// window of the program repaints. The window's button stops the work: an engine call under
// way is interrupted and fails with 3059; pressed between steps, stopped() tells the work.
//
// Everything stays on the user-interface thread: the window is pumped from inside the engine's
// own call, so no database or recordset is ever used by two threads, and a stop can never come
// before the engine call it is meant for has started. While the window is open it is modal, so
// nothing the pump delivers can start other work on the database.

#include <QString>
#include <chrono>
#include <functional>
#include <memory>

#include "ui/Platform.h"

namespace tavrix::engine {
class Database;
}

namespace tavrix::run {

class StoppableWork {
  public:
    StoppableWork(ui::Platform& platform, engine::Database& db, ui::ProgressRequest request,
                  std::function<QString()> describe);
    ~StoppableWork();
    StoppableWork(const StoppableWork&) = delete;
    StoppableWork& operator=(const StoppableWork&) = delete;

    // Shows or refreshes the window when it is time, and takes a press of its button.
    void tick();
    // True once the user pressed the button, whether or not the engine noticed in time.
    bool stopped() const { return stopped_; }
    // The work is over: the database stops calling back and the window closes.
    void finish();

  private:
    // Shows or refreshes the window when it is time; true when its button has just been pressed.
    bool PumpWindow();
    // Called by the engine from inside SQLite, where no exception may pass: a failure to show
    // the window stops the work instead.
    void onEngineProgress() noexcept;

    ui::Platform& platform_;
    engine::Database& db_;
    ui::ProgressRequest request_;
    std::function<QString()> describe_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastPump_;
    std::unique_ptr<ui::ProgressWindow> window_;
    bool stopped_ = false;
    bool finished_ = false;
    bool windowFailed_ = false;
};

}  // namespace tavrix::run

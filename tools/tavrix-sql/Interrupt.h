#pragma once
// Ctrl+C while statements run: SIGINT interrupts the statement under way, which fails with the
// engine's 3059 (a change it was making is undone with it, as every statement is atomic), and
// the program ends with status 130, the status a shell gives a program ended by SIGINT.

#include "engine/api/Engine.h"

namespace tavrix::tools {

inline constexpr int kInterruptedExitStatus = 130;

// While it lives, SIGINT interrupts what runs on db. The signal handler only interrupts and
// sets a flag: a Ctrl+C that comes between statements, with nothing to interrupt, is caught by
// the engine's progress handler at the next statement's first steps, or by checkpoint().
class InterruptOnCtrlC {
  public:
    explicit InterruptOnCtrlC(engine::Database& db);
    // Puts back the handler that was there before.
    ~InterruptOnCtrlC();
    InterruptOnCtrlC(const InterruptOnCtrlC&) = delete;
    InterruptOnCtrlC& operator=(const InterruptOnCtrlC&) = delete;

    // Throws the engine's 3059 when Ctrl+C came since the watch began.
    void checkpoint() const;

  private:
    engine::Database& db_;
};

}  // namespace tavrix::tools

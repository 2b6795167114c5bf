#include "run/StoppableWork.h"

#include "engine/api/Engine.h"

namespace tavrix::run {

namespace {
// Often enough for the windows to feel live, rarely enough for the pump to cost nothing.
constexpr std::chrono::milliseconds kPumpInterval{50};
}  // namespace

StoppableWork::StoppableWork(ui::Platform& platform, engine::Database& db,
                             ui::ProgressRequest request, std::function<QString()> describe)
    : platform_(platform),
      db_(db),
      request_(std::move(request)),
      describe_(std::move(describe)),
      start_(std::chrono::steady_clock::now()) {
    db_.SetProgressHandler([this] { onEngineProgress(); });
}

StoppableWork::~StoppableWork() { finish(); }

void StoppableWork::finish() {
    if (finished_) return;
    finished_ = true;
    db_.SetProgressHandler({});
    window_.reset();
}

bool StoppableWork::PumpWindow() {
    if (stopped_ || finished_ || windowFailed_) return false;
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    const auto now = std::chrono::steady_clock::now();
    if (!window_) {
        if (duration_cast<milliseconds>(now - start_) < platform_.progressDelay()) return false;
        ui::ProgressRequest shown = request_;
        shown.text = describe_();
        window_ = platform_.showProgress(shown);
    } else {
        if (duration_cast<milliseconds>(now - lastPump_) < kPumpInterval) return false;
        window_->setText(describe_());
    }
    lastPump_ = now;
    return window_->pump();
}

void StoppableWork::tick() {
    if (PumpWindow()) stopped_ = true;
}

// Only an engine call under way is interrupted, and only once: between steps there is nothing
// to interrupt, and the statements that tidy up after a stop must run.
void StoppableWork::onEngineProgress() noexcept {
    try {
        if (!PumpWindow()) return;
        stopped_ = true;
    } catch (...) {
        // Out of the user's reach the work does not run on: it stops, and the engine's error
        // says so.
        windowFailed_ = true;
    }
    db_.Interrupt();
}

}  // namespace tavrix::run

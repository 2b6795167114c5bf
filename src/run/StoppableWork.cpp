#include "run/StoppableWork.h"

#include "engine/Engine.h"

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

void StoppableWork::tick() {
    if (stopped_ || finished_) return;
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    const auto now = std::chrono::steady_clock::now();
    if (!window_) {
        if (duration_cast<milliseconds>(now - start_) < platform_.progressDelay()) return;
        ui::ProgressRequest shown = request_;
        shown.text = describe_();
        window_ = platform_.showProgress(shown);
    } else {
        if (duration_cast<milliseconds>(now - lastPump_) < kPumpInterval) return;
        window_->setText(describe_());
    }
    lastPump_ = now;
    if (window_->pump()) {
        stopped_ = true;
        db_.Interrupt();
    }
}

void StoppableWork::onEngineProgress() noexcept {
    try {
        tick();
    } catch (...) {
        db_.Interrupt();
    }
}

}  // namespace tavrix::run

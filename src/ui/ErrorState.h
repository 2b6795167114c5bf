#pragma once
// ErrorState: the skip-on-error rule in one place. run(step) runs a step; a failure is caught,
// kept as the latest failure and the handler goes on with its next step. A step that succeeds
// leaves the kept failure alone; only clear() empties it, at the points the handler chooses.
//
// Numbered lists the error types whose number, description and source are kept as they are
// (see ErrorRecord.h); the feature layer instantiates it with the engine's error type.

#include <optional>
#include <utility>

#include "ui/ErrorRecord.h"

namespace tavrix::ui {

template <class... Numbered>
class ErrorState {
  public:
    // True when the step ran to its end.
    template <class Step>
    bool run(Step&& step) {
        try {
            std::forward<Step>(step)();
            return true;
        } catch (...) {
            latest_ = recordOf<Numbered...>(std::current_exception());
            return false;
        }
    }

    bool failed() const { return latest_.has_value(); }
    // 0 while clear.
    int number() const { return latest_ ? latest_->number : 0; }
    const std::optional<ErrorRecord>& latest() const { return latest_; }
    void clear() { latest_.reset(); }

  private:
    std::optional<ErrorRecord> latest_;
};

}  // namespace tavrix::ui

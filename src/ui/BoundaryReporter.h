#pragma once
// BoundaryReporter: the last line for a failure that nothing in an event handler caught. The
// handler runs through run() (or the wrapper guard() makes for a signal connection); such a
// failure is shown once, in a message box with its number, description and source, and the
// program goes on.

#include <utility>

#include "ui/ErrorRecord.h"
#include "ui/Platform.h"

namespace tavrix::ui {

// The box: "Error <number>", the description, "Source: <source>".
MessageBoxRequest uncaughtFailureMessage(const ErrorRecord& error);
// The same box for a failure the program handles itself, what went wrong said first.
MessageBoxRequest failureMessage(const QString& what, const ErrorRecord& error);

template <class... Numbered>
class BoundaryReporter {
  public:
    explicit BoundaryReporter(Platform& platform) : platform_(platform) {}

    template <class Handler>
    void run(Handler&& handler) {
        try {
            std::forward<Handler>(handler)();
        } catch (...) {
            platform_.messageBox(
                uncaughtFailureMessage(recordOf<Numbered...>(std::current_exception())));
        }
    }

    // A handler for QObject::connect that runs through this boundary.
    template <class Handler>
    auto guard(Handler handler) {
        return [this, handler = std::move(handler)](auto&&... args) {
            run([&] { handler(std::forward<decltype(args)>(args)...); });
        };
    }

  private:
    Platform& platform_;
};

}  // namespace tavrix::ui

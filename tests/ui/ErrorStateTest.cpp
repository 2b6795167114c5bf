// The skip-on-error helper and the boundary reporter, with an error type shaped like the
// engine's (the ui layer does not link the engine).
#include <gtest/gtest.h>

#include <stdexcept>

#include "support/ScriptedPlatform.h"
#include "ui/BoundaryReporter.h"
#include "ui/ErrorState.h"

namespace tavrix::ui {
namespace {

// An exception carrying the number, description and source that an ErrorRecord is compared against
// below.
class EngineLikeError : public std::runtime_error {
  public:
    EngineLikeError(int number, std::string description, std::string source)
        : std::runtime_error(description),
          number_(number),
          description_(description),
          source_(std::move(source)) {}
    int number() const { return number_; }
    const std::string& description() const { return description_; }
    const std::string& source() const { return source_; }

  private:
    int number_;
    std::string description_;
    std::string source_;
};

using State = ErrorState<EngineLikeError>;

TEST(ErrorState, KeepsTheLatestFailureUntilCleared) {
    State errors;
    int ran = 0;
    // run returns true when the step finished and false when it threw. Before any failure the
    // number is 0.
    EXPECT_TRUE(errors.run([&] { ++ran; }));
    EXPECT_FALSE(errors.failed());
    EXPECT_EQ(errors.number(), 0);

    EXPECT_FALSE(errors.run(
        [] { throw EngineLikeError(3421, "Data type conversion error.", "Tavrix.Parameter"); }));
    // A kept failure does not stop later steps: run still executes them and returns true for those
    // that finish.
    EXPECT_TRUE(errors.run([&] { ++ran; })) << "the next step still runs";
    EXPECT_EQ(errors.number(), 3421) << "a success does not clear the failure";
    EXPECT_EQ(*errors.latest(),
              (ErrorRecord{3421, "Data type conversion error.", "Tavrix.Parameter"}));

    // A UiError is caught as well as the state's own error type, and it replaces the earlier
    // record.
    errors.run([] { throw UiError(381, "Row index out of range", "Tavrix.Grid"); });
    EXPECT_EQ(errors.number(), 381) << "the latest failure wins";
    errors.clear();
    EXPECT_FALSE(errors.failed());
    EXPECT_EQ(ran, 2);
}

TEST(ErrorState, OtherFailuresBecomeInternalErrors) {
    State errors;
    // Any other standard exception becomes kErrInternal, with its what() text as description and
    // Tavrix as source.
    errors.run([] { throw std::out_of_range("vector index"); });
    EXPECT_EQ(*errors.latest(), (ErrorRecord{kErrInternal, "vector index", "Tavrix"}));
    // A thrown value that is not an exception at all, here an int, is caught too and recorded as
    // kErrInternal.
    errors.run([] { throw 42; });
    EXPECT_EQ(errors.number(), kErrInternal);
}

TEST(BoundaryReporter, ReportsAnUncaughtFailureOnceWithNumberDescriptionSource) {
    testing::ScriptedPlatform platform;
    // The scripted platform expects one message box and answers it with Ok.
    platform.expectMessageBox(MsgAnswer::Ok);
    BoundaryReporter<EngineLikeError> boundary(platform);

    int calledWith = 0;
    // guard wraps the handler so the argument passes through unchanged and a thrown error is
    // caught and shown as a message box instead of escaping.
    auto handler = boundary.guard([&](int row) {
        calledWith = row;
        throw EngineLikeError(3265, "Item not found in this collection.", "Tavrix.QueryDefs");
    });
    handler(7);  // as a signal would call it; nothing escapes

    EXPECT_EQ(calledWith, 7);
    ASSERT_EQ(platform.calls().size(), 1u);
    const auto& box = std::get<MessageBoxRequest>(platform.calls()[0].request);
    // The box text is the number, the description and the source, in three blocks separated by
    // blank lines.
    EXPECT_EQ(box.text,
              "Error 3265\n\nItem not found in this collection.\n\nSource: Tavrix.QueryDefs");
    EXPECT_EQ(box.buttons, MsgButtons::Ok);
    EXPECT_EQ(box.title, "Tavrix");

    // run is the same boundary for a single call.
    boundary.run([] {});  // a handler that succeeds reports nothing
    EXPECT_EQ(platform.calls().size(), 1u);
}

}  // namespace
}  // namespace tavrix::ui

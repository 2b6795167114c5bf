#pragma once
// The error type of the window-system layer: a number in the classic numbering, our own
// description, and the component that raised it. Feature code catches it through ErrorState.

#include <stdexcept>
#include <string>

namespace tavrix::ui {

// Numbers the ui layer raises.
inline constexpr int kErrInvalidPropertyValue = 380;
inline constexpr int kErrInvalidIndex = 381;
inline constexpr int kErrPrinter = 482;  // the classic "printer error"
inline constexpr int kErrCancelSelected = 32755;

class UiError : public std::runtime_error {
  public:
    UiError(int number, std::string description, std::string source)
        : std::runtime_error(description),
          number_(number),
          description_(std::move(description)),
          source_(std::move(source)) {}

    int number() const { return number_; }
    const std::string& description() const { return description_; }
    const std::string& source() const { return source_; }

  private:
    int number_;
    std::string description_;
    std::string source_;
};

// Raised by a dialog whose caller asked for Cancel to be reported as an error.
class DialogCancelled : public UiError {
  public:
    explicit DialogCancelled(std::string source)
        : UiError(kErrCancelSelected, "Cancel was selected.", std::move(source)) {}
};

}  // namespace tavrix::ui

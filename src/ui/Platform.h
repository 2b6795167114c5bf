#pragma once
// Platform: the one seam for everything modal. Message and input boxes, the open-file,
// save-file, colour, font and printer dialogs, showing a form modally and help requests all go
// through it, so the program runs on Qt (QtPlatform) and the tests run on a script that never
// blocks.
//
// Dialogs that can be cancelled take a CancelMode: AsResult returns an empty optional (a null
// backend for the printer), AsError throws DialogCancelled (32755) instead.
//
// Long work on the user-interface thread shows a progress window (showProgress) once it has run
// for progressDelay: the work pumps it now and then, which lets every window repaint and the
// window's button be pressed.

#include <QString>
#include <chrono>
#include <memory>
#include <optional>

#include "ui/PlatformRequests.h"

class QWidget;

namespace tavrix::ui {

class PrintBackend;

// A progress window while it is open; it closes when destroyed.
class ProgressWindow {
  public:
    virtual ~ProgressWindow() = default;
    virtual void setText(const QString& text) = 0;
    // Lets the program's windows repaint and take input; true once the button was pressed.
    virtual bool pump() = 0;
};

class Platform {
  public:
    virtual ~Platform() = default;

    virtual MsgAnswer messageBox(const MessageBoxRequest& request) = 0;
    // The text typed, or nothing when the user cancelled.
    virtual std::optional<QString> inputBox(const InputBoxRequest& request) = 0;

    std::optional<QString> openFile(const OpenFileRequest& request, CancelMode mode);
    std::optional<QString> saveFile(const SaveFileRequest& request, CancelMode mode);
    std::optional<OleColor> chooseColor(const ColorRequest& request, CancelMode mode);
    std::optional<FontChoice> chooseFont(const FontRequest& request, CancelMode mode);
    // The printer (or file) chosen, ready for a Printer to print on.
    std::shared_ptr<PrintBackend> choosePrinter(CancelMode mode);

    // Shows form modally and returns once it has closed.
    virtual void showModal(QWidget& form) = 0;
    virtual void showHelp(const HelpRequest& request) = 0;

    // The entry chosen (its index), or nothing when the menu was left without a choice.
    virtual std::optional<int> popupMenu(const PopupMenuRequest& request) = 0;
    virtual void setClipboardText(const QString& text) = 0;
    // Shows a progress window now, over the program's windows and modal to them.
    virtual std::unique_ptr<ProgressWindow> showProgress(const ProgressRequest& request) = 0;
    // How long work runs before it shows a progress window.
    std::chrono::milliseconds progressDelay() const { return progressDelay_; }
    void setProgressDelay(std::chrono::milliseconds delay) { progressDelay_ = delay; }
    static constexpr std::chrono::milliseconds kNoProgressWindow = std::chrono::milliseconds::max();

  protected:
    // Each returns nothing when the user cancelled.
    virtual std::optional<QString> runOpenFile(const OpenFileRequest& request) = 0;
    virtual std::optional<QString> runSaveFile(const SaveFileRequest& request) = 0;
    virtual std::optional<OleColor> runColorDialog(const ColorRequest& request) = 0;
    virtual std::optional<FontChoice> runFontDialog(const FontRequest& request) = 0;
    virtual std::shared_ptr<PrintBackend> runPrinterDialog() = 0;

  private:
    std::chrono::milliseconds progressDelay_{1000};
};

}  // namespace tavrix::ui

#pragma once
// The Platform of the ui benchmarks: a benchmark measures work that asks the user nothing, so
// every dialog is refused with an exception. A benchmark overrides what it does expect.

#include <QString>
#include <memory>
#include <optional>
#include <stdexcept>

#include "ui/Platform.h"

namespace tavrix::bench {

class RefusingPlatform : public ui::Platform {
  public:
    RefusingPlatform() { setProgressDelay(kNoProgressWindow); }
    ui::MsgAnswer messageBox(const ui::MessageBoxRequest&) override { refuse(); }
    std::optional<QString> inputBox(const ui::InputBoxRequest&) override { refuse(); }
    void showModal(QWidget&) override { refuse(); }
    void showHelp(const ui::HelpRequest&) override { refuse(); }
    std::optional<int> popupMenu(const ui::PopupMenuRequest&) override { refuse(); }
    void setClipboardText(const QString&) override { refuse(); }
    std::unique_ptr<ui::ProgressWindow> showProgress(const ui::ProgressRequest&) override {
        refuse();
    }

  protected:
    std::optional<QString> runOpenFile(const ui::OpenFileRequest&) override { refuse(); }
    std::optional<QString> runSaveFile(const ui::SaveFileRequest&) override { refuse(); }
    std::optional<ui::OleColor> runColorDialog(const ui::ColorRequest&) override { refuse(); }
    std::optional<ui::FontChoice> runFontDialog(const ui::FontRequest&) override { refuse(); }
    std::shared_ptr<ui::PrintBackend> runPrinterDialog() override { refuse(); }

    [[noreturn]] static void refuse() {
        throw std::logic_error("the benchmark asked for a dialog it does not expect");
    }
};

}  // namespace tavrix::bench

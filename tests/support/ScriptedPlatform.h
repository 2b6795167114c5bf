#pragma once
// The Platform of the tests. The test scripts the modal calls it expects, in order, each with
// its answer; every call is recorded with its request. A modal form is shown (not modally), the
// test's callback drives it through its controls (found by objectName) and the call returns
// once the form has closed. A call the script does not expect, or a form the callback leaves
// open, is a test failure and throws UnexpectedPlatformCall, so a test fails instead of
// hanging. Expectations left unused when the platform goes away fail the test too.
// Progress windows never show unless the test sets a progress delay (0: at once) and scripts
// them.

#include <QWidget>
#include <deque>
#include <functional>
#include <stdexcept>
#include <variant>
#include <vector>

#include "support/RecordingPrintBackend.h"
#include "ui/Platform.h"

namespace tavrix::testing {

enum class CallKind {
    MessageBox,
    InputBox,
    OpenFile,
    SaveFile,
    Color,
    Font,
    Printer,
    Modal,
    Help,
    PopupMenu,
    Clipboard,
    Progress
};
const char* callKindName(CallKind kind);

struct ModalRequest {
    QString formName;  // the form's objectName
};

struct ClipboardRequest {
    QString text;
};

struct RecordedCall {
    CallKind kind;
    std::variant<std::monostate, ui::MessageBoxRequest, ui::InputBoxRequest, ui::OpenFileRequest,
                 ui::SaveFileRequest, ui::ColorRequest, ui::FontRequest, ui::HelpRequest,
                 ModalRequest, ui::PopupMenuRequest, ClipboardRequest, ui::ProgressRequest>
        request;
};

class UnexpectedPlatformCall : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

class ScriptedPlatform : public ui::Platform {
  public:
    using FormScript = std::function<void(QWidget& form)>;

    ScriptedPlatform() { setProgressDelay(kNoProgressWindow); }
    ~ScriptedPlatform() override;

    void expectMessageBox(ui::MsgAnswer answer);
    // nothing: the user cancels.
    void expectInputBox(std::optional<QString> answer);
    void expectOpenFile(std::optional<QString> answer);
    void expectSaveFile(std::optional<QString> answer);
    void expectColor(std::optional<ui::OleColor> answer);
    void expectFont(std::optional<ui::FontChoice> answer);
    // The user picks a printer; what is printed on it lands in the backend returned.
    std::shared_ptr<RecordingPrintBackend> expectPrinter(int linesPerPage = 60);
    void expectPrinterCancel();
    void expectModal(FormScript script);
    void expectHelp();
    // nothing: the menu is left without a choice.
    void expectPopupMenu(std::optional<int> choice);
    void expectClipboard();
    // The window's button is pressed on the pressOnPump-th pump (1: as soon as it shows), or
    // never when it is 0.
    void expectProgress(int pressOnPump);
    // Every text the progress windows showed, in order, their first texts included.
    const QStringList& progressTexts() const { return progressTexts_; }

    const std::vector<RecordedCall>& calls() const { return calls_; }
    bool scriptDone() const { return script_.empty(); }

    ui::MsgAnswer messageBox(const ui::MessageBoxRequest& request) override;
    std::optional<QString> inputBox(const ui::InputBoxRequest& request) override;
    void showModal(QWidget& form) override;
    void showHelp(const ui::HelpRequest& request) override;
    std::optional<int> popupMenu(const ui::PopupMenuRequest& request) override;
    void setClipboardText(const QString& text) override;
    std::unique_ptr<ui::ProgressWindow> showProgress(const ui::ProgressRequest& request) override;

  protected:
    std::optional<QString> runOpenFile(const ui::OpenFileRequest& request) override;
    std::optional<QString> runSaveFile(const ui::SaveFileRequest& request) override;
    std::optional<ui::OleColor> runColorDialog(const ui::ColorRequest& request) override;
    std::optional<ui::FontChoice> runFontDialog(const ui::FontRequest& request) override;
    std::shared_ptr<ui::PrintBackend> runPrinterDialog() override;

  private:
    struct Expectation {
        CallKind kind = CallKind::MessageBox;
        ui::MsgAnswer message = ui::MsgAnswer::Ok;
        std::optional<QString> text;
        std::optional<ui::OleColor> color;
        std::optional<ui::FontChoice> font;
        std::shared_ptr<ui::PrintBackend> printer;
        FormScript formScript;
        std::optional<int> choice;
        int pressOnPump = 0;
    };

    Expectation& expect(CallKind kind);
    template <class Request>
    Expectation take(CallKind kind, Request request, const QString& what);
    [[noreturn]] void fail(const QString& message);

    std::deque<Expectation> script_;
    std::vector<RecordedCall> calls_;
    QStringList progressTexts_;
};

}  // namespace tavrix::testing

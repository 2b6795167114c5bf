#pragma once
// The Platform of the tests. The test scripts the modal calls it expects, in order, each with
// its answer; every call is recorded with its request. A modal form is shown (not modally), the
// test's callback drives it through its controls (found by objectName) and the call returns
// once the form has closed. A call the script does not expect, or a form the callback leaves
// open, is a test failure and throws UnexpectedPlatformCall, so a test fails instead of
// hanging. Expectations left unused when the platform goes away fail the test too.

#include <QWidget>
#include <deque>
#include <functional>
#include <stdexcept>
#include <variant>
#include <vector>

#include "support/RecordingPrintBackend.h"
#include "ui/Platform.h"

namespace tavrix::testing {

enum class CallKind { MessageBox, InputBox, OpenFile, SaveFile, Color, Font, Printer, Modal, Help };
const char* callKindName(CallKind kind);

struct ModalRequest {
    QString formName;  // the form's objectName
};

struct RecordedCall {
    CallKind kind;
    std::variant<std::monostate, ui::MessageBoxRequest, ui::InputBoxRequest, ui::OpenFileRequest,
                 ui::SaveFileRequest, ui::ColorRequest, ui::FontRequest, ui::HelpRequest,
                 ModalRequest>
        request;
};

class UnexpectedPlatformCall : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

class ScriptedPlatform : public ui::Platform {
  public:
    using FormScript = std::function<void(QWidget& form)>;

    ScriptedPlatform() = default;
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

    const std::vector<RecordedCall>& calls() const { return calls_; }
    bool scriptDone() const { return script_.empty(); }

    ui::MsgAnswer messageBox(const ui::MessageBoxRequest& request) override;
    std::optional<QString> inputBox(const ui::InputBoxRequest& request) override;
    void showModal(QWidget& form) override;
    void showHelp(const ui::HelpRequest& request) override;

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
    };

    Expectation& expect(CallKind kind);
    template <class Request>
    Expectation take(CallKind kind, Request request, const QString& what);
    [[noreturn]] void fail(const QString& message);

    std::deque<Expectation> script_;
    std::vector<RecordedCall> calls_;
};

}  // namespace tavrix::testing

/*
 * Answers each dialog, form, menu, clipboard and progress call from a queue of expectations the
 * test fills in order. Every expect method appends one Expectation; every platform call goes
 * through take, which records the request, checks that the front of the queue has the same kind
 * and hands back its answer. A mismatch or an empty queue adds a test failure and throws
 * UnexpectedPlatformCall, so the code under test stops instead of waiting on a dialog. The
 * destructor reports expectations left over, and progress windows append their texts to the
 * platform's list.
 */
#include "support/ScriptedPlatform.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <exception>

namespace tavrix::testing {

// Names a call kind for failure messages.
const char* callKindName(CallKind kind) {
    switch (kind) {
        case CallKind::MessageBox:
            return "message box";
        case CallKind::InputBox:
            return "input box";
        case CallKind::OpenFile:
            return "open-file dialog";
        case CallKind::SaveFile:
            return "save-file dialog";
        case CallKind::Color:
            return "colour dialog";
        case CallKind::Font:
            return "font dialog";
        case CallKind::Printer:
            return "printer dialog";
        case CallKind::Modal:
            return "modal form";
        case CallKind::Help:
            return "help request";
        case CallKind::PopupMenu:
            return "popup menu";
        case CallKind::Clipboard:
            return "clipboard";
        case CallKind::Progress:
            return "progress window";
    }
    // Reached only for a value outside the enumerators.
    return "?";
}

ScriptedPlatform::~ScriptedPlatform() {
    // Skips the report while an exception unwinds, so a failure already being thrown does not also
    // report the expectations it left unused.
    if (script_.empty() || std::uncaught_exceptions() > 0) return;
    ADD_FAILURE() << "the platform script still expected " << script_.size()
                  << " call(s), the next a " << callKindName(script_.front().kind);
}

void ScriptedPlatform::fail(const QString& message) {
    ADD_FAILURE() << message.toStdString();
    // fail never returns, so the platform call that failed gives no answer.
    throw UnexpectedPlatformCall(message.toStdString());
}

template <class Request>
ScriptedPlatform::Expectation ScriptedPlatform::take(CallKind kind, Request request,
                                                     const QString& what) {
    // Recorded before any check, so calls() also lists the unexpected call that failed.
    calls_.push_back({kind, std::move(request)});
    if (script_.empty()) {
        fail(QStringLiteral("unexpected %1 (%2): the script expects no more calls")
                 .arg(QLatin1String(callKindName(kind)), what));
    }
    // Only the kind is compared; the request itself is recorded but never checked against the
    // script.
    if (script_.front().kind != kind) {
        fail(QStringLiteral("unexpected %1 (%2): the script expects a %3")
                 .arg(QLatin1String(callKindName(kind)), what,
                      QLatin1String(callKindName(script_.front().kind))));
    }
    // Moves the expectation out, so its answer and any callback belong to this call alone.
    Expectation next = std::move(script_.front());
    script_.pop_front();
    return next;
}

// Fields the caller leaves alone keep their defaults: answer Ok, no text, colour, font, choice or
// printer, and pressOnPump 0.
ScriptedPlatform::Expectation& ScriptedPlatform::expect(CallKind kind) {
    script_.emplace_back();
    script_.back().kind = kind;
    return script_.back();
}

void ScriptedPlatform::expectMessageBox(ui::MsgAnswer answer) {
    expect(CallKind::MessageBox).message = answer;
}
void ScriptedPlatform::expectInputBox(std::optional<QString> answer) {
    expect(CallKind::InputBox).text = std::move(answer);
}
void ScriptedPlatform::expectOpenFile(std::optional<QString> answer) {
    expect(CallKind::OpenFile).text = std::move(answer);
}
void ScriptedPlatform::expectSaveFile(std::optional<QString> answer) {
    expect(CallKind::SaveFile).text = std::move(answer);
}
void ScriptedPlatform::expectColor(std::optional<ui::OleColor> answer) {
    expect(CallKind::Color).color = answer;
}
void ScriptedPlatform::expectFont(std::optional<ui::FontChoice> answer) {
    expect(CallKind::Font).font = std::move(answer);
}
// The backend is shared between the expectation and the test, so the test can read what was
// printed after the call returns.
std::shared_ptr<RecordingPrintBackend> ScriptedPlatform::expectPrinter(int linesPerPage) {
    auto backend = std::make_shared<RecordingPrintBackend>(linesPerPage);
    expect(CallKind::Printer).printer = backend;
    return backend;
}
// Leaves printer empty, so runPrinterDialog returns a null backend for the cancelled dialog.
void ScriptedPlatform::expectPrinterCancel() { expect(CallKind::Printer); }
void ScriptedPlatform::expectModal(FormScript script) {
    expect(CallKind::Modal).formScript = std::move(script);
}
void ScriptedPlatform::expectHelp() { expect(CallKind::Help); }
void ScriptedPlatform::expectPopupMenu(std::optional<int> choice) {
    expect(CallKind::PopupMenu).choice = choice;
}
void ScriptedPlatform::expectClipboard() { expect(CallKind::Clipboard); }
void ScriptedPlatform::expectProgress(int pressOnPump) {
    expect(CallKind::Progress).pressOnPump = pressOnPump;
}

ui::MsgAnswer ScriptedPlatform::messageBox(const ui::MessageBoxRequest& request) {
    return take(CallKind::MessageBox, request, request.text).message;
}

std::optional<QString> ScriptedPlatform::inputBox(const ui::InputBoxRequest& request) {
    return take(CallKind::InputBox, request, request.prompt).text;
}

std::optional<QString> ScriptedPlatform::runOpenFile(const ui::OpenFileRequest& request) {
    return take(CallKind::OpenFile, request, request.fileName).text;
}

std::optional<QString> ScriptedPlatform::runSaveFile(const ui::SaveFileRequest& request) {
    return take(CallKind::SaveFile, request, request.fileName).text;
}

std::optional<ui::OleColor> ScriptedPlatform::runColorDialog(const ui::ColorRequest& request) {
    // The initial colour in hexadecimal serves only as the description in failure messages.
    return take(CallKind::Color, request, QString::number(request.initial, 16)).color;
}

std::optional<ui::FontChoice> ScriptedPlatform::runFontDialog(const ui::FontRequest& request) {
    return take(CallKind::Font, request, request.initial.name).font;
}

std::shared_ptr<ui::PrintBackend> ScriptedPlatform::runPrinterDialog() {
    // The printer dialog takes no request, so std::monostate is recorded for it.
    return take(CallKind::Printer, std::monostate{}, QString()).printer;
}

void ScriptedPlatform::showHelp(const ui::HelpRequest& request) {
    // Describes the request by its topic number, or "contents" when it has none.
    take(CallKind::Help, request,
         request.topic ? QString::number(*request.topic) : QStringLiteral("contents"));
}

void ScriptedPlatform::showModal(QWidget& form) {
    const QString name = form.objectName();
    Expectation expectation = take(CallKind::Modal, ModalRequest{name}, name);
    // Watches the form, since the callback may close it and a form deleted on close would leave a
    // dangling reference.
    QPointer<QWidget> guard(&form);
    form.show();
    // The callback runs while the form is shown non-modally, so showModal returns once the
    // callback does, never waiting on user input.
    expectation.formScript(form);
    // A form that closed itself may be gone already (deleted on close).
    if (guard && guard->isVisible()) {
        // Closes the form before failing, so it does not stay on screen for later tests.
        guard->close();
        fail(QStringLiteral("the modal form %1 was left open by the test's callback").arg(name));
    }
}

}  // namespace tavrix::testing

namespace tavrix::testing {

namespace {

// Counts its pumps and presses its button on the one the script named.
class ScriptedProgressWindow : public ui::ProgressWindow {
  public:
    // texts_ refers to the platform's progressTexts_, so the window must not outlive the platform.
    ScriptedProgressWindow(int pressOnPump, QStringList& texts)
        : pressOnPump_(pressOnPump), texts_(texts) {}
    void setText(const QString& text) override { texts_ << text; }
    bool pump() override {
        ++pumps_;
        // Once pressed it stays pressed: with pressOnPump 3, pump returns false, false, true,
        // true; with 0, pumps_ is at least 1 when compared, so it never presses.
        pressed_ = pressed_ || pumps_ == pressOnPump_;
        return pressed_;
    }

  private:
    const int pressOnPump_;
    QStringList& texts_;
    int pumps_ = 0;
    bool pressed_ = false;
};

}  // namespace

std::optional<int> ScriptedPlatform::popupMenu(const ui::PopupMenuRequest& request) {
    // The entries joined with "|" only describe the menu in failure messages.
    return take(CallKind::PopupMenu, request, request.entries.join(QLatin1Char('|'))).choice;
}

void ScriptedPlatform::setClipboardText(const QString& text) {
    // Only the text's first 40 characters describe the call; the full text is recorded.
    take(CallKind::Clipboard, ClipboardRequest{text}, text.left(40));
}

std::unique_ptr<ui::ProgressWindow> ScriptedPlatform::showProgress(
    const ui::ProgressRequest& request) {
    const Expectation expectation = take(CallKind::Progress, request, request.text);
    // The first text is added here; the window's later setText calls append to the same list.
    progressTexts_ << request.text;
    return std::make_unique<ScriptedProgressWindow>(expectation.pressOnPump, progressTexts_);
}

}  // namespace tavrix::testing

/*
 * Wraps each cancellable dialog hook of Platform. The dialog runs in the subclass's run method,
 * and cancelling then either comes back as an empty result or is thrown as DialogCancelled, as the
 * CancelMode asks.
 */
#include "ui/Platform.h"

#include "ui/Printer.h"
#include "ui/UiError.h"

namespace tavrix::ui {

namespace {
// Works for both optionals and shared_ptr, which test false when empty; a chosen answer passes
// through unchanged, and AsError throws with the dialog's name.
template <class Answer>
Answer reportCancel(Answer answer, CancelMode mode, const char* dialog) {
    if (!answer && mode == CancelMode::AsError) throw DialogCancelled(dialog);
    return answer;
}
}  // namespace

std::optional<QString> Platform::openFile(const OpenFileRequest& request, CancelMode mode) {
    return reportCancel(runOpenFile(request), mode, "Tavrix.OpenDialog");
}

std::optional<QString> Platform::saveFile(const SaveFileRequest& request, CancelMode mode) {
    return reportCancel(runSaveFile(request), mode, "Tavrix.SaveDialog");
}

std::optional<OleColor> Platform::chooseColor(const ColorRequest& request, CancelMode mode) {
    return reportCancel(runColorDialog(request), mode, "Tavrix.ColorDialog");
}

std::optional<FontChoice> Platform::chooseFont(const FontRequest& request, CancelMode mode) {
    return reportCancel(runFontDialog(request), mode, "Tavrix.FontDialog");
}

std::shared_ptr<PrintBackend> Platform::choosePrinter(CancelMode mode) {
    // A null backend counts as cancelled, just as an empty optional does.
    return reportCancel(runPrinterDialog(), mode, "Tavrix.PrinterDialog");
}

}  // namespace tavrix::ui

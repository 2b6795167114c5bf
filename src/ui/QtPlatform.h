#pragma once
// The Platform of the running program: Qt's message box, input dialog, open and save, colour, font
// and print dialogs, QDialog::exec for modal forms, and one help viewer window shared by all help
// requests.

#include <QPointer>

#include "ui/HelpViewer.h"
#include "ui/Platform.h"

namespace tavrix::ui {

class QtPlatform : public Platform {
  public:
    QtPlatform() = default;
    ~QtPlatform() override;

    MsgAnswer messageBox(const MessageBoxRequest& request) override;
    std::optional<QString> inputBox(const InputBoxRequest& request) override;
    void showModal(QWidget& form) override;
    void showHelp(const HelpRequest& request) override;
    std::optional<int> popupMenu(const PopupMenuRequest& request) override;
    void setClipboardText(const QString& text) override;
    std::unique_ptr<ProgressWindow> showProgress(const ProgressRequest& request) override;

    // "Desc|pattern|Desc|pattern" as Qt name filters ("Desc (pattern)").
    static QStringList qtNameFilters(const QString& filter);

  protected:
    std::optional<QString> runOpenFile(const OpenFileRequest& request) override;
    std::optional<QString> runSaveFile(const SaveFileRequest& request) override;
    std::optional<OleColor> runColorDialog(const ColorRequest& request) override;
    std::optional<FontChoice> runFontDialog(const FontRequest& request) override;
    std::shared_ptr<PrintBackend> runPrinterDialog() override;

  private:
    QWidget* activeWindow() const;

    QPointer<HelpViewer> helpViewer_;
};

}  // namespace tavrix::ui

#pragma once
// The help viewer: a window of its own, not modal, that shows the contents page or one topic of
// a help file, and follows the links between topics. A missing file or topic is shown as such
// in the viewer rather than reported elsewhere.
//
// Opened from a modal dialog, the viewer becomes a window of that dialog for as long as the
// dialog is shown: a window with no part in the dialog would take no input while the dialog
// waits, so it could be neither scrolled, followed nor closed. It then stands beside the dialog
// so that it covers none of its buttons, and stays open on its own once the dialog has gone.

#include <QWidget>

#include "ui/PlatformRequests.h"

class QTextBrowser;

namespace tavrix::ui {

class HelpViewer : public QWidget {
    Q_OBJECT
  public:
    explicit HelpViewer(QWidget* parent = nullptr);

    // Shows the request's page and brings the window up; owner is the modal dialog that asks,
    // if any.
    void open(const HelpRequest& request, QWidget* owner = nullptr);
    // The text on show, for the tests.
    QString shownText() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void belongTo(QWidget& owner);
    void standAlone();
    void showPage(const QString& helpFile, std::optional<int> topic);

    QTextBrowser* browser_;
    QString helpFile_;
};

}  // namespace tavrix::ui

#pragma once
// The help viewer: a window of its own, not modal, that shows the contents page or one topic of
// a help file, and follows the links between topics. A missing file or topic is shown as such
// in the viewer rather than reported elsewhere.

#include <QWidget>

#include "ui/PlatformRequests.h"

class QTextBrowser;

namespace tavrix::ui {

class HelpViewer : public QWidget {
    Q_OBJECT
  public:
    explicit HelpViewer(QWidget* parent = nullptr);

    // Shows the request's page and brings the window up.
    void open(const HelpRequest& request);
    // The text on show, for the tests.
    QString shownText() const;

  private:
    void showPage(const QString& helpFile, std::optional<int> topic);

    QTextBrowser* browser_;
    QString helpFile_;
};

}  // namespace tavrix::ui

/*
 * Shows help pages in a QTextBrowser inside a top-level window. open() loads the requested page,
 * optionally makes the window belong to a modal owner placed beside it, then raises and focuses
 * it. While owned, an event filter on the owner waits for its Hide event and then detaches the
 * window. Links are handled here rather than by the browser: a numeric fragment shows that topic,
 * any other shows the contents page, and every page reloads the help file.
 */
#include "ui/HelpViewer.h"

#include <QEvent>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "ui/HelpFile.h"
#include "ui/ScreenPlacement.h"

namespace tavrix::ui {

HelpViewer::HelpViewer(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Tavrix Help"));
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("txtHelp"));
    // With link opening off, the browser only emits anchorClicked, so a link such as "#20" goes
    // through showPage instead of being resolved as a URL.
    browser_->setOpenLinks(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    resize(560, 420);
    connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        const QString id = url.fragment();
        bool isNumber = false;
        const int topic = id.toInt(&isNumber);
        // "#20" shows topic 20; "#contents" or any other non-number shows the contents page.
        showPage(helpFile_, isNumber ? std::optional<int>(topic) : std::nullopt);
    });
}

void HelpViewer::open(const HelpRequest& request, QWidget* owner) {
    showPage(request.helpFile, request.topic);
    // The window joins its owner before show(), so it appears already as a window of that dialog.
    if (owner) belongTo(*owner);
    show();
    raise();
    activateWindow();
    browser_->setFocus();
}

void HelpViewer::belongTo(QWidget& owner) {
    // Reparenting only for a new owner avoids a second filter on the same owner; the old owner's
    // filter is removed so its Hide no longer detaches this window.
    if (parentWidget() != &owner) {
        if (parentWidget()) parentWidget()->removeEventFilter(this);
        setParent(&owner, Qt::Window);
        owner.installEventFilter(this);
    }
    // Placement runs on every open, even with the same owner, so the window moves beside the owner
    // again.
    placeBeside(*this, owner);
}

void HelpViewer::standAlone() {
    // Only reached from eventFilter, where the watched object is the parent, so a parent is
    // present here.
    parentWidget()->removeEventFilter(this);
    const QRect place = geometry();
    const bool shown = isVisible();
    // Qt hides a widget whose parent changes, so the saved geometry and visibility are put back
    // after it.
    setParent(nullptr, Qt::Window);
    setGeometry(place);
    setVisible(shown);
}

bool HelpViewer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Hide) standAlone();
    // Returning false lets the owner still receive the event.
    return false;
}

void HelpViewer::showPage(const QString& helpFile, std::optional<int> topic) {
    helpFile_ = helpFile;
    // The file is read again for every page, including each followed link.
    const HelpFile help = HelpFile::load(helpFile);
    if (!help.exists()) {
        browser_->setHtml(
            QStringLiteral("<h3>Help file not found</h3><p>The help file %1 could not be read.</p>")
                .arg(helpFile.toHtmlEscaped()));
        return;
    }
    const std::optional<QString> page = topic ? help.topic(*topic) : help.contents();
    if (!page) {
        const QString what =
            topic ? QStringLiteral("Topic %1").arg(*topic) : QStringLiteral("The contents page");
        // The page offers a "#contents" link, which the link handler turns into the contents page.
        browser_->setHtml(QStringLiteral("<h3>Help topic not found</h3><p>%1 is not in the help "
                                         "file %2.</p><p><a href=\"#contents\">Contents</a></p>")
                              .arg(what, helpFile.toHtmlEscaped()));
        return;
    }
    browser_->setHtml(*page);
}

QString HelpViewer::shownText() const { return browser_->toPlainText(); }

}  // namespace tavrix::ui

// The help file the build installs, and the help viewer.
#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include "support/ProgramDirTest.h"
#include "support/ShownWindow.h"
#include "ui/HelpFile.h"
#include "ui/HelpViewer.h"
#include "ui/QtPlatform.h"
#include "ui/ScreenPlacement.h"

namespace tavrix::ui {
namespace {

class HelpTest : public testing::ProgramDirTest {
  protected:
    void SetUp() override { helpFile = installBuiltFile("tavrix.hlp"); }
    QString helpFile;
};

TEST_F(HelpTest, HasTheContentsAndEveryTopicTheWindowsAskFor) {
    // The contents page and six topics must be present. Each topic page names its window and is
    // linked from the contents as #number. Topic 70 lies beyond them and must be absent.
    const HelpFile help = HelpFile::load(helpFile);
    ASSERT_TRUE(help.exists());
    ASSERT_TRUE(help.contents());
    const struct {
        int topic;
        const char* window;
    } topics[] = {{10, "open dialog"},   {20, "Display Options"}, {30, "print selection"},
                  {40, "Query Results"}, {50, "Parameters"},      {60, "action results"}};
    for (const auto& t : topics) {
        const auto page = help.topic(t.topic);
        ASSERT_TRUE(page) << t.topic;
        EXPECT_TRUE(page->contains(t.window)) << t.topic;
        EXPECT_TRUE(help.contents()->contains(QStringLiteral("#%1").arg(t.topic))) << t.topic;
    }
    EXPECT_FALSE(help.topic(70));
}

TEST_F(HelpTest, EveryLinkLeadsToAPage) {
    const HelpFile help = HelpFile::load(helpFile);
    QFile file(helpFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    // Every in-page link has the form href="#id". The id must be contents or a topic number that
    // resolves to a page of the loaded file.
    static const QRegularExpression link(QStringLiteral(R"re(href="#([^"]+)")re"));
    int links = 0;
    for (auto it = link.globalMatch(html); it.hasNext(); ++links) {
        const QString id = it.next().captured(1);
        bool isNumber = false;
        // For an id that is not a number, isNumber stays false, so such an id passes only if it is
        // contents.
        const int topic = id.toInt(&isNumber);
        EXPECT_TRUE(id == "contents" ? help.contents().has_value()
                                     : isNumber && help.topic(topic).has_value())
            << id.toStdString();
    }
    // More than six links are required, so a file where the pattern matches nothing cannot pass
    // with no checks made.
    EXPECT_GT(links, 6);
}

TEST_F(HelpTest, ViewerShowsATopicOrSaysWhatIsMissing) {
    HelpViewer viewer;
    // Topic 40 shows only its own page. A null topic shows the contents, and an unknown topic or
    // an unreadable file shows a message instead.
    viewer.open({helpFile, 40});
    EXPECT_TRUE(viewer.isVisible());
    EXPECT_TRUE(viewer.shownText().contains("Query Results"));
    EXPECT_FALSE(viewer.shownText().contains("Display Options"));

    viewer.open({helpFile, std::nullopt});
    EXPECT_TRUE(viewer.shownText().contains("Tavrix Help"));

    viewer.open({helpFile, 70});
    EXPECT_TRUE(viewer.shownText().contains("Topic 70 is not in the help file"));

    viewer.open({programFile("missing.hlp"), 10});
    EXPECT_TRUE(viewer.shownText().contains("could not be read"));
}

// Help asked for from a modal dialog on the running program's Platform: the viewer takes keys
// from the window system while the dialog waits, stands clear of the dialog, and stays open
// after it.
TEST_F(HelpTest, TheViewerWorksBesideTheDialogThatOpenedIt) {
    QtPlatform platform;
    QDialog dialog;
    dialog.resize(160, 160);
    // The dialog is centred before it is shown, so it has a known place for the viewer to keep
    // clear of.
    centreOnScreen(dialog);

    int scrollRange = 0;
    int scrolledTo = 0;
    QRect viewerPlace;
    // The zero-delay timer fires inside the modal loop that showModal runs, so help is asked for
    // while the dialog waits. dialog.reject ends that loop, and showModal returns only after it.
    QTimer::singleShot(0, [&] {
        platform.showHelp({helpFile, std::nullopt});
        if (auto* viewer = testing::shownWindow<HelpViewer>()) {
            // A height of 100 makes the contents page taller than the viewer, so PageDown has
            // somewhere to scroll.
            viewer->resize(viewer->width(), 100);
            QScrollBar* bar = viewer->findChild<QTextBrowser*>()->verticalScrollBar();
            scrollRange = bar->maximum();
            // The key goes through the viewer's window handle, the path a key takes from the
            // window system, rather than straight to the widget.
            QTest::keyClick(viewer->windowHandle(), Qt::Key_PageDown);
            scrolledTo = bar->value();
            // The frame is recorded while the dialog is still open, to check after it closes that
            // the viewer did not move.
            viewerPlace = viewer->frameGeometry();
        }
        dialog.reject();
    });
    platform.showModal(dialog);

    ASSERT_GT(scrollRange, 0) << "the page does not scroll";
    EXPECT_GT(scrolledTo, 0) << "the viewer took no key while the dialog was open";
    EXPECT_FALSE(viewerPlace.intersects(dialog.frameGeometry()));
    // After the dialog is gone the viewer is still shown, has no parent widget and stays where it
    // was.
    HelpViewer* viewer = testing::shownWindow<HelpViewer>();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->parentWidget(), nullptr);
    EXPECT_EQ(viewer->frameGeometry().topLeft(), viewerPlace.topLeft());
}

}  // namespace
}  // namespace tavrix::ui

// The help file the build installs, and the help viewer.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "support/ProgramDirTest.h"
#include "ui/HelpFile.h"
#include "ui/HelpViewer.h"

namespace tavrix::ui {
namespace {

class HelpTest : public testing::ProgramDirTest {
  protected:
    void SetUp() override { helpFile = installBuiltFile("tavrix.hlp"); }
    QString helpFile;
};

TEST_F(HelpTest, HasTheContentsAndEveryTopicTheWindowsAskFor) {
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
    static const QRegularExpression link(QStringLiteral(R"re(href="#([^"]+)")re"));
    int links = 0;
    for (auto it = link.globalMatch(html); it.hasNext(); ++links) {
        const QString id = it.next().captured(1);
        bool isNumber = false;
        const int topic = id.toInt(&isNumber);
        EXPECT_TRUE(id == "contents" ? help.contents().has_value()
                                     : isNumber && help.topic(topic).has_value())
            << id.toStdString();
    }
    EXPECT_GT(links, 6);
}

TEST_F(HelpTest, ViewerShowsATopicOrSaysWhatIsMissing) {
    HelpViewer viewer;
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

}  // namespace
}  // namespace tavrix::ui

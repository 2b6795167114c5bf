// The open dialog's Help button on the running program's Platform opens the dialog's topic in
// the help viewer.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QTimer>

#include "support/ProgramDirTest.h"
#include "support/ShownWindow.h"
#include "ui/HelpViewer.h"
#include "ui/QtPlatform.h"

namespace tavrix::ui {
namespace {

using testing::shownWindow;

class OpenDialogHelpTest : public testing::ProgramDirTest {};

TEST_F(OpenDialogHelpTest, TheHelpButtonOpensTheDialogsTopic) {
    QtPlatform platform;
    OpenFileRequest request;
    request.filter = QStringLiteral("Jet DB (*.MDB)|*.MDB");
    request.help = HelpRequest{installBuiltFile("tavrix.hlp"), 10};

    bool helpClicked = false;
    QTimer::singleShot(0, [&] {
        QFileDialog* dialog = shownWindow<QFileDialog>();
        if (!dialog) return;  // the fallback below ends the dialog
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        QPushButton* help = buttons ? buttons->button(QDialogButtonBox::Help) : nullptr;
        if (help) {
            help->click();
            helpClicked = true;
        }
        dialog->reject();
    });
    // Never wait on the modal loop for long.
    QTimer::singleShot(3000, [] {
        if (QFileDialog* dialog = shownWindow<QFileDialog>()) dialog->reject();
    });

    EXPECT_EQ(platform.openFile(request, CancelMode::AsResult), std::nullopt);
    ASSERT_TRUE(helpClicked) << "the open dialog has no Help button";
    HelpViewer* viewer = shownWindow<HelpViewer>();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->shownText().contains("Choosing a database"));
}

}  // namespace
}  // namespace tavrix::ui

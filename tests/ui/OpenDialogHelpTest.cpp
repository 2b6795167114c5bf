// The open dialog's Help button on the running program's Platform opens the dialog's topic in
// the help viewer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QTimer>

#include "support/ProgramDirTest.h"
#include "ui/HelpViewer.h"
#include "ui/QtPlatform.h"

namespace tavrix::ui {
namespace {

QFileDialog* shownFileDialog() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QFileDialog*>(window); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

HelpViewer* shownHelpViewer() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* viewer = qobject_cast<HelpViewer*>(window); viewer && viewer->isVisible())
            return viewer;
    }
    return nullptr;
}

class OpenDialogHelpTest : public testing::ProgramDirTest {};

TEST_F(OpenDialogHelpTest, TheHelpButtonOpensTheDialogsTopic) {
    QtPlatform platform;
    OpenFileRequest request;
    request.filter = QStringLiteral("Jet DB (*.MDB)|*.MDB");
    request.help = HelpRequest{installBuiltFile("tavrix.hlp"), 10};

    bool helpClicked = false;
    QTimer::singleShot(0, [&] {
        QFileDialog* dialog = shownFileDialog();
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
        if (QFileDialog* dialog = shownFileDialog()) dialog->reject();
    });

    EXPECT_EQ(platform.openFile(request, CancelMode::AsResult), std::nullopt);
    ASSERT_TRUE(helpClicked) << "the open dialog has no Help button";
    HelpViewer* viewer = shownHelpViewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->shownText().contains("Choosing a database"));
}

}  // namespace
}  // namespace tavrix::ui

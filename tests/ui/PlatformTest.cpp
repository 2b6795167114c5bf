// The scripted Platform: a modal round trip, cancel as result or error, and calls that the
// script does not expect failing instead of hanging.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "support/ScriptedPlatform.h"
#include "support/ShownWindow.h"
#include "ui/QtPlatform.h"
#include "ui/UiError.h"

namespace tavrix::ui {
namespace {

using testing::CallKind;
using testing::ScriptedPlatform;
using testing::UnexpectedPlatformCall;

// A small dialog in the program's manner: OK asks a question through the platform and closes
// only on Yes.
class AskingDialog : public QDialog {
  public:
    // The object names of the form and its controls are the ones the scripted test looks controls
    // up by. The OK handler keeps platform by reference, so the platform must outlive the dialog.
    explicit AskingDialog(Platform& platform) {
        setObjectName("frmAsk");
        auto* value = new QLineEdit(this);
        value->setObjectName("txtValue");
        auto* ok = new QPushButton("OK", this);
        ok->setObjectName("cmdOK");
        connect(ok, &QPushButton::clicked, this, [this, &platform, value] {
            // Each click of OK makes one messageBox call on the platform. Only a Yes answer stores
            // the text and closes the dialog; any other answer leaves it open with kept unchanged.
            const MsgAnswer answer = platform.messageBox(
                {"Keep <" + value->text() + "> ?", MsgButtons::YesNo, MsgIcon::Question});
            if (answer == MsgAnswer::Yes) {
                kept = value->text();
                accept();
            }
        });
    }
    // Empty until a Yes answer; it then holds the line edit's text as it was at that click.
    QString kept;
};

// ASSERT_NE inside a void helper ends only this function when the button is missing, not the
// calling test; the test goes on and fails later on its own checks.
void click(QWidget& form, const char* button) {
    auto* target = form.findChild<QPushButton*>(button);
    ASSERT_NE(target, nullptr) << button;
    target->click();
}

TEST(ScriptedPlatform, DrivesAModalFormThroughItsControls) {
    ScriptedPlatform platform;
    // The callback runs while showModal has the form up. Its two OK clicks use the two message-box
    // expectations in the order they are queued: No first, then Yes.
    platform.expectModal([](QWidget& form) {
        form.findChild<QLineEdit*>("txtValue")->setText("first");
        click(form, "cmdOK");  // answered No: the form stays open
        EXPECT_TRUE(form.isVisible());
        form.findChild<QLineEdit*>("txtValue")->setText("second");
        click(form, "cmdOK");
    });
    platform.expectMessageBox(MsgAnswer::No);
    platform.expectMessageBox(MsgAnswer::Yes);

    AskingDialog dialog(platform);
    platform.showModal(dialog);

    EXPECT_EQ(dialog.kept, "second");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(platform.scriptDone());
    // The calls are recorded in the order they happen: the modal form at index 0, the "first"
    // question at 1 and the "second" question at 2.
    const auto& calls = platform.calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(std::get<testing::ModalRequest>(calls[0].request).formName, "frmAsk");
    const auto& question = std::get<MessageBoxRequest>(calls[2].request);
    EXPECT_EQ(question.text, "Keep <second> ?");
    EXPECT_EQ(question.buttons, MsgButtons::YesNo);
    EXPECT_EQ(question.icon, MsgIcon::Question);
    // The request built at the OK handler sets no title, yet the recorded one is "Tavrix".
    EXPECT_EQ(question.title, "Tavrix");
}

TEST(ScriptedPlatform, CancelIsReportedAsTheCallerAsks) {
    ScriptedPlatform platform;
    // Expectations are consumed in order, one per call. The two cancels are answered differently
    // because each call passes a different CancelMode.
    platform.expectOpenFile(std::nullopt);
    platform.expectOpenFile(std::nullopt);
    platform.expectOpenFile(QString("C:/DATA/DEMO.MDB"));
    platform.expectPrinterCancel();

    // The fields are given by position. Only the third one, read back as fileName, and help are
    // checked below.
    OpenFileRequest request{"Jet DB (*.MDB)|*.MDB",       "MDB", "C:/LAST.MDB", true, true,
                            HelpRequest{"tavrix.hlp", 10}};
    EXPECT_EQ(platform.openFile(request, CancelMode::AsResult), std::nullopt);
    try {
        platform.openFile(request, CancelMode::AsError);
        ADD_FAILURE() << "cancel was not raised";
    } catch (const DialogCancelled& cancelled) {
        EXPECT_EQ(cancelled.number(), 32755);
    }
    // A chosen file is returned even under AsError; the mode only matters when the script answers
    // with a cancel.
    EXPECT_EQ(platform.openFile(request, CancelMode::AsError), QString("C:/DATA/DEMO.MDB"));
    EXPECT_THROW(platform.choosePrinter(CancelMode::AsError), DialogCancelled);

    const auto& asked = std::get<OpenFileRequest>(platform.calls()[0].request);
    EXPECT_EQ(asked.fileName, "C:/LAST.MDB");
    EXPECT_EQ(asked.help->topic, 10);
}

TEST(ScriptedPlatform, AnUnexpectedCallFailsTheTestInsteadOfHanging) {
    ScriptedPlatform platform;
    // The unexpected call both throws and records a non-fatal failure. EXPECT_NONFATAL_FAILURE
    // checks that the failure text contains the given substring.
    EXPECT_NONFATAL_FAILURE(EXPECT_THROW(platform.messageBox({"Surprise"}), UnexpectedPlatformCall),
                            "unexpected message box (Surprise)");

    platform.expectInputBox(QString("x"));
    EXPECT_NONFATAL_FAILURE(
        EXPECT_THROW(platform.showHelp({"tavrix.hlp", 20}), UnexpectedPlatformCall),
        "the script expects a input box");
    // The wrong call did not use up the queued input-box expectation, so the next matching call
    // still gets "x".
    EXPECT_EQ(platform.inputBox({"Name"}), QString("x")) << "the script goes on after a failure";
}

// A modal callback that leaves the form open is reported as a failure with the form's object name,
// and the form is hidden afterwards.
TEST(ScriptedPlatform, AFormLeftOpenFailsTheTest) {
    ScriptedPlatform platform;
    platform.expectModal([](QWidget&) {});
    AskingDialog dialog(platform);
    EXPECT_NONFATAL_FAILURE(EXPECT_THROW(platform.showModal(dialog), UnexpectedPlatformCall),
                            "frmAsk was left open");
    EXPECT_FALSE(dialog.isVisible());
}

// The braces make the platform's destructor run inside the macro. That destructor reports how many
// expectations remain and what kind the next one is.
TEST(ScriptedPlatform, UnusedExpectationsFailTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPlatform platform;
            platform.expectColor(0x00FF0000);
        },
        "still expected 1 call(s), the next a colour dialog");
}

TEST(QtPlatform, FilterPairsBecomeQtNameFilters) {
    EXPECT_EQ(QtPlatform::qtNameFilters("Jet DB (*.MDB)|*.MDB"), QStringList{"Jet DB (*.MDB)"});
    // Pipe-separated description and pattern pairs. Semicolons in a pattern become spaces inside
    // the parentheses: "Databases|*.MDB;*.DB" becomes "Databases (*.MDB *.DB)". When the
    // description already holds its pattern in parentheses, as in the first case, nothing is
    // added.
    EXPECT_EQ(QtPlatform::qtNameFilters("Databases|*.MDB;*.DB|All|*.*"),
              (QStringList{"Databases (*.MDB *.DB)", "All (*.*)"}));
}

// Escape and the close button dismiss a box that has a way out (Cancel), but a Yes/No box stays
// open until Y or N answers it.
TEST(QtPlatform, AYesNoBoxIsAnsweredOnlyByYesOrNo) {
    // dismissed records whether Escape or the close request hid the box before any answer key was
    // sent.
    const struct {
        MsgButtons buttons;
        Qt::Key answerKey;
        MsgAnswer answer;
        bool dismissed;
    } cases[] = {{MsgButtons::YesNo, Qt::Key_Y, MsgAnswer::Yes, false},
                 {MsgButtons::YesNo, Qt::Key_N, MsgAnswer::No, false},
                 {MsgButtons::OkCancel, Qt::Key_Enter, MsgAnswer::Cancel, true}};
    QtPlatform platform;
    for (const auto& c : cases) {
        // This starts true, so if no box ever appears, the two Yes/No cases fail on their
        // dismissed check.
        bool dismissed = true;
        // messageBox blocks in its own event loop, and this zero-delay timer runs inside that loop
        // once the box is shown.
        QTimer::singleShot(0, [&] {
            auto* box = testing::shownWindow<QMessageBox>();
            if (!box) return;
            // Escape is tried first, then close(). For OkCancel either one ends the box with
            // Cancel, so the Enter key is never sent. For Yes/No the box must stay visible after
            // both before Y or N is sent.
            QTest::keyClick(box, Qt::Key_Escape);
            if (box->isVisible()) box->close();
            dismissed = !box->isVisible();
            if (!dismissed) QTest::keyClick(box, c.answerKey);
            // The key clicks its button a moment later; a failing test never hangs.
            QTimer::singleShot(3000, box, [box] { box->reject(); });
        });
        EXPECT_EQ(platform.messageBox({"Keep it ?", c.buttons, MsgIcon::Question}), c.answer)
            << static_cast<int>(c.buttons) << ' ' << c.answerKey;
        EXPECT_EQ(dismissed, c.dismissed) << static_cast<int>(c.buttons);
    }
}

// The progress window shows at once and never blocks: the work pumps it. Its button and Escape
// both ask the work to end.
TEST(QtPlatform, TheProgressWindowReportsAPressOfItsButtonOrOfEscape) {
    QtPlatform platform;
    // The loop runs twice, each time with a fresh window; once with a mouse click on the button
    // and once with Escape.
    for (const bool byEscape : {false, true}) {
        auto window =
            platform.showProgress({kProgramTitle, "Running query ... (00:00:01)", "Stop"});
        auto* dialog = testing::shownWindow<QDialog>();
        ASSERT_NE(dialog, nullptr);
        // Before any press, pump() reports false; after a press of the button or of Escape, it
        // reports true.
        EXPECT_FALSE(window->pump());
        window->setText("Running query ... (00:00:02)");
        EXPECT_EQ(dialog->findChild<QLabel*>()->text(), "Running query ... (00:00:02)");
        auto* button = dialog->findChild<QPushButton*>();
        EXPECT_EQ(button->text(), "Stop");
        if (byEscape)
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(window->pump()) << byEscape;
        // Resetting the handle must close the window. The next shownWindow lookup then finds no
        // dialog, and the second pass cannot pick up the first pass's window.
        window.reset();
        EXPECT_EQ(testing::shownWindow<QDialog>(), nullptr);
    }
}

}  // namespace
}  // namespace tavrix::ui

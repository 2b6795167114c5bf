/*
 * Shows the program's modal interaction through Qt widgets: each request struct is turned into a
 * Qt dialog, run, and its outcome mapped back, with std::nullopt or nullptr standing for a
 * dismissed dialog. Dialogs are parented to the active window, so they have no parent when none is
 * active. The open and save dialogs share setUpFileDialog and re-run the same dialog after a
 * refused choice, and help requests, from showHelp or an open dialog's Help button, all go to one
 * lazily created HelpViewer.
 */
#include "ui/QtPlatform.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/QPrinterBackend.h"

namespace tavrix::ui {

namespace {

QMessageBox::StandardButtons qtButtons(MsgButtons buttons) {
    switch (buttons) {
        case MsgButtons::Ok:
            return QMessageBox::Ok;
        case MsgButtons::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case MsgButtons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case MsgButtons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case MsgButtons::RetryCancel:
            return QMessageBox::Retry | QMessageBox::Cancel;
    }
    // Reached only for a value outside MsgButtons' members.
    return QMessageBox::Ok;
}

QMessageBox::Icon qtIcon(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::None:
            return QMessageBox::NoIcon;
        case MsgIcon::Question:
            return QMessageBox::Question;
        case MsgIcon::Information:
            return QMessageBox::Information;
        case MsgIcon::Warning:
            return QMessageBox::Warning;
        case MsgIcon::Critical:
            return QMessageBox::Critical;
    }
    // Reached only for a value outside MsgIcon's members.
    return QMessageBox::NoIcon;
}

// button is what QMessageBox::exec returned; buttons says which way out the box has when no known
// button was returned.
MsgAnswer answerOf(int button, MsgButtons buttons) {
    switch (button) {
        case QMessageBox::Ok:
            return MsgAnswer::Ok;
        case QMessageBox::Yes:
            return MsgAnswer::Yes;
        case QMessageBox::No:
            return MsgAnswer::No;
        case QMessageBox::Retry:
            return MsgAnswer::Retry;
        case QMessageBox::Cancel:
            return MsgAnswer::Cancel;
        default:
            // Left without a button (Escape or the window frame): the box's way out. A Yes/No
            // box has none (ProgramMessageBox).
            return buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Cancel;
    }
}

// The message box of the program. A box that asks Yes or No is answered only by Yes or No:
// Escape and the window's close button leave it open, so a key pressed to dismiss a question
// never throws away the user's work as if the answer had been No.
class ProgramMessageBox : public QMessageBox {
  public:
    ProgramMessageBox(const MessageBoxRequest& request, QWidget* parent)
        : QMessageBox(qtIcon(request.icon), request.title, request.text, qtButtons(request.buttons),
                      parent),
          answeredOnlyByButtons_(request.buttons == MsgButtons::YesNo) {
        if (answeredOnlyByButtons_) {
            // CustomizeWindowHint makes the window manager honour the listed hints, so removing
            // the close button hint takes the button off the frame.
            setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                           ~Qt::WindowCloseButtonHint);
        }
    }

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Swallowing Escape here stops QMessageBox from choosing an escape button.
        if (answeredOnlyByButtons_ && event->matches(QKeySequence::Cancel)) return;
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override {
        if (answeredOnlyByButtons_) {
            // Ignoring the close event keeps the box open when closed through the frame or the
            // system.
            event->ignore();
            return;
        }
        QMessageBox::closeEvent(event);
    }

  private:
    const bool answeredOnlyByButtons_;
};

// The progress window: its text and its one button. Escape and the window's frame press the
// button too: either way the user asked the work to end. The pointer stays as the work set it.
class QtProgressWindow : public ProgressWindow {
  public:
    // dialog_ is declared before label_ and button_, so it exists when they are created as its
    // children; they are deleted with it.
    QtProgressWindow(const ProgressRequest& request, QWidget* parent)
        : dialog_(parent),
          label_(new QLabel(request.text, &dialog_)),
          button_(new QPushButton(request.buttonText, &dialog_)) {
        dialog_.setWindowTitle(request.title);
        dialog_.setObjectName(QStringLiteral("frmProgress"));
        auto* layout = new QVBoxLayout(&dialog_);
        // Room for about 40 average characters, so a changing text does not keep resizing the
        // window.
        label_->setMinimumWidth(label_->fontMetrics().averageCharWidth() * 40);
        layout->addWidget(label_);
        layout->addWidget(button_, 0, Qt::AlignHCenter);
        // Both connections use dialog_ as context, so they end with the window and this is never
        // used after it is gone.
        QObject::connect(button_, &QPushButton::clicked, &dialog_, [this] { pressed_ = true; });
        // rejected fires on Escape and on closing through the frame.
        QObject::connect(&dialog_, &QDialog::rejected, &dialog_, [this] { pressed_ = true; });
        dialog_.setWindowModality(Qt::ApplicationModal);
        // show, not exec: the window returns at once and the work keeps control, calling pump to
        // let the window react.
        dialog_.show();
    }
    void setText(const QString& text) override { label_->setText(text); }
    // Handles pending events so a click or Escape is seen; pressed_ is never reset, so once
    // pressed every later pump returns true.
    bool pump() override {
        QCoreApplication::processEvents();
        return pressed_;
    }

  private:
    QDialog dialog_;
    QLabel* label_;
    QPushButton* button_;
    bool pressed_ = false;
};

}  // namespace

// helpViewer_ is a QPointer: if the viewer was destroyed elsewhere it reads null and the delete
// does nothing.
QtPlatform::~QtPlatform() { delete helpViewer_; }

QWidget* QtPlatform::activeWindow() const { return QApplication::activeWindow(); }

MsgAnswer QtPlatform::messageBox(const MessageBoxRequest& request) {
    ProgramMessageBox box(request, activeWindow());
    // The result of exec is mapped back to a MsgAnswer, with the request's buttons deciding an
    // unknown result.
    return answerOf(box.exec(), request.buttons);
}

std::optional<QString> QtPlatform::inputBox(const InputBoxRequest& request) {
    bool accepted = false;
    const QString text = QInputDialog::getText(activeWindow(), request.title, request.prompt,
                                               QLineEdit::Normal, request.defaultText, &accepted);
    // Cancel gives nullopt, so it stays distinct from an accepted empty text.
    if (!accepted) return std::nullopt;
    return text;
}

// A QDialog runs through its own exec; any other widget is made modal and waited for in a local
// event loop.
void QtPlatform::showModal(QWidget& form) {
    if (auto* dialog = qobject_cast<QDialog*>(&form)) {
        dialog->exec();
        return;
    }
    // A plain window: make it application modal and wait until it closes or goes away.
    QEventLoop loop;
    // The form may be deleted while the loop runs, so the guard tells whether it still exists
    // afterwards.
    QPointer<QWidget> guard(&form);
    QObject::connect(&form, &QObject::destroyed, &loop, &QEventLoop::quit);
    struct CloseWatcher : QObject {
        QEventLoop* loop;
        explicit CloseWatcher(QEventLoop* l) : loop(l) {}
        bool eventFilter(QObject*, QEvent* event) override {
            // Closing a window hides it, so Hide ends the wait; returning false lets the event
            // through.
            if (event->type() == QEvent::Hide) loop->quit();
            return false;
        }
    } watcher(&loop);
    form.installEventFilter(&watcher);
    // Modality is set before show so it applies to the window being shown.
    form.setWindowModality(Qt::ApplicationModal);
    form.show();
    loop.exec();
    if (guard) guard->removeEventFilter(&watcher);
}

void QtPlatform::showHelp(const HelpRequest& request) {
    // Created on first use and reused; because of the QPointer, a viewer destroyed in the meantime
    // is created anew.
    if (!helpViewer_) helpViewer_ = new HelpViewer();
    helpViewer_->open(request, QApplication::activeModalWidget());
}

std::optional<int> QtPlatform::popupMenu(const PopupMenuRequest& request) {
    QMenu menu(activeWindow());
    // Each action carries its entry's index, so duplicate entry texts are still told apart.
    for (int i = 0; i < request.entries.size(); ++i) menu.addAction(request.entries[i])->setData(i);
    const QAction* chosen = menu.exec(QCursor::pos());
    // A menu dismissed without a choice returns no action.
    if (!chosen) return std::nullopt;
    return chosen->data().toInt();
}

void QtPlatform::setClipboardText(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}

std::unique_ptr<ProgressWindow> QtPlatform::showProgress(const ProgressRequest& request) {
    return std::make_unique<QtProgressWindow>(request, activeWindow());
}

// "Text|*.txt;*.csv" becomes "Text (*.txt *.csv)", while "Jet DB (*.MDB)|*.MDB" stays "Jet DB
// (*.MDB)" because the description already ends with its patterns; a trailing description without
// a pattern is dropped and an empty filter yields no filters.
QStringList QtPlatform::qtNameFilters(const QString& filter) {
    const QStringList parts = filter.split('|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = QString(parts[i + 1]).replace(';', ' ');
        const QString description = parts[i];
        filters << (description.endsWith('(' + patterns + ')')
                        ? description
                        : description + " (" + patterns + ')');
    }
    return filters;
}

namespace {

// What the open and save dialogs share: the filters, the extension added to a bare name and
// the file the dialog starts on.
void setUpFileDialog(QFileDialog& dialog, const QString& filter, const QString& defaultExtension,
                     const QString& fileName) {
    // The Qt-widget dialog is what holds the QDialogButtonBox that runOpenFile looks for to add
    // its Help button.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters(QtPlatform::qtNameFilters(filter));
    // QFileDialog takes the suffix without the dot, as the requests hold it.
    dialog.setDefaultSuffix(defaultExtension);
    if (!fileName.isEmpty()) {
        const QFileInfo start(fileName);
        // The dialog opens in the given file's folder with its name already filled in.
        dialog.setDirectory(start.absolutePath());
        dialog.selectFile(start.fileName());
    }
}

}  // namespace

std::optional<QString> QtPlatform::runOpenFile(const OpenFileRequest& request) {
    QFileDialog dialog(activeWindow());
    setUpFileDialog(dialog, request.filter, request.defaultExtension, request.fileName);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(request.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (request.help) {
        // A Help button is added only when a button box is found; the lambda keeps its own copy of
        // the HelpRequest, so it stays valid while the dialog runs.
        if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
            buttons->addButton(QDialogButtonBox::Help);
            QObject::connect(buttons, &QDialogButtonBox::helpRequested, &dialog,
                             [this, help = *request.help] { showHelp(help); });
        }
    }
    // After a refused choice the same dialog runs again, still showing the folder and name the
    // user had.
    while (dialog.exec() == QDialog::Accepted) {
        const QString chosen = dialog.selectedFiles().value(0);
        // Accepted when read-only files are allowed, when the name is new, or when the existing
        // file is writable.
        if (!request.noReadOnlyFile || !QFileInfo(chosen).exists() ||
            QFileInfo(chosen).isWritable()) {
            return chosen;
        }
        QMessageBox::warning(&dialog, dialog.windowTitle(),
                             QStringLiteral("%1\nThis file is read-only. Choose another file.")
                                 .arg(QFileInfo(chosen).fileName()));
    }
    return std::nullopt;
}

std::optional<QString> QtPlatform::runSaveFile(const SaveFileRequest& request) {
    QFileDialog dialog(activeWindow());
    setUpFileDialog(dialog, request.filter, request.defaultExtension, request.fileName);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // An existing file is never replaced: the dialog stays open for another name.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    while (dialog.exec() == QDialog::Accepted) {
        const QString chosen = dialog.selectedFiles().value(0);
        // Any existing name, file or folder, keeps the dialog open.
        if (!QFileInfo::exists(chosen)) return chosen;
        QMessageBox::warning(&dialog, dialog.windowTitle(),
                             QStringLiteral("%1 already exists. Choose another name.")
                                 .arg(QFileInfo(chosen).fileName()));
    }
    return std::nullopt;
}

std::optional<OleColor> QtPlatform::runColorDialog(const ColorRequest& request) {
    const QColor chosen = QColorDialog::getColor(colorFromOle(request.initial), activeWindow());
    // getColor returns an invalid colour when the dialog is cancelled.
    if (!chosen.isValid()) return std::nullopt;
    return oleFromColor(chosen);
}

std::optional<FontChoice> QtPlatform::runFontDialog(const FontRequest& request) {
    bool accepted = false;
    const QFont chosen = QFontDialog::getFont(&accepted, request.initial.toFont(), activeWindow());
    if (!accepted) return std::nullopt;
    return FontChoice::fromFont(chosen);
}

// The dialog edits the QPrinter in place; on accept that same printer is handed to the backend,
// and on cancel it is freed and nullptr returned.
std::shared_ptr<PrintBackend> QtPlatform::runPrinterDialog() {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer.get(), activeWindow());
    if (dialog.exec() != QDialog::Accepted) return nullptr;
    return std::make_shared<QPrinterBackend>(std::move(printer));
}

}  // namespace tavrix::ui

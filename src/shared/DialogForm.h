#pragma once
// DialogForm: what the program's dialog windows share. Each is placed and sized by its design
// in twips and centres itself on the screen when it loads; its handlers run behind the
// event-handler boundary, which reports a failure nothing caught; and its HELP button opens its
// own topic. Most are fixed dialogs without a control box, so only their own buttons close
// ("unload") them; a sizable one keeps its control box, and closing it by its frame runs none
// of its buttons' actions.

#include <QDialog>
#include <QPushButton>

#include "shared/AppState.h"
#include "store/Errors.h"

namespace tavrix::shared {

// The dialog's window frame.
enum class DialogFrame { FixedWithoutControlBox, SizableWithControlBox };

class DialogForm : public QDialog {
    Q_OBJECT
  public:
    // name is the form's objectName; the place and size are the design's, in twips. owner, when
    // given, is the window the dialog belongs to.
    DialogForm(AppState& state, const char* name, const QString& caption, int left, int top,
               int width, int height, DialogFrame frame = DialogFrame::FixedWithoutControlBox,
               QWidget* owner = nullptr);

    AppState& State() { return state_; }

  protected:
    // Left = (screen width - width) / 2, top = (screen height - height) / 2, when the window is
    // neither minimised nor maximised.
    void CentreOnScreen();
    void Unload() { done(0); }
    // Opens the program's help file at topic.
    void ShowHelpTopic(int topic);
    // Reports a failure the dialog handles itself: what went wrong, then the engine's number,
    // description and source.
    void ReportFailure(const QString& what, const ui::ErrorRecord& error);
    // Runs an event handler; a failure it does not catch is reported at this boundary.
    template <class Handler>
    void RunHandler(Handler&& handler) {
        store::BoundaryReporter(state_.Platform).run(std::forward<Handler>(handler));
    }
    // Connects a button's click to one of form's handlers, behind the boundary.
    template <class Form>
    void OnClick(QPushButton* button, Form* form, void (Form::*handler)()) {
        connect(button, &QPushButton::clicked, this,
                [this, form, handler] { RunHandler([&] { (form->*handler)(); }); });
    }

    // Escape and the window system's close request: a dialog without a control box ignores
    // them; one with a control box closes without running any of its buttons' actions.
    void reject() override;
    // Enter presses a button only when that button has the focus, and the button takes the key
    // itself: no dialog of the program has a default button that Enter presses from elsewhere.
    void keyPressEvent(QKeyEvent* event) override;

  private:
    AppState& state_;
    DialogFrame frame_;
};

}  // namespace tavrix::shared

#pragma once
// RunDialog: what the run's three windows (parameters, select results, action results) share.
// Each is a fixed dialog without a control box, so only its own buttons close ("unload") it;
// it centres itself on the screen when it loads; its handlers run behind the event-handler
// boundary, which reports a failure nothing caught; and its HELP button opens its own topic.

#include <QDialog>
#include <QFont>
#include <QPushButton>

#include "app/AppState.h"
#include "app/Design.h"
#include "store/Errors.h"
#include "ui/Twips.h"

namespace tavrix::run {

class RunDialog : public QDialog {
    Q_OBJECT
  public:
    // name is the form's objectName; the place and size are the design's, in twips.
    RunDialog(app::AppState& state, const char* name, const QString& caption, int left, int top,
              int width, int height);

    app::AppState& State() { return state_; }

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

    // Escape and the window system's close request: the dialog has no control box.
    void reject() override {}

  private:
    app::AppState& state_;
};

// The fonts of the run windows' designs.
QFont BoldSansSerif();   // MS Sans Serif 8.25 bold
QFont PlainSansSerif();  // MS Sans Serif 8.25, the forms' own font
QFont FixedsysFont();    // Fixedsys 9

// Names a control, gives it its font and places it in twips.
template <class Control>
Control* Place(Control* control, const char* name, const QFont& font, int left, int top, int width,
               int height) {
    app::NameControl(*control, name, font);
    ui::placeTwips(*control, left, top, width, height);
    return control;
}

}  // namespace tavrix::run

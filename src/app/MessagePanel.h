#pragma once
// The message panel's hover hints. Moving the mouse over one of the main window's eighteen
// command buttons and paste check boxes shows what that control does in pnlMsg; the panel is
// rewritten only when the mouse reaches another hinted control, so moving within a control,
// or off it onto the form, leaves the text alone.

#include <QString>
#include <array>

class QWidget;

namespace tavrix::app {

class frmMain;

// A hinted control and its hint: the panel shows first and second joined with nothing between
// them (a trailing space of first is the only separator).
struct Hint {
    QWidget* control;
    const char* first;
    const char* second;
};

// The hint table in the order LoadMsgPanel tests it; the first row whose control matches wins.
std::array<Hint, 18> HintTable(const frmMain& form);

// The text the panel shows for hwnd; empty for a control without a hint.
QString HintText(const frmMain& form, const QWidget* hwnd);

// Shows the hint of hwnd, unless the panel already shows the hint of that control
// (LastMsgHwnd), in which case it keeps whatever text it has.
void LoadMsgPanel(frmMain& form, const QWidget* hwnd);

// Gives each control of the hint table, and no other, a mouse-move handler that passes the
// control to the form's LoadMsgPanel. A disabled control gets no mouse-move events.
void InstallHoverHints(frmMain& form);

}  // namespace tavrix::app

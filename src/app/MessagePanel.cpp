/*
 * Hover hints for the main window. HintTable pairs each hinted control with its two text parts.
 * InstallHoverHints gives all of them one shared HoverHints filter, which passes an enabled
 * control under the mouse to the form's LoadMsgPanel. LoadMsgPanel finds the text through HintText
 * and writes it to pnlMsg.
 */
#include "app/MessagePanel.h"

#include <QCheckBox>
#include <QEvent>
#include <QPushButton>

#include "app/frmMain.h"
#include "shared/PanelLabel.h"

namespace tavrix::app {

namespace {

// Watches the hinted controls for the mouse moving over them.
class HoverHints : public QObject {
  public:
    // Parented to the form, so Qt deletes the filter along with the form.
    explicit HoverHints(frmMain& form) : QObject(&form), form_(form) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseMove) {
            // The static cast holds because this filter is installed only on the widgets of the
            // hint table.
            const auto* control = static_cast<const QWidget*>(watched);
            if (control->isEnabled()) form_.LoadMsgPanel(control);
        }
        // Returning false lets every event, mouse moves included, go on to the control itself.
        return false;
    }

  private:
    frmMain& form_;
};

}  // namespace

std::array<Hint, 18> HintTable(const frmMain& form) {
    // Built anew from the form's current control pointers on each call, so each lookup scans all
    // eighteen rows in order.
    return {{
        {form.chkColumnComma, "Paste trailing comma after column name.", ""},
        {form.cmdOptions, "Select colors and font for SQL window.", ""},
        {form.chkTableComma, "Paste trailing comma after table name.", ""},
        {form.chkTblPrefix, "Paste table name as a prefix to column name.", ""},
        {form.cmdSelDB, "Select Jet database to load into tavrix.", ""},
        {form.cmdAdd, "Add new querydef to the Jet database.", ""},
        {form.cmdChg, "Replace selected QueryDef with the ", "current contents of the SQL window."},
        {form.cmdClearSql, "Initialize SQL Window.", ""},
        {form.cmdDel, "Delete selected QueryDef from Jet database.", ""},
        {form.cmdExecute, "Run SQL statement in the current SQL window.", ""},
        {form.cmdExit, "Shut down Tavrix.", ""},
        {form.cmdHelp, "Start Tavrix on-line help.", ""},
        {form.cmdMaxSql, "Expand/contract size of current SQL window.", ""},
        {form.cmdPasteCol, "Paste selected column name into SQL window. ",
         "SHORTCUT: Double-click column name."},
        {form.cmdPasteTbl, "Paste selected table name into SQL window. ",
         "SHORTCUT: Double-click table name."},
        {form.cmdPrint, "Print current SQL statement, QueryDef list,  ",
         "Column name list, or Table name list."},
        {form.cmdRefresh, "Reload Table and Column grids. ",
         "Recommended after running action query."},
        {form.cmdTemplate, "Choose SELECT, UPDATE, DELETE, or INSERT ",
         "template. Recommended when starting new query."},
    }};
}

QString HintText(const frmMain& form, const QWidget* hwnd) {
    for (const Hint& hint : HintTable(form)) {
        if (hint.control == hwnd) {
            // Both parts are plain byte strings read as Latin-1.
            return QString::fromLatin1(hint.first) + QString::fromLatin1(hint.second);
        }
    }
    return QString();
}

void LoadMsgPanel(frmMain& form, const QWidget* hwnd) {
    shared::AppState& state = form.State();
    // The last hinted control is kept in the shared AppState, so repeated moves over one control
    // cost one comparison.
    if (hwnd == state.LastMsgHwnd) return;
    state.LastMsgHwnd = hwnd;
    form.pnlMsg->setCaption(HintText(form, hwnd));
}

void InstallHoverHints(frmMain& form) {
    // One filter serves every control; the form owns it.
    auto* hints = new HoverHints(form);
    for (const Hint& hint : HintTable(form)) {
        hint.control->setMouseTracking(true);
        hint.control->installEventFilter(hints);
    }
}

}  // namespace tavrix::app

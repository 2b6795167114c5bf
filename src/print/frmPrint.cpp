/*
 * Builds the print selection dialog at fixed positions, connects its three buttons, and moves the
 * four listing flags between the check boxes and AppState. Form_Load copies the stored flags into
 * the boxes. OK copies them back and clears PrintCancelled, while CANCEL only sets PrintCancelled.
 * The constructor leaves every box unchecked, so Form_Load has to run before the dialog is shown.
 */
#include "print/frmPrint.h"

#include <QCheckBox>
#include <QPushButton>

#include "shared/Design.h"

namespace tavrix::print {

namespace {

constexpr int kHelpContext = 30;

// Every control of the design has the bold form font.
template <class Control>
Control* place(Control* control, const char* name, int left, int top, int width, int height) {
    return shared::Place(control, name, shared::BoldSansSerif(), left, top, width, height);
}

// AppState keeps each flag as an int16_t. Any nonzero value checks the box, and a box is stored
// back as 1 when checked or 0 when not.
void SetBox(QCheckBox& box, int16_t value) { box.setChecked(value != 0); }
int16_t BoxValue(const QCheckBox& box) { return box.isChecked() ? 1 : 0; }

}  // namespace

// The design is built before the handlers are connected, because OnClick needs the button pointers
// that BuildDesign sets.
frmPrint::frmPrint(shared::AppState& state)
    : DialogForm(state, "frmPrint", QStringLiteral("Tavrix Print "), 1140, 1515, 3930, 2910,
                 shared::DialogFrame::SizableWithControlBox) {
    BuildDesign();
    OnClick(cmdOK, this, &frmPrint::cmdOK_Click);
    OnClick(cmdCancel, this, &frmPrint::cmdCancel_Click);
    OnClick(cmdHelp, this, &frmPrint::cmdHelp_Click);
}

void frmPrint::BuildDesign() {
    cbxQdList = place(new QCheckBox(QStringLiteral("QueryDef List"), this), "cbxQdList", 960, 300,
                      1935, 375);
    cbxSql =
        place(new QCheckBox(QStringLiteral("SQL Statement"), this), "cbxSql", 960, 720, 1995, 375);
    cbxTblList = place(new QCheckBox(QStringLiteral("Table List"), this), "cbxTblList", 960, 1140,
                       1455, 375);
    cbxColList = place(new QCheckBox(QStringLiteral("Column List"), this), "cbxColList", 960, 1560,
                       1455, 375);
    cmdOK = place(new QPushButton(QStringLiteral("OK"), this), "cmdOK", 240, 2220, 1092, 372);
    cmdHelp =
        place(new QPushButton(QStringLiteral("HELP"), this), "cmdHelp", 1440, 2220, 1092, 372);
    cmdCancel =
        place(new QPushButton(QStringLiteral("CANCEL"), this), "cmdCancel", 2640, 2220, 1092, 372);
    // Enter in the dialog must not pick a button of its own accord: only clicks choose.
    for (QPushButton* button : {cmdOK, cmdHelp, cmdCancel}) button->setAutoDefault(false);
}

void frmPrint::Form_Load() {
    CentreOnScreen();
    SetBox(*cbxQdList, State().PrintQdList);
    SetBox(*cbxSql, State().PrintSql);
    SetBox(*cbxTblList, State().PrintTblList);
    SetBox(*cbxColList, State().PrintColList);
}

void frmPrint::cmdOK_Click() {
    State().PrintQdList = BoxValue(*cbxQdList);
    State().PrintSql = BoxValue(*cbxSql);
    State().PrintTblList = BoxValue(*cbxTblList);
    State().PrintColList = BoxValue(*cbxColList);
    // PrintCancelled persists in AppState, so without this reset a cancel from an earlier run
    // would stop this print.
    State().PrintCancelled = false;
    done(QDialog::Accepted);
}

void frmPrint::cmdCancel_Click() {
    State().PrintCancelled = true;
    // The four flags stay untouched, so the next Form_Load shows the selection from the last OK
    // again.
    done(QDialog::Rejected);
}

void frmPrint::cmdHelp_Click() { ShowHelpTopic(kHelpContext); }

}  // namespace tavrix::print

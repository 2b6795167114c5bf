#include "print/frmPrint.h"

#include <QCheckBox>
#include <QPushButton>

#include "app/AppState.h"
#include "app/Design.h"
#include "store/Errors.h"
#include "ui/Platform.h"
#include "ui/ScreenPlacement.h"
#include "ui/Twips.h"

namespace tavrix::print {

namespace {

constexpr int kHelpContext = 30;

QFont ControlFont() { return app::DesignFont(QStringLiteral("MS Sans Serif"), 8.25, true); }

template <class Control>
Control* place(Control* control, const char* name, int left, int top, int width, int height) {
    app::NameControl(*control, name, ControlFont());
    ui::placeTwips(*control, left, top, width, height);
    return control;
}

void SetBox(QCheckBox& box, int16_t value) { box.setChecked(value != 0); }
int16_t BoxValue(const QCheckBox& box) { return box.isChecked() ? 1 : 0; }

}  // namespace

frmPrint::frmPrint(app::AppState& state) : QDialog(nullptr), state_(state) {
    BuildDesign();
    auto on = [this](QPushButton* button, void (frmPrint::*handler)()) {
        connect(button, &QPushButton::clicked, this, [this, handler] { RunHandler(handler); });
    };
    on(cmdOK, &frmPrint::cmdOK_Click);
    on(cmdCancel, &frmPrint::cmdCancel_Click);
    on(cmdHelp, &frmPrint::cmdHelp_Click);
}

void frmPrint::BuildDesign() {
    setObjectName(QStringLiteral("frmPrint"));
    setWindowTitle(QStringLiteral("Tavrix Print "));
    ui::placeTwips(*this, 1140, 1515, 3930, 2910);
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

void frmPrint::RunHandler(void (frmPrint::*handler)()) {
    store::BoundaryReporter(state_.Platform).run([&] { (this->*handler)(); });
}

void frmPrint::Form_Load() {
    ui::centreOnScreen(*this);
    SetBox(*cbxQdList, state_.PrintQdList);
    SetBox(*cbxSql, state_.PrintSql);
    SetBox(*cbxTblList, state_.PrintTblList);
    SetBox(*cbxColList, state_.PrintColList);
}

void frmPrint::cmdOK_Click() {
    state_.PrintQdList = BoxValue(*cbxQdList);
    state_.PrintSql = BoxValue(*cbxSql);
    state_.PrintTblList = BoxValue(*cbxTblList);
    state_.PrintColList = BoxValue(*cbxColList);
    state_.PrintCancelled = false;
    done(QDialog::Accepted);
}

void frmPrint::cmdCancel_Click() {
    state_.PrintCancelled = true;
    done(QDialog::Rejected);
}

void frmPrint::cmdHelp_Click() {
    state_.Platform.showHelp(ui::HelpRequest{state_.HelpFile, kHelpContext});
}

}  // namespace tavrix::print

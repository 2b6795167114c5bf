/*
 * Builds the main window, wires each button, check box and grid event to its handler, and passes
 * most handlers on to the feature procedures that work on the window's MainWindowParts. Every
 * click and grid event except EXIT goes through RunHandler, so a failure the handler does not
 * catch is reported by the boundary reporter rather than escaping the Qt slot. Activation is
 * caught in event(). The first activation with no database shown applies the display options and
 * runs Sel. DB. Closing the window, from EXIT or otherwise, ends the program.
 */
#include "app/frmMain.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QPushButton>

#include "app/MessagePanel.h"
#include "app/OnlineHelp.h"
#include "app/Program.h"
#include "app/SqlWindowCommands.h"
#include "app/Version.h"
#include "catalogue/QueryDefSelection.h"
#include "catalogue/ReloadGrids.h"
#include "catalogue/SelDB.h"
#include "catalogue/TableGrids.h"
#include "compose/PasteName.h"
#include "compose/frmTemplate.h"
#include "options/VideoOptions.h"
#include "options/frmOptions.h"
#include "print/PrintListings.h"
#include "querydefs/AddQueryDef.h"
#include "querydefs/ChangeQueryDef.h"
#include "querydefs/DeleteQueryDef.h"
#include "run/RunSql.h"
#include "shared/PanelLabel.h"
#include "shared/TextBox.h"
#include "ui/Grid.h"

namespace tavrix::app {

frmMain::frmMain(Program& program)
    : QWidget(nullptr), MainWindowParts(*this, program.State()), program_(program) {
    // The design has to exist first, because ConnectHandlers connects to the controls that
    // BuildDesign creates.
    BuildDesign();
    ConnectHandlers();
}

void frmMain::RunHandler(void (frmMain::*handler)()) {
    // The member pointer lets one lambda shape serve every handler. The call runs inside the
    // reporter, which uses the platform held in the shared state.
    store::BoundaryReporter(State().Platform).run([&] { (this->*handler)(); });
}

void frmMain::ConnectHandlers() {
    auto on = [this](QPushButton* button, void (frmMain::*handler)()) {
        connect(button, &QPushButton::clicked, this, [this, handler] { RunHandler(handler); });
    };
    on(cmdSelDB, &frmMain::cmdSelDB_Click);
    on(cmdMaxSql, &frmMain::cmdMaxSql_Click);
    on(cmdClearSql, &frmMain::cmdClearSql_Click);
    on(cmdRefresh, &frmMain::cmdRefresh_Click);
    on(cmdExecute, &frmMain::cmdExecute_Click);
    on(cmdAdd, &frmMain::cmdAdd_Click);
    on(cmdChg, &frmMain::cmdChg_Click);
    on(cmdDel, &frmMain::cmdDel_Click);
    on(cmdPasteTbl, &frmMain::cmdPasteTbl_Click);
    on(cmdPasteCol, &frmMain::cmdPasteCol_Click);
    on(cmdTemplate, &frmMain::cmdTemplate_Click);
    // A paste check box only hands the focus back to the SQL window, once it has changed.
    for (QCheckBox* box : {chkTableComma, chkColumnComma, chkTblPrefix}) {
        connect(box, &QCheckBox::clicked, this, [this] { txtSQL->setFocus(); });
    }
    on(cmdPrint, &frmMain::cmdPrint_Click);
    on(cmdOptions, &frmMain::cmdOptions_Click);
    on(cmdHelp, &frmMain::cmdHelp_Click);
    InstallHoverHints(*this);
    auto onGrid = [this](ui::Grid* grid, void (ui::Grid::*event)(), void (frmMain::*handler)()) {
        connect(grid, event, this, [this, handler] { RunHandler(handler); });
    };
    onGrid(grdQDefs, &ui::Grid::Click, &frmMain::grdQDefs_Click);
    onGrid(grdQDefs, &ui::Grid::DblClick, &frmMain::grdQDefs_DblClick);
    onGrid(grdTables, &ui::Grid::Click, &frmMain::grdTables_Click);
    onGrid(grdTables, &ui::Grid::DblClick, &frmMain::grdTables_DblClick);
    onGrid(grdColumns, &ui::Grid::Click, &frmMain::grdColumns_Click);
    onGrid(grdColumns, &ui::Grid::DblClick, &frmMain::grdColumns_DblClick);
    // EXIT reports its own failure and ends the program.
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
}

void frmMain::Form_Load() {
    setWindowTitle(QStringLiteral("Tavrix ") + kVersionText +
                   QStringLiteral(" ... QueryDef Manager for VB4 Jet 3.0"));
    // Only a window that is neither maximized nor minimized is moved to the screen's top-left
    // corner.
    if (windowState() == Qt::WindowNoState) move(0, 0);
    // Removes the design's placeholder "Text1". Then the SQL window's design geometry is stored,
    // so that MAX SQL can restore it later; this has to happen before any enlargement.
    txtSQL->clear();
    RememberSqlWindowDesign(*txtSQL, State());
}

void frmMain::Form_Activate() {
    // The first-start steps run only while no database path is shown and the flag is still 0. If
    // applying the display options ends the program, nothing further happens, not even the focus
    // change.
    if (lblDB->Caption().trimmed().isEmpty() && FirstActivationDone == 0) {
        if (!program_.RunOrEnd([this] { SetVideoOptions(); })) return;
        pnlMsg->setCaption(QStringLiteral("Welcome to Tavrix."));
        FirstActivationDone = 1;
        // Sel. DB runs exactly as its button runs it.
        RunHandler(&frmMain::cmdSelDB_Click);
    }
    txtSQL->setFocus();
}

void frmMain::LoadMsgPanel(const QWidget* hwnd) { app::LoadMsgPanel(*this, hwnd); }

void frmMain::SetVideoOptions() { options::SetVideoOptions(*this); }

bool frmMain::event(QEvent* event) {
    // The base class handles the event first, so the activation steps run with the window already
    // active. Its result is returned unchanged.
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate) Form_Activate();
    return handled;
}

void frmMain::closeEvent(QCloseEvent* event) {
    event->accept();
    // Every close is accepted, and each one ends the program.
    program_.End();
}

void frmMain::cmdSelDB_Click() { catalogue::SelDB(*this); }

void frmMain::cmdMaxSql_Click() {
    ToggleSqlWindowSize(*cmdMaxSql, *txtSQL, *grdTables, *cmdSelDB, State());
}

void frmMain::cmdClearSql_Click() { ClearSql(*txtSQL, State()); }

void frmMain::cmdRefresh_Click() { catalogue::ReloadGrids(*this); }

void frmMain::grdQDefs_Click() { catalogue::QueryDefGridClick(*this); }

// The double-click runs the QueryDef it loads, as RUN runs the SQL window's text.
void frmMain::grdQDefs_DblClick() {
    // Nothing runs when no QueryDef could be loaded.
    if (!catalogue::LoadQueryDefToRun(*this)) return;
    run::RunSql(*this);
    txtSQL->setFocus();
}

void frmMain::grdTables_Click() { catalogue::TableGridClick(*this); }

void frmMain::grdColumns_Click() { txtSQL->setFocus(); }

void frmMain::grdTables_DblClick() { compose::PasteTableName(*this); }

void frmMain::grdColumns_DblClick() { compose::PasteColumnName(*this); }

void frmMain::cmdAdd_Click() { querydefs::AddQueryDef(*this); }

void frmMain::cmdChg_Click() { querydefs::ChangeQueryDef(*this); }

// After a deletion the QueryDef grid's click handling loads the row the selection now marks.
void frmMain::cmdDel_Click() {
    // When no deletion happens, the grid and the focus stay as they are.
    if (!querydefs::DeleteQueryDef(*this)) return;
    grdQDefs_Click();
    txtSQL->setFocus();
}

void frmMain::cmdPasteTbl_Click() { compose::PasteTableName(*this); }

void frmMain::cmdPasteCol_Click() { compose::PasteColumnName(*this); }

void frmMain::cmdTemplate_Click() { compose::ShowTemplates(*this); }

void frmMain::cmdExecute_Click() {
    run::RunSql(*this);
    txtSQL->setFocus();
}

void frmMain::cmdPrint_Click() {
    // The listing procedure reports its progress through the message panel.
    print::PrintListings(*this, [this](const QString& text) { pnlMsg->setCaption(text); });
}

void frmMain::cmdOptions_Click() { options::ShowOptionsDialog(*this); }

void frmMain::cmdHelp_Click() { ShowHelpContents(State()); }

void frmMain::cmdExit_Click() {
    shared::AppState& state = State();
    // The last database is written back before closing. When RunOrEnd returns false, the close is
    // skipped.
    if (!program_.RunOrEnd([&] { shared::WriteLastDB(state, state.LastDB); })) return;
    close();
}

}  // namespace tavrix::app

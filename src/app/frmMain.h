#pragma once
// frmMain: the program's working window. It shows the open database's path, the QueryDef,
// table and column grids, the SQL window, the command buttons and the message panel. Its
// controls are its MainWindowParts, which its handlers hand to the procedures of the feature
// folders.

#include <QWidget>
#include <cstdint>

#include "shared/MainWindowParts.h"

namespace tavrix::app {

class Program;

class frmMain : public QWidget, public shared::MainWindowParts {
    Q_OBJECT
  public:
    explicit frmMain(Program& program);

    // 0 until the first activation's steps have run, then 1.
    int16_t FirstActivationDone = 0;

    Program& Owner() { return program_; }

    void Form_Load();
    void Form_Activate();

    // Shows the hint of the control hwnd in the message panel; nothing changes while the panel
    // already shows that control's hint.
    void LoadMsgPanel(const QWidget* hwnd);

    // Applies the stored display options to the five display areas.
    void SetVideoOptions();

  protected:
    bool event(QEvent* event) override;
    // Unload, from EXIT or the control box: the program ends.
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildDesign();
    void ConnectHandlers();
    // Runs an event handler; a failure it does not catch is reported at this boundary.
    void RunHandler(void (frmMain::*handler)());

    void cmdSelDB_Click();
    void cmdMaxSql_Click();
    void cmdClearSql_Click();
    void cmdRefresh_Click();
    void cmdExecute_Click();
    void cmdAdd_Click();
    void cmdChg_Click();
    void cmdDel_Click();
    void cmdPasteTbl_Click();
    void cmdPasteCol_Click();
    void cmdTemplate_Click();
    void cmdPrint_Click();
    void cmdOptions_Click();
    void cmdHelp_Click();
    void cmdExit_Click();
    void grdQDefs_Click();
    void grdQDefs_DblClick();
    void grdTables_Click();
    void grdTables_DblClick();
    void grdColumns_DblClick();
    void grdColumns_Click();

    Program& program_;
};

}  // namespace tavrix::app

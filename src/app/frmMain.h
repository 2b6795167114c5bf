#pragma once
// frmMain: the program's working window. It shows the open database's path, the QueryDef,
// table and column grids, the SQL window, the command buttons and the message panel. Its
// handlers call the procedures of the feature folders; the controls are public so those
// procedures can be handed the controls they work on.

#include <QWidget>
#include <cstdint>

#include "app/DisplayOption.h"
#include "app/Settings.h"
#include "ui/PlatformRequests.h"

class QCheckBox;
class QPushButton;

namespace tavrix::ui {
class Grid;
class MeasureLabel;
}  // namespace tavrix::ui

namespace tavrix::app {

class PanelLabel;
class Program;
class TextBox;

class frmMain : public QWidget {
    Q_OBJECT
  public:
    explicit frmMain(Program& program);

    PanelLabel* lblDB;
    ui::Grid* grdQDefs;
    TextBox* txtSQL;
    PanelLabel* Label2;
    QCheckBox* chkTableComma;
    ui::Grid* grdTables;
    PanelLabel* Label3;
    QCheckBox* chkColumnComma;
    QCheckBox* chkTblPrefix;
    ui::Grid* grdColumns;
    QPushButton* cmdSelDB;
    QPushButton* cmdAdd;
    QPushButton* cmdChg;
    QPushButton* cmdDel;
    QPushButton* cmdOptions;
    QPushButton* cmdPrint;
    QPushButton* cmdMaxSql;
    QPushButton* cmdPasteTbl;
    QPushButton* cmdExecute;
    QPushButton* cmdTemplate;
    QPushButton* cmdHelp;
    QPushButton* cmdClearSql;
    QPushButton* cmdPasteCol;
    QPushButton* cmdRefresh;
    QPushButton* cmdExit;
    PanelLabel* pnlMsg;
    ui::MeasureLabel* lblSize;
    // The open-file dialog's settings; the dialog itself is shown through the Platform. The
    // printer dialog keeps no settings, so it needs no member: PRINT asks the Platform.
    ui::OpenFileRequest cdlgOpen;

    // 0 until the first activation's steps have run, then 1.
    int16_t FirstActivationDone = 0;

    AppState& State();
    Program& Owner() { return program_; }

    void Form_Load();
    void Form_Activate();

    // The unsaved-SQL guard: true when the SQL window's text may be replaced.
    bool OkToReplaceSql();

    // Shows the hint of the control hwnd in the message panel; nothing changes while the panel
    // already shows that control's hint.
    void LoadMsgPanel(const QWidget* hwnd);

    // Applies the stored display options to the five display areas.
    void SetVideoOptions();
    // Applies the record of one display-area key to obj, if there is one; true when finished.
    // A failure goes to the caller.
    template <class Obj>
    bool SetVideoOption(const QString& sKey, Obj& obj) {
        if (auto record = ReadDisplayOption(State(), sKey)) ApplyDisplayOption(obj, *record);
        return true;
    }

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

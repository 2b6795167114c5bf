#pragma once
// MainWindowParts: the main window as the feature procedures see it. frmMain is made of these
// parts and fills them when it builds its design; the procedures of the feature folders are
// handed them instead of the window class, so they reach the controls they work on, the
// program-wide state and the unsaved-SQL guard, and nothing of the program's top.

#include <QString>

#include "shared/DisplayOption.h"
#include "shared/Settings.h"
#include "ui/PlatformRequests.h"

class QCheckBox;
class QPushButton;
class QWidget;

namespace tavrix::ui {
class Grid;
class MeasureLabel;
}  // namespace tavrix::ui

namespace tavrix::shared {

struct AppState;
class PanelLabel;
class TextBox;

class MainWindowParts {
  public:
    MainWindowParts(QWidget& window, AppState& state) : window_(window), state_(state) {}
    MainWindowParts(const MainWindowParts&) = delete;
    MainWindowParts& operator=(const MainWindowParts&) = delete;

    PanelLabel* lblDB = nullptr;
    ui::Grid* grdQDefs = nullptr;
    TextBox* txtSQL = nullptr;
    PanelLabel* Label2 = nullptr;
    QCheckBox* chkTableComma = nullptr;
    ui::Grid* grdTables = nullptr;
    PanelLabel* Label3 = nullptr;
    QCheckBox* chkColumnComma = nullptr;
    QCheckBox* chkTblPrefix = nullptr;
    ui::Grid* grdColumns = nullptr;
    QPushButton* cmdSelDB = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdChg = nullptr;
    QPushButton* cmdDel = nullptr;
    QPushButton* cmdOptions = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdMaxSql = nullptr;
    QPushButton* cmdPasteTbl = nullptr;
    QPushButton* cmdExecute = nullptr;
    QPushButton* cmdTemplate = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdClearSql = nullptr;
    QPushButton* cmdPasteCol = nullptr;
    QPushButton* cmdRefresh = nullptr;
    QPushButton* cmdExit = nullptr;
    PanelLabel* pnlMsg = nullptr;
    ui::MeasureLabel* lblSize = nullptr;
    // The open-file dialog's settings; the dialog itself is shown through the Platform. The
    // printer dialog keeps no settings, so it needs no member: PRINT asks the Platform.
    ui::OpenFileRequest cdlgOpen;

    // The window itself, as the parent of the dialogs it opens and for repainting.
    QWidget& Window() { return window_; }
    AppState& State() { return state_; }

    // The unsaved-SQL guard: true when the SQL window's text may be replaced.
    bool OkToReplaceSql();

    // Applies the record of one display-area key to obj, if there is one; true when finished.
    // A failure goes to the caller.
    template <class Obj>
    bool SetVideoOption(const QString& sKey, Obj& obj) {
        if (auto record = ReadDisplayOption(State(), sKey)) ApplyDisplayOption(obj, *record);
        return true;
    }

  private:
    QWidget& window_;
    AppState& state_;
};

}  // namespace tavrix::shared

#pragma once
// frmPrint: the print selection dialog. Its four boxes choose the listings PRINT ... prints;
// it loads with the selection of the last OK, OK stores the boxes' values into AppState,
// CANCEL marks the command cancelled and keeps the stored selection, HELP opens its topic.
// Closing it by its window frame runs neither button's action.

#include <QDialog>

class QCheckBox;
class QPushButton;

namespace tavrix::app {
struct AppState;
}

namespace tavrix::print {

class frmPrint : public QDialog {
    Q_OBJECT
  public:
    explicit frmPrint(app::AppState& state);

    QCheckBox* cbxQdList;
    QCheckBox* cbxSql;
    QCheckBox* cbxTblList;
    QCheckBox* cbxColList;
    QPushButton* cmdOK;
    QPushButton* cmdHelp;
    QPushButton* cmdCancel;

    void Form_Load();

  private:
    void BuildDesign();
    // Runs an event handler; a failure it does not catch is reported at this boundary.
    void RunHandler(void (frmPrint::*handler)());

    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdHelp_Click();

    app::AppState& state_;
};

}  // namespace tavrix::print

#pragma once
// frmPrint: the print selection dialog. Its four boxes choose the listings PRINT ... prints;
// it loads with the selection of the last OK, OK stores the boxes' values into AppState,
// CANCEL marks the command cancelled and keeps the stored selection, HELP opens its topic.
// Closing it by its window frame runs neither button's action.

#include "shared/DialogForm.h"

class QCheckBox;
class QPushButton;

namespace tavrix::print {

class frmPrint : public shared::DialogForm {
    Q_OBJECT
  public:
    explicit frmPrint(shared::AppState& state);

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

    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdHelp_Click();
};

}  // namespace tavrix::print

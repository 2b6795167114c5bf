#pragma once
// frmTemplate: the templates dialog. The user picks one of four statement kinds (SELECT,
// UPDATE, DELETE, INSERT), each in its own frame, ticks the clauses wanted, and the frame's
// OK writes the skeleton into the SQL window, replacing its whole text, with the caret where
// the first name is typed. CANCEL leaves the SQL window as it was. Every choice starts
// unticked: the dialog lives only while it is shown.

#include "shared/DialogForm.h"

class QCheckBox;
class QGroupBox;
class QPushButton;

namespace tavrix::shared {
class TextBox;
class MainWindowParts;
}  // namespace tavrix::shared

namespace tavrix::compose {

struct SqlTemplate;

class frmTemplate : public shared::DialogForm {
    Q_OBJECT
  public:
    // The dialog belongs to form; its OK buttons write into form's SQL window.
    explicit frmTemplate(shared::MainWindowParts& form);

    QGroupBox* fraSelect;
    QCheckBox* chkSelParameters;
    QCheckBox* chkDistinct;
    QCheckBox* chkSelWhere;
    QCheckBox* chkSelOrder;
    QCheckBox* chkSelGroup;
    QCheckBox* chkSelHaving;
    QCheckBox* chkInnerJoin;
    QCheckBox* chkLeftJoin;
    QCheckBox* chkRightJoin;
    QPushButton* cmdSelOK;
    QGroupBox* fraDelete;
    QCheckBox* chkDelParameters;
    QCheckBox* chkDelWhere;
    QPushButton* cmdDelOK;
    QGroupBox* fraInsert;
    QCheckBox* chkInsParameters;
    QCheckBox* chkInsSelect;
    QCheckBox* chkInsValues;
    QPushButton* cmdInsOK;
    QGroupBox* fraUpdate;
    QCheckBox* chkUpdParameters;
    QCheckBox* chkUpdWhere;
    QPushButton* cmdUpdOK;
    QPushButton* cmdCancel;

    // Centres the dialog on the screen unless it is minimised or maximised.
    void Form_Load();

  private:
    void BuildDesign();
    void ConnectHandlers();
    // Replaces the SQL window's text with the template, places the caret and unloads.
    void PutTemplate(const SqlTemplate& sqlTemplate);

    void cmdSelOK_Click();
    void cmdUpdOK_Click();
    void cmdDelOK_Click();
    void cmdInsOK_Click();
    void cmdCancel_Click();

    shared::TextBox& txtSQL_;
};

// Template...: when the unsaved-SQL guard allows it, shows the templates dialog modally.
void ShowTemplates(shared::MainWindowParts& form);

}  // namespace tavrix::compose

#pragma once
// frmResult2: the action results window. An action query has run inside a transaction; the
// window shows the SQL that ran, the run time and the records affected, and OK ends the
// transaction: COMMIT keeps the changes, ROLLBACK undoes them. When nothing was affected the
// choice is taken away and OK rolls back. OK is the only way out, so the transaction always
// ends here. A data-definition query (CREATE, ALTER, DROP) affects no records, yet it changed
// the file: its transaction is offered for COMMIT and ROLLBACK like one that changed records.

#include <QLabel>
#include <QRadioButton>

#include "shared/DialogForm.h"

namespace tavrix::shared {
class TextBox;
}

namespace tavrix::run {

class frmResult2 : public shared::DialogForm {
    Q_OBJECT
  public:
    // dataDefinition: the query that ran was a data-definition query.
    frmResult2(shared::AppState& state, bool dataDefinition);

    shared::TextBox* txtSQL;
    QLabel* lblExecTime;
    QLabel* lblRecsAffected;
    QRadioButton* optCommit;
    QRadioButton* optRollback;
    QPushButton* cmdHelp;
    QPushButton* cmdOK;

    void Form_Load();

  private:
    void BuildDesign();
    void cmdOK_Click();
    void cmdHelp_Click();

    bool dataDefinition_;
};

}  // namespace tavrix::run

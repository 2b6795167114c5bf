#pragma once
// frmParams: the parameters dialog. Before a query that declares parameters runs, it lists
// them (number, name, type, value) and lets the user type each value in the value box, which
// the grid follows key by key. RUN assigns the values to the temporary QueryDef, stores them
// as sticky values and lets the run go on; CANCEL runs nothing. Values stored by earlier runs
// are offered when it opens, under the selected permanent QueryDef's name or "TAVRIX_temp".

#include <QLabel>
#include <QRadioButton>
#include <cstdint>

#include "run/StickyParameters.h"
#include "shared/DialogForm.h"

namespace tavrix::shared {
class TextBox;
}
namespace tavrix::ui {
class Grid;
class MeasureLabel;
}  // namespace tavrix::ui

namespace tavrix::run {

class frmParams : public shared::DialogForm {
    Q_OBJECT
  public:
    // selectedQueryDef is the name the main window's QueryDef grid showed as selected when RUN
    // began (empty when nothing was): a permanent QueryDef's name keys the sticky values, as
    // does the path in lblDB, the main window's database label.
    frmParams(shared::AppState& state, const QString& selectedQueryDef, const QLabel& lblDB);

    ui::Grid* grdParms;
    shared::TextBox* txtValue;
    QPushButton* cmdLoad;
    QRadioButton* optPerm;
    QRadioButton* optTemp;
    QPushButton* cmdRun;
    QPushButton* cmdHelp;
    QPushButton* cmdExit;
    ui::MeasureLabel* lblSize;

    // The QueryDef name under which values are loaded and stored, and its key.
    QString StickyQueryName;
    int32_t StickyQueryId = 0;

    void Form_Load();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildDesign();
    void ChooseStickyName();
    void LoadParmGrid();
    void LoadStickyValues(StickyValueList& list);
    void WriteParameterRows(const StickyValueList& list);
    void SelectRow(int row);
    QString ValueCell(int row);

    void grdParms_Click();
    void grdParms_GotFocus();
    void txtValue_KeyUp();
    void cmdRun_Click();
    void cmdExit_Click();
    void cmdHelp_Click();
    void cmdLoad_Click();

    const QString selectedQueryDef_;
    const QLabel& lblDB_;
};

}  // namespace tavrix::run

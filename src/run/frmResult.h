#pragma once
// frmResult: the select results window. While it loads it copies the run's snapshot
// (CurrentRs) into its grid, a heading row with the field names and one numbered row per
// record, every value as text and Null as "{null}", and stops at 16,530 records with a notice.
// A label reports the record count and the run's time. EXIT closes it; PRINT prints the
// query and the grid; HELP opens its help topic. Ctrl+C and the grid's right-click menu copy
// cells or save every record as CSV (ResultGridCommands).

#include <QLabel>

#include "shared/DialogForm.h"
#include "ui/CellTexts.h"

namespace tavrix::shared {
class TextBox;
}
namespace tavrix::ui {
class Grid;
class MeasureLabel;
}  // namespace tavrix::ui

namespace tavrix::run {

// The most records the grid takes; a result with more is cut there with a notice.
inline constexpr int kMaxResultRecords = 16530;

class frmResult : public shared::DialogForm {
    Q_OBJECT
  public:
    // txtSQL and lblDB are the main window's: PRINT prints the query and names the database.
    frmResult(shared::AppState& state, const shared::TextBox& txtSQL, const QLabel& lblDB);

    QLabel* lblCount;
    ui::MeasureLabel* lblSize;
    ui::Grid* grdResult;
    QPushButton* cmdPrint;
    QPushButton* cmdHelp;
    QPushButton* cmdExit;

    void Form_Load();

  private:
    void BuildDesign();
    void WriteHeading(engine::FieldCollection& fields, ui::CellTexts& cells);
    bool ReadRecords(engine::Recordset& rs, ui::CellTexts& cells, int& nextRow);

    void cmdExit_Click();
    void cmdPrint_Click();
    void cmdHelp_Click();

    const shared::TextBox& txtSQL_;
    const QLabel& lblDB_;
};

// "Query execution produced <count> row(s). Execution time: <time>".
QString ResultCountText(int64_t recordCount, const QString& execTime);

}  // namespace tavrix::run

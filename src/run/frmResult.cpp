#include "run/frmResult.h"

#include <algorithm>

#include "app/Design.h"
#include "app/TextBox.h"
#include "catalogue/CellValues.h"
#include "catalogue/GridCell.h"
#include "print/PrintResultSet.h"
#include "run/MousePointer.h"
#include "run/ResultGridCommands.h"
#include "ui/Grid.h"
#include "ui/GridModel.h"
#include "ui/MeasureLabel.h"
#include "ui/Platform.h"

namespace tavrix::run {

using app::BoldSansSerif;
using app::Place;

namespace {

constexpr int kHelpContext = 40;
const QString kNullText = QStringLiteral("{null}");

// A field's value as the grid shows it: dates and numbers in the system's form, Null as
// "{null}" so it can be told from an empty text.
QString CellText(const engine::Value& value) {
    return value.isNull() ? kNullText : catalogue::ValueText(value);
}

// The run's snapshot; the window is shown only after it opened.
engine::Recordset& CurrentRecordset(app::AppState& state) {
    if (!state.CurrentRs)
        throw engine::EngineError(3420, "No result is held open.", engine::kSourceRecordset);
    return *state.CurrentRs;
}

}  // namespace

QString ResultCountText(int64_t recordCount, const QString& execTime) {
    return QStringLiteral("Query execution produced ") + QString::number(recordCount) +
           (recordCount == 1 ? QStringLiteral(" row. ") : QStringLiteral(" rows. ")) +
           QStringLiteral("Execution time: ") + execTime;
}

frmResult::frmResult(app::AppState& state, const app::TextBox& txtSQL, const QLabel& lblDB)
    : DialogForm(state, "frmResult", QStringLiteral("frmResult"), 1110, 1935, 7200, 5700),
      txtSQL_(txtSQL),
      lblDB_(lblDB) {
    BuildDesign();
    new ResultGridCommands(state, *grdResult);
    OnClick(cmdExit, this, &frmResult::cmdExit_Click);
    OnClick(cmdPrint, this, &frmResult::cmdPrint_Click);
    OnClick(cmdHelp, this, &frmResult::cmdHelp_Click);
}

void frmResult::BuildDesign() {
    lblCount = Place(new QLabel(this), "lblCount", BoldSansSerif(), 180, 120, 6672, 252);
    lblSize = Place(new ui::MeasureLabel(this), "lblSize", BoldSansSerif(), 540, 120, 60, 192);
    lblSize->hide();
    grdResult = Place(new ui::Grid(this), "grdResult", BoldSansSerif(), 180, 480, 6792, 4572);
    grdResult->setCols(2);
    grdResult->setRows(2);
    grdResult->setFixedRows(1);
    grdResult->setFixedCols(1);
    cmdPrint = Place(new QPushButton(QStringLiteral("PRINT"), this), "cmdPrint", BoldSansSerif(),
                     3600, 5160, 1032, 372);
    cmdHelp = Place(new QPushButton(QStringLiteral("HELP"), this), "cmdHelp", BoldSansSerif(), 4800,
                    5160, 1032, 372);
    cmdExit = Place(new QPushButton(QStringLiteral("EXIT"), this), "cmdExit", BoldSansSerif(), 6000,
                    5160, 972, 372);
}

void frmResult::Form_Load() {
    SetMousePointer(MousePointer::Hourglass);
    CentreOnScreen();
    setWindowTitle(QStringLiteral("Query Results"));
    store::ErrorState error;
    int nextRow = 1;
    error.run([&] { FillGrid(CurrentRecordset(State()), nextRow); });
    // The grid keeps the records written before a failure; the row being written goes.
    grdResult->setRows(nextRow);
    // A stop by the user is the run's to report; the window is not shown then.
    if (error.failed() && error.latest()->number != engine::kErrStopped)
        ReportFailure(QStringLiteral("The result could not be read completely."), *error.latest());
    error.run([&] {
        lblCount->setText(
            ResultCountText(CurrentRecordset(State()).RecordCount(), State().ExecTime));
    });
    SetMousePointer(MousePointer::Arrow);
}

// Writes the heading and one row per record; nextRow follows the row the next record goes to.
// The grid grows ahead, doubling, rather than by a row per record, since every change of Rows
// lays out its scroll bars again; the load then cuts it to the rows written.
void frmResult::FillGrid(engine::Recordset& rs, int& nextRow) {
    engine::FieldCollection& fields = rs.Fields();
    const int fieldCount = fields.Count();
    grdResult->setRows(2);
    grdResult->setCols(fieldCount + 1);
    catalogue::ResetColumnWidths(*grdResult);
    grdResult->setFixedAlignment(0, ui::kAlignRight);

    catalogue::SetGridCell(0, 0, *lblSize, *grdResult, QStringLiteral("#"));
    for (int i = 0; i < fieldCount; ++i)
        catalogue::SetGridCell(0, i + 1, *lblSize, *grdResult,
                               QString::fromStdString(fields.Item(i).Name()));

    if (!rs.Eof()) rs.MoveFirst();
    while (!rs.Eof()) {
        const int r = nextRow;
        // Tested before a record is written: records 1 to 16,530 always fit.
        if (r > kMaxResultRecords) {
            ui::MessageBoxRequest notice;
            notice.text = QStringLiteral("Result set truncated to fit grid control");
            State().Platform.messageBox(notice);
            break;
        }
        if (grdResult->Rows() <= r) grdResult->setRows(std::min(2 * r, kMaxResultRecords + 1));
        catalogue::SetGridCell(r, 0, *lblSize, *grdResult, QString::number(r));
        for (int i = 0; i < fieldCount; ++i)
            catalogue::SetGridCell(r, i + 1, *lblSize, *grdResult,
                                   CellText(fields.Item(i).Value()));
        nextRow = r + 1;
        rs.MoveNext();
    }
}

void frmResult::cmdExit_Click() { Unload(); }

void frmResult::cmdPrint_Click() {
    print::PrintResultSet(State().Platform, lblDB_.text(), txtSQL_.Text(), *grdResult);
}

void frmResult::cmdHelp_Click() { ShowHelpTopic(kHelpContext); }

}  // namespace tavrix::run

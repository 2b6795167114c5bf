#include "run/frmResult.h"

#include <algorithm>
#include <charconv>

#include "print/PrintResultSet.h"
#include "run/ColumnTexts.h"
#include "run/MousePointer.h"
#include "run/ResultGridCommands.h"
#include "shared/Design.h"
#include "shared/GridCell.h"
#include "shared/TextBox.h"
#include "ui/Grid.h"
#include "ui/GridModel.h"
#include "ui/MeasureLabel.h"
#include "ui/Platform.h"

namespace tavrix::run {

using shared::BoldSansSerif;
using shared::Place;

namespace {

constexpr int kSelectResultsHelpContext = 40;

// The run's snapshot; the window is shown only after it opened.
engine::Recordset& CurrentRecordset(shared::AppState& state) {
    if (!state.CurrentRs)
        throw engine::EngineError(engine::err::kObjectClosed, "No result is held open.",
                                  engine::kSourceRecordset);
    return *state.CurrentRs;
}

}  // namespace

QString ResultCountText(int64_t recordCount, const QString& execTime) {
    return QStringLiteral("Query execution produced ") + QString::number(recordCount) +
           (recordCount == 1 ? QStringLiteral(" row. ") : QStringLiteral(" rows. ")) +
           QStringLiteral("Execution time: ") + execTime;
}

frmResult::frmResult(shared::AppState& state, const shared::TextBox& txtSQL, const QLabel& lblDB)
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
    ui::CellTexts cells;
    int nextRow = 1;
    bool truncated = false;
    error.run([&] {
        engine::Recordset& rs = CurrentRecordset(State());
        WriteHeading(rs.Fields(), cells);
        truncated = ReadRecords(rs, cells, nextRow);
    });
    // The grid keeps the records read before a failure; the record being read goes.
    cells.resize(static_cast<std::size_t>(nextRow) * static_cast<std::size_t>(grdResult->Cols()));
    shared::SetGridCells(std::move(cells), *lblSize, *grdResult);
    if (truncated) {
        error.run([&] {
            ui::MessageBoxRequest notice;
            notice.text = QStringLiteral("Result set truncated to fit grid control");
            State().Platform.messageBox(notice);
        });
    }
    // A stop by the user is the run's to report; the window is not shown then.
    if (error.failed() && error.latest()->number != engine::kErrStopped)
        ReportFailure(QStringLiteral("The result could not be read completely."), *error.latest());
    error.run([&] {
        lblCount->setText(
            ResultCountText(CurrentRecordset(State()).RecordCount(), State().ExecTime));
    });
    SetMousePointer(MousePointer::Arrow);
}

// The grid's cells are gathered in cells, row after row, and reach the grid in one piece once
// the reading ends, which costs far less than writing them one by one.

// Gives the grid a column per field after the record numbers and puts the heading row, "#" and
// the field names, in cells.
void frmResult::WriteHeading(engine::FieldCollection& fields, ui::CellTexts& cells) {
    const int fieldCount = fields.Count();
    // Room for the most rows the grid takes, at once: the cells are never moved as they come,
    // and the room no record reaches is never touched, so it takes no memory.
    cells.reserve(static_cast<std::size_t>(kMaxResultRecords + 1) *
                  static_cast<std::size_t>(fieldCount + 1));
    grdResult->setCols(fieldCount + 1);
    shared::ResetColumnWidths(*grdResult);
    grdResult->setFixedAlignment(0, ui::kAlignRight);
    cells.add(u"#");
    for (int i = 0; i < fieldCount; ++i) cells.add(QString::fromStdString(fields.Item(i).Name()));
}

// Puts a row per record in cells, its number and its fields' texts; nextRow follows the grid
// row the next record goes to. Returns whether the records went past the most the grid takes,
// and stops there.
bool frmResult::ReadRecords(engine::Recordset& rs, ui::CellTexts& cells, int& nextRow) {
    engine::FieldCollection& fields = rs.Fields();
    const int fieldCount = fields.Count();
    ColumnTexts texts(fieldCount);
    if (!rs.Eof()) rs.MoveFirst();
    while (!rs.Eof()) {
        const int r = nextRow;
        // Tested before a record is read: records 1 to 16,530 always fit.
        if (r > kMaxResultRecords) return true;
        cells.addWritten([r](QString& out) {
            char digits[16];
            const char* end = std::to_chars(digits, digits + sizeof digits, r).ptr;
            out.append(QLatin1String(digits, end - digits));
        });
        for (int i = 0; i < fieldCount; ++i) texts.add(i, fields.Item(i).Value(), cells);
        nextRow = r + 1;
        rs.MoveNext();
    }
    return false;
}

void frmResult::cmdExit_Click() { Unload(); }

void frmResult::cmdPrint_Click() {
    print::PrintResultSet(State().Platform, lblDB_.text(), txtSQL_.Text(), *grdResult);
}

void frmResult::cmdHelp_Click() { ShowHelpTopic(kSelectResultsHelpContext); }

}  // namespace tavrix::run

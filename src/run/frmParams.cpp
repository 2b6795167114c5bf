/*
 * Builds the parameters dialog and moves values between three places: sticky values loaded under
 * StickyQueryName, the grid's Value column and the temporary QueryDef's parameters. Form_Load
 * picks the name from the selected QueryDef, then LoadParmGrid writes one row per parameter of the
 * temporary QueryDef, filled by position from the stored values. The value box and the grid's
 * Value cell are kept together through the event filter: a click or SelectRow fixes the row, and
 * each key release copies the box's text to that row. RUN assigns every row to its parameter,
 * stores the values and sets ParmsEntered before closing; CANCEL closes without any of these.
 */
#include "run/frmParams.h"

#include <QKeyEvent>

#include "run/TempQueryDef.h"
#include "shared/Design.h"
#include "shared/FieldTypeName.h"
#include "shared/GridCell.h"
#include "shared/TempQueryDefName.h"
#include "shared/TextBox.h"
#include "ui/Grid.h"
#include "ui/MeasureLabel.h"
#include "ui/Platform.h"

namespace tavrix::run {

using shared::BoldSansSerif;
using shared::FixedsysFont;
using shared::Place;
using shared::PlainSansSerif;

namespace {

constexpr int kParametersHelpContext = 50;
// The engine's number for a value it can't convert to the parameter's type.
constexpr int kErrTypeConversion = 3421;
// The Value column, fourth in the grid; grid row r holds the parameter at position r - 1.
constexpr int kValueCol = 3;
// The permanent option's caption as designed; ChooseStickyName puts the selected QueryDef's name
// in front of it.
const QString kPermCaption = QStringLiteral("(Permanent saved QueryDef)");

// A name that stands for a permanent QueryDef: not empty, not the grid's heading, not the
// temporary QueryDef.
bool IsPermanentName(const QString& name) {
    // All three tests are made on the trimmed name.
    const QString trimmed = shared::TrimSpaces(name);
    return !trimmed.isEmpty() && trimmed != QStringLiteral("Query Name") &&
           trimmed != shared::kTempQueryDefName;
}

}  // namespace

frmParams::frmParams(shared::AppState& state, const QString& selectedQueryDef, const QLabel& lblDB)
    : DialogForm(state, "frmParams", QStringLiteral("Enter Querydef Parameters"), 1140, 1515, 7230,
                 4155),
      selectedQueryDef_(selectedQueryDef),
      lblDB_(lblDB) {
    BuildDesign();
    // Both filters feed eventFilter: focus reaching the grid is passed on to the value box, and
    // key releases in the box update the grid.
    grdParms->installEventFilter(this);
    txtValue->installEventFilter(this);
    connect(grdParms, &ui::Grid::Click, this, [this] { RunHandler([this] { grdParms_Click(); }); });
    OnClick(cmdRun, this, &frmParams::cmdRun_Click);
    OnClick(cmdExit, this, &frmParams::cmdExit_Click);
    OnClick(cmdHelp, this, &frmParams::cmdHelp_Click);
    OnClick(cmdLoad, this, &frmParams::cmdLoad_Click);
}

void frmParams::BuildDesign() {
    grdParms = Place(new ui::Grid(this), "grdParms", BoldSansSerif(), 240, 240, 6732, 1872);
    grdParms->setCols(4);
    grdParms->setRows(2);
    grdParms->setFixedRows(1);
    grdParms->setFixedCols(1);
    txtValue = Place(new shared::TextBox(this), "txtValue", FixedsysFont(), 240, 2220, 6696, 492);
    cmdLoad = Place(new QPushButton(QStringLiteral("Load sticky parameters for ..."), this),
                    "cmdLoad", PlainSansSerif(), 480, 2940, 2532, 312);
    optPerm = Place(new QRadioButton(kPermCaption, this), "optPerm", PlainSansSerif(), 240, 3360,
                    4692, 252);
    optTemp = Place(new QRadioButton(QStringLiteral("TAVRIX_temp (current SQL window)"), this),
                    "optTemp", PlainSansSerif(), 240, 3600, 3192, 252);
    cmdRun = Place(new QPushButton(QStringLiteral("RUN"), this), "cmdRun", BoldSansSerif(), 5700,
                   2880, 1212, 372);
    cmdHelp = Place(new QPushButton(QStringLiteral("HELP"), this), "cmdHelp", BoldSansSerif(), 5700,
                    3300, 1212, 372);
    cmdExit = Place(new QPushButton(QStringLiteral("CANCEL"), this), "cmdExit", BoldSansSerif(),
                    5700, 3720, 1212, 372);
    lblSize = Place(new ui::MeasureLabel(this), "lblSize", BoldSansSerif(), 660, 0, 60, 192);
    lblSize->hide();
}

void frmParams::Form_Load() {
    CentreOnScreen();
    ChooseStickyName();
    LoadParmGrid();
    txtValue->setFocus();
}

void frmParams::ChooseStickyName() {
    // Only a permanent name can key the values; otherwise the permanent option is disabled, so
    // cmdLoad can only pick the temporary name.
    if (IsPermanentName(selectedQueryDef_)) {
        StickyQueryName = selectedQueryDef_;
        optPerm->setChecked(true);
        optPerm->setText(selectedQueryDef_ + QLatin1Char(' ') + kPermCaption);
    } else {
        optTemp->setChecked(true);
        optPerm->setEnabled(false);
        StickyQueryName = shared::kTempQueryDefName;
    }
}

void frmParams::LoadParmGrid() {
    shared::ResetColumnWidths(*grdParms);
    // Two rows: the heading and one empty row, which WriteParameterRows fills and grows from.
    grdParms->setRows(2);
    const char* headings[] = {"#", "Parameter", "Type", "Value"};
    for (int col = 0; col < 4; ++col)
        shared::SetGridCell(0, col, *lblSize, *grdParms, QString::fromLatin1(headings[col]));

    StickyValueList list;
    // Values are loaded first so each parameter row can take its stored value as it is written.
    LoadStickyValues(list);
    WriteParameterRows(list);
    SelectRow(1);
}

void frmParams::LoadStickyValues(StickyValueList& list) {
    // Reset before loading so the key of a previous name does not survive a failed load;
    // afterwards the key is taken from list, whatever the load reached.
    StickyQueryId = 0;
    store::ErrorState error;
    error.run([&] { LoadStickyValueList(State(), lblDB_.text(), StickyQueryName, list); });
    StickyQueryId = list.queryId;
    // A failed load is reported, yet the grid is still written, with empty values where none came.
    if (error.failed())
        ReportFailure(QStringLiteral("The stored parameter values for ") + StickyQueryName +
                          QStringLiteral(" could not be loaded."),
                      *error.latest());
}

void frmParams::WriteParameterRows(const StickyValueList& list) {
    store::ErrorState error;
    error.run([&] {
        // The parameters always come from the temporary QueryDef, whichever name keys the stored
        // values.
        for (const engine::Parameter& parameter :
             CurrentTempQueryDef(State()).Parameters().items()) {
            // Each parameter fills the spare last row, then one more is added: starting from 2
            // rows, the first parameter goes to row 1 and rows become 3, the second to row 2 and
            // rows become 4.
            const int r = grdParms->Rows() - 1;
            shared::SetGridCell(r, 0, *lblSize, *grdParms, QString::number(r));
            shared::SetGridCell(r, 1, *lblSize, *grdParms,
                                QString::fromStdString(parameter.Name()));
            shared::SetGridCell(r, 2, *lblSize, *grdParms,
                                shared::FieldTypeName(static_cast<int>(parameter.Type())));
            // Stored values go to the parameters by position; a row without one starts empty,
            // also when the grid is loaded again for another name.
            shared::SetGridCell(r, kValueCol, *lblSize, *grdParms,
                                r <= list.values.size() ? list.values[r - 1] : QString());
            grdParms->setRows(grdParms->Rows() + 1);
        }
    });
    // Drops the spare row left after the loop, or the partly written row when reading failed
    // midway; with no parameters only the heading row stays.
    grdParms->setRows(grdParms->Rows() - 1);
    if (error.failed())
        ReportFailure(QStringLiteral("The parameters of ") + shared::kTempQueryDefName +
                          QStringLiteral(" could not be read."),
                      *error.latest());
}

// The selection spans the row from column 1 to the last column, the Value cell is current and
// the value box shows it.
void frmParams::SelectRow(int row) {
    if (grdParms->Rows() <= row) return;  // no parameter rows to select
    // The selection is set as well as the current cell because txtValue_KeyUp writes to
    // SelStartRow, so typing now goes to this row.
    grdParms->setSelStartRow(row);
    grdParms->setSelEndRow(row);
    grdParms->setSelStartCol(1);
    grdParms->setSelEndCol(grdParms->Cols() - 1);
    grdParms->setRow(row);
    grdParms->setCol(kValueCol);
    // Text() reads the current cell, which setRow and setCol have just made this row's Value cell.
    txtValue->setText(grdParms->Text());
}

QString frmParams::ValueCell(int row) {
    // Moves the grid's current cell as a side effect.
    grdParms->setRow(row);
    grdParms->setCol(kValueCol);
    return grdParms->Text();
}

bool frmParams::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grdParms && event->type() == QEvent::FocusIn)
        RunHandler([this] { grdParms_GotFocus(); });
    else if (watched == txtValue && event->type() == QEvent::KeyRelease)
        RunHandler([this] { txtValue_KeyUp(); });
    // The events are only observed: the base filter's answer is returned, so the grid and the box
    // still receive them.
    return DialogForm::eventFilter(watched, event);
}

void frmParams::grdParms_Click() {
    // The clicked row becomes the only selected row: its start is set to the selection's end, and
    // it spans column 1 to the last.
    grdParms->setSelStartRow(grdParms->SelEndRow());
    grdParms->setSelStartCol(1);
    grdParms->setSelEndCol(grdParms->Cols() - 1);
    grdParms->setCol(kValueCol);
    txtValue->setText(grdParms->Text());
}

// Keys always go to the value box.
void frmParams::grdParms_GotFocus() { txtValue->setFocus(); }

void frmParams::txtValue_KeyUp() {
    // Runs on every key release, writing to the selection's start row, the one set by the last
    // click or SelectRow, so the grid follows the box key by key.
    shared::SetGridCell(grdParms->SelStartRow(), kValueCol, *lblSize, *grdParms, txtValue->Text());
}

void frmParams::cmdRun_Click() {
    store::ErrorState error;
    // The column stays on Value for the whole loop; only the row changes.
    grdParms->setCol(kValueCol);
    for (int r = 1; r < grdParms->Rows(); ++r) {
        grdParms->setRow(r);
        const QString text = grdParms->Text();
        error.run([&] {
            // Every value is given as text, and the engine's conversion to the parameter's type is
            // what can fail with 3421.
            CurrentTempQueryDef(State()).Parameters().Item(r - 1).SetValue(
                engine::Value::text(text.toStdString()));
        });
        // A failed conversion is the user's to correct; any other failure of an assignment
        // goes unreported, and the run finds out what the engine holds.
        if (error.number() == kErrTypeConversion) {
            // The parameter's name is read again, outside error.run, for the message.
            const QString name = QString::fromStdString(
                CurrentTempQueryDef(State()).Parameters().Item(r - 1).Name());
            ui::MessageBoxRequest request;
            request.text = QStringLiteral("Parameter <") + name + QStringLiteral(">") +
                           QStringLiteral(" will not accept the value ") + QStringLiteral("<") +
                           text + QStringLiteral(">");
            State().Platform.messageBox(request);
            // Returning leaves the dialog open with nothing stored and ParmsEntered unchanged, so
            // the user can correct the value.
            return;
        }
    }

    QStringList values;
    // The values stored are read back from the grid as the typed text, in row order.
    for (int r = 1; r < grdParms->Rows(); ++r) values << ValueCell(r);
    store::ErrorState storing;
    // They are stored under StickyQueryId, the key the last load found for StickyQueryName.
    if (!storing.run([&] { StoreStickyValues(State(), StickyQueryId, values); })) {
        // The query does not run on values that could not be kept: the dialog stays open.
        ReportFailure(QStringLiteral("The parameter values could not be stored under ") +
                          StickyQueryName + QStringLiteral("."),
                      *storing.latest());
        return;
    }
    // Only this path sets ParmsEntered; CANCEL and each failure above leave it as it was.
    State().ParmsEntered = true;
    Unload();
}

// Closes without assigning or storing anything, leaving ParmsEntered as it was.
void frmParams::cmdExit_Click() { Unload(); }

void frmParams::cmdHelp_Click() { ShowHelpTopic(kParametersHelpContext); }

void frmParams::cmdLoad_Click() {
    // Re-keys by the option chosen, then reloads the grid, which replaces any values typed since
    // the last load.
    StickyQueryName = optPerm->isChecked() ? selectedQueryDef_ : shared::kTempQueryDefName;
    LoadParmGrid();
}

}  // namespace tavrix::run

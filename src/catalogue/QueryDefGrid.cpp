/*
 * Fills and maintains the QueryDef grid. LoadQueryDefGrid writes the headings into row 0, then
 * keeps one empty row at the end and hands it to LoadQueryDefRow for each QueryDef, adding a new
 * empty row whenever one is written. The leftover row is removed at the end. Every step runs
 * through an ErrorState, so a failing step is skipped and the next one runs. ShowTempRow and
 * RemoveTempRow find the temporary QueryDef's row by scanning the name column; the scan moves the
 * grid's current cell.
 */
#include "catalogue/QueryDefGrid.h"

#include <QLabel>
#include <array>
#include <utility>

#include "engine/api/Engine.h"
#include "shared/AppState.h"
#include "shared/CellValues.h"
#include "shared/GridCell.h"
#include "shared/TempQueryDefName.h"
#include "store/Errors.h"
#include "store/UserDatabase.h"
#include "ui/Grid.h"
#include "ui/GridModel.h"
#include "ui/Platform.h"

namespace tavrix::catalogue {

namespace {

// Grid column indices; kHeadings lists its texts in this same order.
enum Column : int16_t {
    kNumber = 0,
    kName = 1,
    kParms = 2,
    kType = 3,
    kReturnsRecords = 4,
    kUpdatable = 5,
    kCreated = 6,
    kUpdated = 7,
};

const std::array<QString, 8> kHeadings = {
    QStringLiteral("#"),       QStringLiteral("Query Name"), QStringLiteral("Parms"),
    QStringLiteral("Type"),    QStringLiteral("Ret-Recs."),  QStringLiteral("Updatable"),
    QStringLiteral("Created"), QStringLiteral("Updated"),
};

// With name "q1", number 5, description "d" and source "s" the text reads "Error loading <q1>
// Error: <5> <d> Source: <s> Load Anyway?".
ui::MessageBoxRequest loadAnywayQuestion(const QString& name, const ui::ErrorRecord& error) {
    ui::MessageBoxRequest question;
    question.text = QStringLiteral("Error loading <") + name + QStringLiteral("> ") +
                    QStringLiteral("Error: <") + QString::number(error.number) +
                    QStringLiteral(">") + QStringLiteral(" <") + error.description +
                    QStringLiteral("> ") + QStringLiteral("Source: <") + error.source +
                    QStringLiteral("> ") + QStringLiteral("Load Anyway?");
    question.buttons = ui::MsgButtons::YesNo;
    question.icon = ui::MsgIcon::Question;
    return question;
}

// The first row, from row 0 down, whose name cell is the temporary QueryDef's; -1 for none.
int findTempRow(ui::Grid& grid) {
    for (int row = 0; row < grid.Rows(); ++row) {
        // Scanning moves the grid's current row and column; they are left on the match or on the
        // last row read.
        grid.setRow(row);
        grid.setCol(kName);
        // Trimmed so that a name padded with spaces still matches.
        if (shared::TrimSpaces(grid.Text()) == shared::kTempQueryDefName) return row;
    }
    return -1;
}

}  // namespace

QString QueryDefTypeName(int typeCode) {
    static const std::pair<int, const char*> kNames[] = {
        {0, "SELECT"},     {16, "CROSSTAB"}, {32, "DELETE"},  {48, "UPDATE"},  {64, "APPEND"},
        {80, "MAKETABLE"}, {96, "DDL"},      {128, "SET OP"}, {240, "ACTION"},
    };
    // Linear search; any code not in the table gives "OTHER".
    for (const auto& [code, name] : kNames) {
        if (code == typeCode) return QString::fromLatin1(name);
    }
    return QStringLiteral("OTHER");
}

bool LoadQueryDefGrid(shared::AppState& state, const QLabel& dbLabel, ui::Grid& grid,
                      ui::MeasureLabel& measure) {
    // One ErrorState for every step: run records a failure and returns, and the next step runs
    // regardless.
    store::ErrorState skip;
    std::unique_ptr<engine::Database> db;
    skip.run([&] { shared::CopyGridFont(grid, measure); });
    // db stays null when the open fails; the QueryDef count and Close below check for that.
    skip.run([&] { db = store::OpenUserDatabase(state.DBEngine, dbLabel.text()); });
    skip.run([&] { shared::ResetColumnWidths(grid); });
    for (int16_t col = 0; col < static_cast<int16_t>(kHeadings.size()); ++col) {
        skip.run([&] { shared::SetGridCell(0, col, measure, grid, kHeadings[col]); });
    }
    skip.run([&] { grid.setFixedAlignment(kNumber, ui::kAlignRight); });
    skip.run([&] { grid.setColAlignment(kParms, ui::kAlignRight); });
    // Two rows: the headings plus the empty row waiting for the first QueryDef.
    skip.run([&] { grid.setRows(2); });
    // The last row stays empty for the next QueryDef; a QueryDef the user declines leaves it
    // for the one after.
    int count = 0;
    // Without a database count stays 0 and the loop below does nothing.
    if (db) skip.run([&] { count = db->QueryDefs().Count(); });
    for (int index = 0; index < count; ++index) {
        skip.run([&] {
            // For example three QueryDefs, none declined, take the grid from 2 rows to 5; removing
            // the trailing empty row leaves 4.
            const auto row = static_cast<int16_t>(grid.Rows() - 1);
            if (LoadQueryDefRow(state.Platform, grid, measure, row, db->QueryDefs().Item(index))) {
                grid.setRows(grid.Rows() + 1);
            }
        });
    }
    // Drops the empty trailing row; when nothing was loaded the grid goes from 2 rows to the
    // heading row alone.
    skip.run([&] { grid.RemoveItem(grid.Rows() - 1); });
    skip.run([&] {
        if (db) db->Close();
    });
    return true;
}

bool LoadQueryDefRow(ui::Platform& platform, ui::Grid& grid, ui::MeasureLabel& measure, int16_t row,
                     engine::QueryDef& queryDef) {
    store::ErrorState skip;
    // The name is read outside the ErrorState, so a failure here goes to the caller.
    const QString name = QString::fromStdString(queryDef.Name());
    int parameterCount = 0;
    // Reading the parameter count is also the test of whether the engine can analyse the
    // QueryDef's SQL.
    if (skip.run([&] { parameterCount = queryDef.Parameters().Count(); })) {
        skip.run([&] {
            shared::SetGridCell(row, kParms, measure, grid, QString::number(parameterCount));
        });
    } else {
        // Only an explicit No drops the QueryDef; no cell of the row has been written yet.
        if (platform.messageBox(loadAnywayQuestion(name, *skip.latest())) == ui::MsgAnswer::No) {
            return false;
        }
        skip.run([&] { shared::SetGridCell(row, kParms, measure, grid, QStringLiteral("?")); });
    }
    // The value is read and written inside one run, so a failing read leaves the cell's previous
    // text.
    auto cell = [&](int16_t col, auto text) {
        skip.run([&] { shared::SetGridCell(row, col, measure, grid, text()); });
    };
    // The number column shows the row index, so the first QueryDef shows 1.
    cell(kNumber, [&] { return QString::number(row); });
    cell(kName, [&] { return name; });
    cell(kType, [&] { return QueryDefTypeName(static_cast<int>(queryDef.Type())); });
    cell(kReturnsRecords, [&] { return shared::TrueFalseText(queryDef.ReturnsRecords()); });
    cell(kUpdatable, [&] { return shared::TrueFalseText(queryDef.Updatable()); });
    cell(kCreated, [&] { return shared::GeneralDateText(queryDef.DateCreated()); });
    cell(kUpdated, [&] { return shared::GeneralDateText(queryDef.LastUpdated()); });
    // Deleting the last QueryDef leaves the grid without a fixed row; a written row brings the
    // heading row back.
    skip.run([&] {
        // A fixed row needs at least one row below it, so this applies only with two or more rows.
        if (grid.Rows() >= 2) grid.setFixedRows(1);
    });
    return true;
}

void ShowTempRow(ui::Platform& platform, ui::Grid& grid, ui::MeasureLabel& measure,
                 engine::QueryDef& queryDef) {
    int row = findTempRow(grid);
    if (row < 0) {
        // With no temporary row, a new row is added at the end for it.
        grid.setRows(grid.Rows() + 1);
        row = grid.Rows() - 1;
    }
    // The answer is not read; a declined QueryDef leaves the row as it was, and an added row
    // empty.
    LoadQueryDefRow(platform, grid, measure, static_cast<int16_t>(row), queryDef);
    grid.Refresh();
}

void RemoveTempRow(ui::Grid& grid) {
    // Only the first row whose name matches is removed.
    const int row = findTempRow(grid);
    if (row >= 0) grid.RemoveItem(row);
}

}  // namespace tavrix::catalogue

#include "catalogue/TableGrids.h"

#include <QLabel>
#include <QScopeGuard>
#include <array>

#include "catalogue/Hourglass.h"
#include "engine/api/Engine.h"
#include "shared/AppState.h"
#include "shared/CellValues.h"
#include "shared/FieldTypeName.h"
#include "shared/GridCell.h"
#include "shared/GridSelection.h"
#include "shared/MainWindowParts.h"
#include "shared/PanelLabel.h"
#include "shared/TextBox.h"
#include "store/UserDatabase.h"
#include "ui/Grid.h"
#include "ui/GridModel.h"

namespace tavrix::catalogue {

namespace {

constexpr int kColumnGridCols = 6;

const std::array<QString, 5> kTableHeadings = {QStringLiteral("#"), QStringLiteral("Table Name"),
                                               QStringLiteral("Rows"), QStringLiteral("Created"),
                                               QStringLiteral("Updated")};
const std::array<QString, kColumnGridCols> kColumnHeadings = {
    QStringLiteral("#"),    QStringLiteral("Column Name"), QStringLiteral("Type"),
    QStringLiteral("Size"), QStringLiteral("Fixed"),       QStringLiteral("Auto-Incr")};

template <std::size_t N>
void writeHeadings(ui::Grid& grid, ui::MeasureLabel& measure, const std::array<QString, N>& texts) {
    for (int16_t col = 0; col < static_cast<int16_t>(N); ++col) {
        shared::SetGridCell(0, col, measure, grid, texts[col]);
    }
}

// The table row the column grid follows: the table grid's first selected row. The selection
// can only stand on the heading row after a load that found no tables; the first table row
// then stands in for it. 0 when the grid holds no table row.
int followedTableRow(const ui::Grid& tableGrid) {
    if (tableGrid.Rows() <= 1) return 0;
    return std::max(tableGrid.SelStartRow(), 1);
}

}  // namespace

bool IsListedTable(int32_t attributes) {
    return (attributes & engine::kTableSystemObject) == 0 &&
           (attributes & engine::kTableHidden) == 0;
}

bool LoadTableGrid(shared::AppState& state, const QLabel& dbLabel, ui::Grid& grid,
                   ui::MeasureLabel& measure) {
    shared::CopyGridFont(grid, measure);
    auto db = store::OpenUserDatabase(state.DBEngine, dbLabel.text());
    // The catalogue is read before the grid is touched, so a failure leaves it as it was.
    engine::TableDefCollection& tables = db->TableDefs();
    const int count = tables.Count();

    grid.setRows(2);
    shared::ResetColumnWidths(grid);
    writeHeadings(grid, measure, kTableHeadings);
    grid.setFixedAlignment(0, ui::kAlignRight);
    grid.setColAlignment(2, ui::kAlignRight);
    // The last row stays empty for the next table until the end.
    for (int index = 0; index < count; ++index) {
        engine::TableDef& table = tables.Item(index);
        if (!IsListedTable(table.Attributes())) continue;
        if (LoadTableRow(grid, measure, static_cast<int16_t>(grid.Rows() - 1), table)) {
            grid.setRows(grid.Rows() + 1);
        }
    }
    grid.setRows(grid.Rows() - 1);
    db->Close();
    return true;
}

bool LoadTableRow(ui::Grid& grid, ui::MeasureLabel& measure, int16_t row,
                  engine::TableDef& tableDef) {
    shared::SetGridCell(row, 0, measure, grid, QString::number(row));
    shared::SetGridCell(row, 1, measure, grid, QString::fromStdString(tableDef.Name()));
    shared::SetGridCell(row, 2, measure, grid, QString::number(tableDef.RecordCount()));
    shared::SetGridCell(row, 3, measure, grid, shared::GeneralDateText(tableDef.DateCreated()));
    shared::SetGridCell(row, 4, measure, grid, shared::GeneralDateText(tableDef.LastUpdated()));
    return true;
}

bool LoadColumnGrid(shared::AppState& state, const QLabel& dbLabel, ui::Grid& tableGrid,
                    ui::Grid& columnGrid, ui::MeasureLabel& measure) {
    shared::CopyGridFont(columnGrid, measure);
    const Hourglass hourglass;
    columnGrid.setHidden(true);
    const auto showAgain = qScopeGuard([&] { columnGrid.setHidden(false); });

    auto db = store::OpenUserDatabase(state.DBEngine, dbLabel.text());
    // The table is looked up before the column grid is touched, so a table that has gone
    // leaves the grid showing what it showed.
    const int tableRow = followedTableRow(tableGrid);
    engine::TableDef* table = nullptr;
    QString tableName;
    if (tableRow > 0) {
        tableName = shared::NameInRow(tableGrid, tableRow);
        table = &db->TableDefs().Item(tableName.toStdString());
    }

    columnGrid.setRows(2);
    columnGrid.setCols(kColumnGridCols);
    shared::ResetColumnWidths(columnGrid);
    writeHeadings(columnGrid, measure, kColumnHeadings);
    columnGrid.setFixedAlignment(0, ui::kAlignRight);
    columnGrid.setColAlignment(3, ui::kAlignRight);

    if (table) {
        state.SelectedTable = tableName;
        for (engine::Field& field : table->Fields().items()) {
            const auto row = static_cast<int16_t>(columnGrid.Rows() - 1);
            if (LoadColumnRow(columnGrid, measure, row, field)) {
                columnGrid.setRows(columnGrid.Rows() + 1);
            }
        }
        if (columnGrid.Rows() < 3) {
            for (int16_t col = 0; col < kColumnGridCols; ++col) {
                shared::SetGridCell(1, col, measure, columnGrid, QStringLiteral(" "));
            }
        } else {
            columnGrid.setRows(columnGrid.Rows() - 1);
        }
    } else {
        // No table to follow: the body row must not go on showing another table's columns.
        for (int col = 0; col < kColumnGridCols; ++col) {
            columnGrid.setRow(1);
            columnGrid.setCol(col);
            columnGrid.setText(QString());
        }
    }
    db->Close();
    return true;
}

bool LoadColumnRow(ui::Grid& grid, ui::MeasureLabel& measure, int16_t row, engine::Field& field) {
    const int32_t attributes = field.Attributes();
    shared::SetGridCell(row, 0, measure, grid, QString::number(row));
    shared::SetGridCell(row, 1, measure, grid, QString::fromStdString(field.Name()));
    shared::SetGridCell(row, 2, measure, grid,
                        shared::FieldTypeName(static_cast<int>(field.Type())));
    shared::SetGridCell(row, 3, measure, grid, QString::number(field.Size()));
    shared::SetGridCell(
        row, 4, measure, grid,
        (attributes & engine::kFieldFixed) ? QStringLiteral("FIXED") : QStringLiteral("VAR."));
    shared::SetGridCell(
        row, 5, measure, grid,
        (attributes & engine::kFieldAutoIncrement) ? QStringLiteral("YES") : QStringLiteral("NO"));
    return true;
}

void TableGridClick(shared::MainWindowParts& form) {
    const auto focusSqlWindow = qScopeGuard([&] { form.txtSQL->setFocus(); });
    ui::Grid& grid = *form.grdTables;
    // A click on a grid without table rows has no table to show.
    if (grid.SelStartRow() < 1) return;
    const QString name = shared::SelectedName(grid);
    shared::AppState& state = form.State();
    if (name == state.SelectedTable) return;

    auto keepShownTable =
        qScopeGuard([&state, shown = state.SelectedTable] { state.SelectedTable = shown; });
    state.SelectedTable = name;
    LoadColumnGrid(state, *form.lblDB, grid, *form.grdColumns, *form.lblSize);
    keepShownTable.dismiss();
}

}  // namespace tavrix::catalogue

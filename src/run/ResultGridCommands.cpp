/*
 * Attaches Copy and Save as CSV to a results grid. The object is a child of the grid; it filters
 * the grid's key presses and its right-click menu, and each handler runs behind the
 * BoundaryReporter. Copy maps grid rows (row 0 being the heading) to records from 1, and grid
 * columns (column 0 being row numbers) to fields from 0. It then reads those cells again from
 * CurrentRs and builds the tab-separated text with DelimitedRow.
 */
#include "run/ResultGridCommands.h"

#include <QKeyEvent>
#include <algorithm>

#include "run/DelimitedText.h"
#include "run/ResultExport.h"
#include "shared/AppState.h"
#include "shared/TempQueryDefName.h"
#include "store/Errors.h"
#include "ui/Grid.h"

namespace tavrix::run {

namespace {

enum MenuEntry { kMenuCopy, kMenuSaveAsCsv };

// Records first to last (from 1, as the grid numbers them) of fields first to last (from 0),
// under the fields' names, one line each.
QString RecordsAsTabSeparated(engine::Recordset& rs, int firstRecord, int lastRecord,
                              int firstField, int lastField) {
    engine::FieldCollection& fields = rs.Fields();
    QString text =
        DelimitedRow(FieldNames(fields, firstField, lastField), u'\t') + QStringLiteral("\n");
    // A reversed or empty range yields only the heading line.
    if (firstRecord > lastRecord) return text;
    rs.MoveFirst();
    // Steps from the first record to firstRecord. For example, firstRecord 3 takes two MoveNext
    // calls.
    for (int record = 1; record < firstRecord; ++record) rs.MoveNext();
    for (int record = firstRecord; record <= lastRecord; ++record) {
        // Moves before each record but the first, so the recordset never steps past the last
        // copied record.
        if (record > firstRecord) rs.MoveNext();
        text +=
            DelimitedRow(FieldValues(fields, firstField, lastField), u'\t') + QStringLiteral("\n");
    }
    return text;
}

}  // namespace

ResultGridCommands::ResultGridCommands(shared::AppState& state, ui::Grid& grid)
    : QObject(&grid), state_(state), grid_(grid) {
    grid.installEventFilter(this);
    grid.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&grid, &ui::Grid::customContextMenuRequested, this,
            [this] { RunHandler([this] { ShowMenu(); }); });
    // A mouse click makes the selection the user's, so Copy takes the selection instead of the
    // whole grid.
    connect(&grid, &ui::Grid::Click, this, [this] { picked_ = true; });
}

template <class Handler>
void ResultGridCommands::RunHandler(Handler&& handler) {
    store::BoundaryReporter(state_.Platform).run(std::forward<Handler>(handler));
}

bool ResultGridCommands::eventFilter(QObject* watched, QEvent* event) {
    // Returning false lets the grid handle every event it is not meant to see.
    if (watched != &grid_ || event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Copy)) {
        RunHandler([this] { Copy(); });
        // The copy key is consumed, so the grid never sees it.
        return true;
    }
    // Other keys move the selection: from then on it is the user's. A modifier pressed on its
    // own (the Ctrl of Ctrl+C) moves nothing.
    const bool modifierAlone = key->key() == Qt::Key_Control || key->key() == Qt::Key_Shift ||
                               key->key() == Qt::Key_Alt || key->key() == Qt::Key_Meta ||
                               key->key() == Qt::Key_AltGr;
    if (!modifierAlone) picked_ = true;
    return false;
}

void ResultGridCommands::ShowMenu() {
    ui::PopupMenuRequest menu;
    menu.entries = {QStringLiteral("Copy"), QStringLiteral("Save as CSV...")};
    const std::optional<int> chosen = state_.Platform.popupMenu(menu);
    // A dismissed menu gives no value and matches neither entry.
    if (chosen == kMenuCopy) Copy();
    if (chosen == kMenuSaveAsCsv) SaveAsCsv();
}

void ResultGridCommands::Copy() {
    // Without a recordset nothing is read, and the clipboard keeps its text.
    if (!state_.CurrentRs) return;
    const int lastRecord = grid_.Rows() - 1;
    const int lastCol = grid_.Cols() - 1;
    // Until the user picks cells, Copy takes every data row and every data column.
    int firstRecord = 1, toRecord = lastRecord, firstCol = 1, toCol = lastCol;
    if (picked_) {
        // Clamping drops the heading row and the row-number column. For example, columns 0..2
        // become fields 0..1.
        firstRecord = std::max(grid_.SelStartRow(), 1);
        toRecord = std::min(grid_.SelEndRow(), lastRecord);
        firstCol = std::max(grid_.SelStartCol(), 1);
        toCol = std::min(grid_.SelEndCol(), lastCol);
    }
    state_.Platform.setClipboardText(
        RecordsAsTabSeparated(*state_.CurrentRs, firstRecord, toRecord, firstCol - 1, toCol - 1));
}

void ResultGridCommands::SaveAsCsv() {
    ui::SaveFileRequest request;
    request.filter = QStringLiteral("CSV files (*.csv)|*.csv");
    request.defaultExtension = QStringLiteral("csv");
    const std::optional<QString> path = state_.Platform.saveFile(request, ui::CancelMode::AsResult);
    // A cancelled file dialog or a missing database ends the command without a message.
    if (!path || !state_.CurrentDb) return;
    // The temporary QueryDef holds the parameter values the run was given.
    store::ErrorState error;
    // Failures are caught here and shown as one message box. A cancelled save returns normally and
    // shows nothing.
    error.run([&] {
        engine::Database& db = *state_.CurrentDb;
        SaveResultAsCsv(state_.Platform, db,
                        db.QueryDefs().Item(shared::kTempQueryDefName.toStdString()), *path);
    });
    if (error.failed())
        state_.Platform.messageBox(ui::failureMessage(
            QStringLiteral("The rows could not be saved as CSV; no file was written."),
            *error.latest()));
}

}  // namespace tavrix::run

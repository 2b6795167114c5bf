#include "print/PrintListings.h"

#include <QDateTime>

#include "print/PrintText.h"
#include "print/frmPrint.h"
#include "shared/AppState.h"
#include "shared/GridSelection.h"
#include "shared/MainWindowParts.h"
#include "shared/PanelLabel.h"
#include "shared/TextBox.h"
#include "store/Errors.h"
#include "ui/Grid.h"
#include "ui/Platform.h"
#include "ui/PrintBackend.h"
#include "ui/Printer.h"

namespace tavrix::print {

namespace {

// The header block as one text: its lines, the date line and three empty lines, closed by the
// printer's own line end.
void PrintHeader(ui::Printer& printer, const QString& firstLine, const QString& secondLine) {
    printer.print(firstLine + '\n' + secondLine + '\n' +
                  PrintDateLine(QDateTime::currentDateTime()) + QStringLiteral("\n\n\n"));
    printer.endLine();
}

// Ends the listing's page and its print job; the next listing starts on a sheet of its own.
void EndListing(ui::Printer& printer) {
    printer.newPage();
    printer.endDocument();
}

void PrintGridListing(ui::Printer& printer, const QString& database, const QString& title,
                      ui::Grid& grid) {
    PrintHeader(printer, database, title);
    PrintText(grid, printer);
    EndListing(printer);
}

void PrintSelected(shared::MainWindowParts& form, ui::Printer& printer) {
    const shared::AppState& state = form.State();
    const QString database = QStringLiteral("Database: ") + form.lblDB->Caption();
    if (state.PrintQdList != 0)
        PrintGridListing(printer, database, QStringLiteral("QueryDef Listing"), *form.grdQDefs);
    if (state.PrintSql != 0) {
        PrintHeader(printer, QStringLiteral("QueryDef: ") + shared::SelectedName(*form.grdQDefs),
                    database);
        printer.print(form.txtSQL->Text());
        printer.endLine();
        EndListing(printer);
    }
    if (state.PrintTblList != 0)
        PrintGridListing(printer, database, QStringLiteral("Table Listing"), *form.grdTables);
    if (state.PrintColList != 0)
        PrintGridListing(printer, database,
                         QStringLiteral("Column Listing for ") +
                             shared::SelectedName(*form.grdTables) + QStringLiteral(" table"),
                         *form.grdColumns);
}

}  // namespace

void PrintListings(shared::MainWindowParts& form,
                   const std::function<void(const QString&)>& showMessage) {
    shared::AppState& state = form.State();
    {
        frmPrint dialog(state);
        dialog.Form_Load();
        state.Platform.showModal(dialog);
    }
    if (state.PrintCancelled) return;
    // From the printer dialog on, any failure (Cancel included) ends the command silently.
    store::ErrorState silent;
    std::shared_ptr<ui::PrintBackend> backend;
    silent.run([&] {
        backend = state.Platform.choosePrinter(ui::CancelMode::AsError);
        ui::Printer printer(backend);
        PrintSelected(form, printer);
    });
    // Also after a failure: the files written before it are there.
    if (backend && !backend->filesWritten().isEmpty())
        showMessage(QStringLiteral("Listings written to ") +
                    backend->filesWritten().join(QStringLiteral(", ")));
    form.txtSQL->setFocus();
}

}  // namespace tavrix::print

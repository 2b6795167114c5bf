/*
 * Puts a header block together from the database caption, the date line and the SQL, then prints
 * the grid through PrintText and closes the job. Each step runs inside one ErrorState run, so a
 * failure at any step skips the rest.
 */
#include "print/PrintResultSet.h"

#include "print/PrintText.h"
#include "store/Errors.h"
#include "ui/Platform.h"
#include "ui/Printer.h"

namespace tavrix::print {

void PrintResultSet(ui::Platform& platform, const QString& dbCaption, const QString& sql,
                    ui::Grid& grdResult) {
    // Any failure, Cancel in the printer dialog included, ends the command without a word.
    store::ErrorState silent;
    silent.run([&] {
        // Cancel comes back as an error, so nothing gets printed after it.
        ui::Printer printer(platform.choosePrinter(ui::CancelMode::AsError));
        printer.print(QStringLiteral("Database: ") + dbCaption + QStringLiteral("\n") +
                      PrintDateLine(QDateTime::currentDateTime()) + QStringLiteral("\n\n") +
                      QStringLiteral("Query:") + QStringLiteral("\n\n") + sql +
                      QStringLiteral("\n\n"));
        printer.endLine();
        PrintText(grdResult, printer);
        printer.newPage();
        printer.endDocument();
    });
}

}  // namespace tavrix::print

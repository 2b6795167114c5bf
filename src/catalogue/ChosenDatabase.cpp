/*
 * Decides which path Sel. DB opens once a file has been chosen. DatabaseToOpen first tries to open
 * the file as one of our databases and, on success, returns it unchanged. Only when the engine
 * answers with the foreign-format number does it check the Jet header; a file that passes is
 * offered for import. The import asks the user twice, first Yes/No and then a save dialog, runs
 * under an hourglass, and ends in either the run error box or the import report.
 */
#include "catalogue/ChosenDatabase.h"

#include <QDir>
#include <QFileInfo>

#include "catalogue/Hourglass.h"
#include "catalogue/ImportReportMessage.h"
#include "engine/import/JetImport.h"
#include "engine/jetformat/JetFileHeader.h"
#include "shared/AppState.h"
#include "shared/RunErrorBox.h"
#include "store/Errors.h"
#include "store/UserDatabase.h"
#include "ui/Platform.h"

namespace tavrix::catalogue {

namespace {

// The engine's answer for a file in a format other than ours, a Jet file among them.
constexpr int kForeignFormat = 3343;

// True only when checkJetHeader returns without throwing; its own failure is caught here and never
// shown.
bool IsImportableJetFile(const QString& path) {
    store::ErrorState header;
    return header.run([&] { engine::jet::checkJetHeader(path.toStdString()); });
}

ui::MessageBoxRequest ImportOffer(const QString& source) {
    ui::MessageBoxRequest offer;
    offer.text = QStringLiteral("'") + QFileInfo(source).fileName() +
                 QStringLiteral("' is a Jet database file. Import it into a new Tavrix database?");
    offer.buttons = ui::MsgButtons::YesNo;
    offer.icon = ui::MsgIcon::Question;
    return offer;
}

// The save dialog starts next to the Jet file, on its name with "-imported" added.
ui::SaveFileRequest NewDatabaseRequest(const QString& source) {
    const QFileInfo file(source);
    ui::SaveFileRequest request;
    request.filter = QStringLiteral("Jet DB (*.MDB)|*.MDB");
    request.defaultExtension = QStringLiteral("MDB");
    // For example "/data/shop.mdb" gives "/data/shop-imported.mdb"; completeBaseName keeps every
    // dot but the last, so "a.b.mdb" gives "a.b-imported.mdb".
    request.fileName =
        file.dir().filePath(file.completeBaseName() + QStringLiteral("-imported.") + file.suffix());
    return request;
}

// The new database's path, once the import has made it and its report has been shown.
std::optional<QString> ImportIntoNewDatabase(shared::AppState& state, const QString& source) {
    // Any answer but Yes drops the choice before the save dialog is shown.
    if (state.Platform.messageBox(ImportOffer(source)) != ui::MsgAnswer::Yes) return std::nullopt;
    const std::optional<QString> target =
        state.Platform.saveFile(NewDatabaseRequest(source), ui::CancelMode::AsResult);
    // With CancelMode::AsResult a cancel comes back as no path rather than as a failure; an absent
    // or empty path drops the choice.
    if (!target || target->isEmpty()) return std::nullopt;

    engine::jet::ImportReport report;
    store::ErrorState error;
    {
        // The hourglass scope ends before either message box, so the arrow is back while the user
        // reads it.
        const Hourglass hourglass;
        error.run([&] {
            report = engine::jet::importJetDatabase(source.toStdString(), target->toStdString());
        });
    }
    if (error.failed()) {
        shared::ShowRunErrorBox(state.Platform, *error.latest());
        return std::nullopt;
    }
    // The report box's answer is not read; the new database is returned whatever the user clicks.
    state.Platform.messageBox(ImportReportMessage(report, source, *target));
    return target;
}

}  // namespace

std::optional<QString> DatabaseToOpen(shared::AppState& state, const QString& chosen) {
    store::ErrorState opening;
    if (opening.run([&] { store::OpenUserDatabase(state.DBEngine, chosen); })) return chosen;
    // Any other failure number goes straight to the error box, without the header check.
    if (opening.number() == kForeignFormat && IsImportableJetFile(chosen))
        return ImportIntoNewDatabase(state, chosen);
    // The box shows the open failure, not the header check's.
    shared::ShowRunErrorBox(state.Platform, *opening.latest());
    return std::nullopt;
}

}  // namespace tavrix::catalogue

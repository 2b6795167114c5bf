/*
 * Writes a query's snapshot row by row into a QSaveFile while a StoppableWork pumps a progress
 * window whose Cancel ends the save. Each line goes through DelimitedRow with a comma and a CRLF.
 * The file is committed only after the last row, and every open, write or commit failure becomes a
 * UiError 75.
 */
#include "run/ResultExport.h"

#include <QSaveFile>

#include "engine/api/Engine.h"
#include "run/DelimitedText.h"
#include "run/StoppableWork.h"
#include "ui/UiError.h"

namespace tavrix::run {

namespace {

// The classic "path/file access error".
constexpr int kErrFileAccess = 75;

[[noreturn]] void ThrowFileError(const QSaveFile& file) {
    throw ui::UiError(kErrFileAccess,
                      QStringLiteral("The file %1 could not be written: %2.")
                          .arg(file.fileName(), file.errorString())
                          .toStdString(),
                      "Tavrix.SaveAsCsv");
}

void WriteLine(QSaveFile& file, const std::vector<FieldText>& fields) {
    const QByteArray line = (DelimitedRow(fields, u',') + QStringLiteral("\r\n")).toUtf8();
    // A short write counts as a failure: the line is either written whole or the save stops.
    if (file.write(line) != line.size()) ThrowFileError(file);
}

}  // namespace

SaveOutcome SaveResultAsCsv(ui::Platform& platform, engine::Database& db, engine::QueryDef& query,
                            const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) ThrowFileError(file);
    int64_t written = 0;
    ui::ProgressRequest request;
    request.buttonText = QStringLiteral("Cancel");
    // The describe lambda holds written by reference, so each pump of the window shows the current
    // count.
    StoppableWork saving(platform, db, request, [&written] {
        return QStringLiteral("Saving rows as CSV ... %1 written").arg(written);
    });
    // Whatever the engine raises once Cancel was pressed is the cancel itself.
    try {
        std::unique_ptr<engine::Recordset> rs = query.OpenRecordset(engine::kSnapshot);
        engine::FieldCollection& fields = rs->Fields();
        // With no fields, last is -1, so each line is only CRLF.
        const int last = fields.Count() - 1;
        WriteLine(file, FieldNames(fields, 0, last));
        for (; !rs->Eof(); rs->MoveNext()) {
            saving.tick();
            // Returning without commit leaves the QSaveFile uncommitted, so its destructor
            // discards the temporary file.
            if (saving.stopped()) return SaveOutcome::Cancelled;
            WriteLine(file, FieldValues(fields, 0, last));
            ++written;
        }
    } catch (const engine::EngineError&) {
        // An engine error raised after Cancel comes from the interrupt, not from the query.
        if (saving.stopped()) return SaveOutcome::Cancelled;
        throw;
    }
    // Detaches the progress handler and closes the window before the file takes its name.
    saving.finish();
    if (!file.commit()) ThrowFileError(file);
    return SaveOutcome::Saved;
}

}  // namespace tavrix::run

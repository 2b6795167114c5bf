/*
 * Builds the text of the import report: a first line with both file names and the counts of
 * tables, relationships and queries, then either a line saying everything came over or one line
 * per note as "object: reason".
 */
#include "catalogue/ImportReportMessage.h"

#include <QFileInfo>

namespace tavrix::catalogue {

namespace {

// Picks the noun by the count: 1 gives "1 table", while 0 and 3 give "0 tables" and "3 tables".
QString Counted(size_t count, const char* one, const char* many) {
    return QString::number(count) + QLatin1Char(' ') + QLatin1String(count == 1 ? one : many);
}

}  // namespace

ui::MessageBoxRequest ImportReportMessage(const engine::jet::ImportReport& report,
                                          const QString& source, const QString& target) {
    // Only file names are shown, never the full paths.
    QString text = QStringLiteral("'%1' was imported into '%2': %3, %4, %5.")
                       .arg(QFileInfo(source).fileName(), QFileInfo(target).fileName(),
                            Counted(report.tables.size(), "table", "tables"),
                            Counted(report.relationships.size(), "relationship", "relationships"),
                            Counted(report.queries.size(), "query", "queries"));
    if (report.notes.empty()) {
        text += QStringLiteral("\n\nEverything was brought over.");
    } else {
        text += QStringLiteral("\n\nNot brought over, or not exactly:");
        for (const auto& note : report.notes) {
            text += QStringLiteral("\n") + QString::fromStdString(note.object) +
                    QStringLiteral(": ") + QString::fromStdString(note.reason);
        }
    }
    // Only the text is set; buttons and icon keep MessageBoxRequest's defaults.
    ui::MessageBoxRequest message;
    message.text = text;
    return message;
}

}  // namespace tavrix::catalogue

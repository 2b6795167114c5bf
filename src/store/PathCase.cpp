/*
 * Maps a path kept in any letter case back to its spelling on disk by walking from the root one
 * component at a time. User databases are opened through that resolved path.
 */
#include "store/PathCase.h"

#include <QDir>
#include <QFileInfo>

namespace tavrix::store {

namespace {

// The entry of dir named like name apart from letter case; empty when there is none.
QString matchingEntry(const QDir& dir, const QString& name) {
    const QStringList entries = dir.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return entry;
    }
    return QString();
}

}  // namespace

QString ResolvePathCase(const QString& path) {
    // A path that exists as written skips the walk, so directories are listed only when the case
    // may differ.
    if (path.isEmpty() || QFileInfo::exists(path)) return path;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const QStringList parts = absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QDir dir = QDir::root();
    for (const QString& part : parts) {
        // For /DATA/SHOP.MDB with /data/shop.mdb on disk, DATA misses as written and matches data,
        // then SHOP.MDB matches shop.mdb.
        QString entry = QFileInfo::exists(dir.filePath(part)) ? part : matchingEntry(dir, part);
        // The first component with no match ends the walk and the original path is returned, so
        // the open sees the path it was given.
        if (entry.isEmpty()) return path;
        dir.setPath(dir.filePath(entry));
    }
    return dir.path();
}

std::unique_ptr<engine::Database> OpenUserDatabase(engine::Workspace& workspace,
                                                   const QString& path) {
    return workspace.OpenDatabase(ResolvePathCase(path).toStdString());
}

}  // namespace tavrix::store

/*
 * Reads a help file as UTF-8 HTML and indexes the inner HTML of each section element under its id
 * attribute. contents() and topic() are lookups in that index, a topic by its number written in
 * decimal.
 */
#include "ui/HelpFile.h"

#include <QFile>
#include <QRegularExpression>

namespace tavrix::ui {

HelpFile HelpFile::load(const QString& path) {
    HelpFile help;
    help.path_ = path;
    QFile file(path);
    // An unreadable file returns with exists_ false and no sections.
    if (!file.open(QIODevice::ReadOnly)) return help;
    help.exists_ = true;
    const QString html = QString::fromUtf8(file.readAll());
    // The lazy match with DotMatchesEverythingOption spans line breaks and ends each section at
    // the first following closing tag.
    static const QRegularExpression section(
        QString::fromLatin1(R"re(<section\s+id="([^"]+)"\s*>(.*?)</section>)re"),
        QRegularExpression::DotMatchesEverythingOption);
    for (auto it = section.globalMatch(html); it.hasNext();) {
        const auto match = it.next();
        // QHash insert replaces, so if an id repeats, the later section wins.
        help.sections_.insert(match.captured(1), match.captured(2));
    }
    return help;
}

std::optional<QString> HelpFile::section(const QString& id) const {
    const auto it = sections_.constFind(id);
    if (it == sections_.constEnd()) return std::nullopt;
    return it.value();
}

std::optional<QString> HelpFile::contents() const { return section(QStringLiteral("contents")); }

std::optional<QString> HelpFile::topic(int contextNumber) const {
    return section(QString::number(contextNumber));
}

}  // namespace tavrix::ui

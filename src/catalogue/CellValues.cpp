#include "catalogue/CellValues.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <QTime>
#include <cmath>

#include "engine/value/DateText.h"
#include "engine/value/JetDate.h"

namespace tavrix::catalogue {

namespace {

QString EngineText(const engine::Value& value) {
    return QString::fromStdString(engine::valueToText(value));
}

// The engine's texts are already the C locale's and US English's.
bool KeepsEngineDates(const QLocale& locale) {
    return locale.language() == QLocale::C ||
           (locale.language() == QLocale::English && locale.territory() == QLocale::UnitedStates);
}

// The locale's short date with the year in full, so that dates a century apart differ.
QString ShortDateFormat(const QLocale& locale) {
    QString format = locale.dateFormat(QLocale::ShortFormat);
    if (!format.contains(QStringLiteral("yyyy"))) format.replace(QStringLiteral("yy"), "yyyy");
    return format;
}

// The locale's long time without its time zone: hours, minutes and seconds.
QString TimeWithSecondsFormat(const QLocale& locale) {
    static const QRegularExpression timeZone(QStringLiteral("\\s*\\bt+\\b"));
    return locale.timeFormat(QLocale::LongFormat).remove(timeZone).trimmed();
}

QString GeneralDateText(double days) {
    const QLocale locale;
    if (KeepsEngineDates(locale) || !std::isfinite(days))
        return QString::fromStdString(engine::formatGeneralDate(days));
    const engine::DateParts parts = engine::splitDate(days);
    const QDate date(static_cast<int>(parts.year), parts.month, parts.day);
    const QTime time(parts.hour, parts.minute, parts.second);
    const bool dayZero = date == QDate(1899, 12, 30);
    QStringList shown;
    if (!dayZero) shown << locale.toString(date, ShortDateFormat(locale));
    if (dayZero || time != QTime(0, 0))
        shown << locale.toString(time, TimeWithSecondsFormat(locale));
    return shown.join(QLatin1Char(' '));
}

}  // namespace

QString GeneralDateText(engine::Date date) { return GeneralDateText(date.days); }

QString ValueText(const engine::Value& value) {
    switch (value.type()) {
        case engine::JetType::Date:
            return GeneralDateText(value.asDouble());
        case engine::JetType::Currency:
        case engine::JetType::Single:
        case engine::JetType::Double:
            // The engine's digits; only the decimal point is the locale's.
            return EngineText(value).replace(QLatin1Char('.'), QLocale().decimalPoint());
        default:
            return EngineText(value);
    }
}

}  // namespace tavrix::catalogue

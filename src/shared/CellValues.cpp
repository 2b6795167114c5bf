/*
 * Writes engine values as display text in the default locale. ValueTexts reads the locale once,
 * when it is built: its decimal point, and whether it keeps the engine's own date texts. append
 * then picks a path by the value's type. Dates get the engine's text or the locale's short date
 * and time. Currency and floating numbers get the locale's decimal point. Text, memo and GUID
 * values are appended as they are stored, and the rest as the engine writes them. ValueText and
 * GeneralDateText build a new ValueTexts on every call.
 */
#include "shared/CellValues.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/value/DateText.h"
#include "engine/value/JetDate.h"

namespace tavrix::shared {

namespace {

// The engine's UTF-8 text; the texts of numbers and most others are ASCII, which is appended
// without a decoding pass.
void AppendEngineText(std::string_view text, QString& out) {
    // all_of is true for an empty view, so empty text takes the Latin-1 path and appends nothing;
    // bytes below 0x80 map one-to-one in Latin-1.
    const bool ascii = std::all_of(text.begin(), text.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii)
        out.append(QLatin1String(text.data(), static_cast<qsizetype>(text.size())));
    else
        out.append(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

// The engine's texts are already the C locale's and US English's.
bool KeepsEngineDates(const QLocale& locale) {
    return locale.language() == QLocale::C ||
           (locale.language() == QLocale::English && locale.territory() == QLocale::UnitedStates);
}

// The locale's short date with the year in full, so that dates a century apart differ.
QString ShortDateFormat(const QLocale& locale) {
    QString format = locale.dateFormat(QLocale::ShortFormat);
    // A two-digit year is widened, e.g. "M/d/yy" becomes "M/d/yyyy"; a format that already has
    // "yyyy" is left alone.
    if (!format.contains(QStringLiteral("yyyy"))) format.replace(QStringLiteral("yy"), "yyyy");
    return format;
}

// The locale's long time without its time zone: hours, minutes and seconds.
QString TimeWithSecondsFormat(const QLocale& locale) {
    // Removes each whole word of 't' letters with the whitespace before it, e.g. "h:mm:ss AP t"
    // becomes "h:mm:ss AP"; the expression is compiled once.
    static const QRegularExpression timeZone(QStringLiteral("\\s*\\bt+\\b"));
    return locale.timeFormat(QLocale::LongFormat).remove(timeZone).trimmed();
}

QString GeneralDateText(double days, const QLocale& locale) {
    const engine::DateParts parts = engine::splitDate(days);
    const QDate date(static_cast<int>(parts.year), parts.month, parts.day);
    const QTime time(parts.hour, parts.minute, parts.second);
    // On 1899-12-30 only the time is shown, even at midnight. On any other date the time is added
    // only when it is not midnight, so a whole-day value shows just its date.
    const bool dayZero = date == QDate(1899, 12, 30);
    QStringList shown;
    if (!dayZero) shown << locale.toString(date, ShortDateFormat(locale));
    if (dayZero || time != QTime(0, 0))
        shown << locale.toString(time, TimeWithSecondsFormat(locale));
    return shown.join(QLatin1Char(' '));
}

}  // namespace

// Reads the locale on each call; for many values, reuse one ValueTexts.
QString GeneralDateText(engine::Date date) {
    QString text;
    ValueTexts().append(engine::Value::date(date), text);
    return text;
}

// locale_ is declared before decimalPoint_ and engineDates_, so it is already the default locale
// when they are initialised from it.
ValueTexts::ValueTexts()
    : decimalPoint_(locale_.decimalPoint()), engineDates_(KeepsEngineDates(locale_)) {}

void ValueTexts::append(const engine::Value& value, QString& out) const {
    switch (value.type()) {
        case engine::JetType::Date: {
            const double days = value.asDouble();
            // A NaN or infinite day count cannot be split into date parts, so it takes the
            // engine's text, as the C and US English locales always do.
            if (engineDates_ || !std::isfinite(days))
                AppendEngineText(engine::formatGeneralDate(days), out);
            else
                out.append(GeneralDateText(days, locale_));
            return;
        }
        case engine::JetType::Currency:
        case engine::JetType::Single:
        case engine::JetType::Double:
            // Only these three types have their point localised; any other type falls to the
            // default branch and keeps the engine's text unchanged.
            appendNumber(engine::valueToText(value), out);
            return;
        case engine::JetType::Text:
        case engine::JetType::Memo:
        case engine::JetType::Guid:
            AppendEngineText(value.asString(), out);
            return;
        default:
            AppendEngineText(engine::valueToText(value), out);
    }
}

// The engine's digits; only the decimal point is the system's.
void ValueTexts::appendNumber(const std::string& engineText, QString& out) const {
    const std::size_t point = engineText.find('.');
    // Text without a point, such as "42", or a locale whose point is already "." needs no change.
    if (point == std::string::npos || decimalPoint_ == QLatin1String(".")) {
        AppendEngineText(engineText, out);
        return;
    }
    // Only the first '.' is replaced, e.g. "3.25" with "," gives "3", ",", "25", which is "3,25".
    AppendEngineText(std::string_view(engineText).substr(0, point), out);
    out.append(decimalPoint_);
    AppendEngineText(std::string_view(engineText).substr(point + 1), out);
}

QString ValueText(const engine::Value& value) {
    QString text;
    ValueTexts().append(value, text);
    return text;
}

}  // namespace tavrix::shared

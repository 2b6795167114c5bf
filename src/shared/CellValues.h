#pragma once
// How the windows show the engine's values: dates in the system's general date form (its
// short date, then the time with seconds; the date left out on day 0, the time at midnight),
// numbers with the system's decimal separator, flags as "True" or "False". The system is the
// default QLocale; the C locale and US English keep the engine's own texts
// ("m/d/yyyy h:nn:ss AM/PM", "." as the decimal point). Command-line tools print the engine's
// texts whatever the locale.

#include <QLocale>
#include <QString>

#include "engine/value/Value.h"

namespace tavrix::shared {

QString GeneralDateText(engine::Date date);

// Writes values as text with the system's forms read once, for a whole grid of values.
class ValueTexts {
  public:
    ValueTexts();
    // Appends the text of a non-null value to out: dates and numbers in the system's form, the
    // rest as the engine writes them.
    void append(const engine::Value& value, QString& out) const;

  private:
    void appendNumber(const std::string& engineText, QString& out) const;

    QLocale locale_;
    QString decimalPoint_;
    bool engineDates_;
};

// A non-null value as text, as ValueTexts writes it.
QString ValueText(const engine::Value& value);

inline QString TrueFalseText(bool flag) {
    return flag ? QStringLiteral("True") : QStringLiteral("False");
}

}  // namespace tavrix::shared
